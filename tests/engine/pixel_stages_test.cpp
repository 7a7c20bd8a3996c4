// The stage table decides for the pipeline, the streamed conversion and the
// memory plan alike: a stage that changes a picture sends its file to the
// bitmap path unless the stage streams.
#include "engine/records/job_record.h"
#include "engine/stages/pixel_stages.h"
#include "pipeline_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// For every stage of the table, settings that turn it on alone.
const struct {
    // Must equal the name of a stage in PixelStages(), since the rows are looked up by that text.
    const char *stage;
    // Alters the settings, the job or both; lambdas without captures convert to this plain
    // function pointer.
    void (*set)(SettingsRecord &, RunJobRecord &);
} kStageOn[] = {
    {"rotation",
     [](SettingsRecord &s, RunJobRecord &) {
         s.TransformSettings.doImageRotation = 1;
         s.TransformSettings.imageRotation = 90;
     }},
    {"resize",
     [](SettingsRecord &s, RunJobRecord &) {
         s.TransformSettings.doImageResize = 1;
         s.TransformSettings.imageWidthUnit = s.TransformSettings.imageHeightUnit = SizeUnit::Percent;
         // Half of 64x48 is 32x24, so the size really differs from the input.
         s.TransformSettings.imageWidth = s.TransformSettings.imageHeight = 50;
     }},
    {"flip", [](SettingsRecord &s, RunJobRecord &) { s.TransformSettings.doImageFlipVertical = 1; }},
    {"colour adjustment",
     [](SettingsRecord &s, RunJobRecord &) {
         s.AdjustmentSettings.doImageColorCorrection = 1;
         s.AdjustmentSettings.imageBrightness = 20;
     }},
    {"greyscale", [](SettingsRecord &s, RunJobRecord &) { s.AdjustmentSettings.doImageGreyscale = 1; }},
    {"threshold",
     [](SettingsRecord &s, RunJobRecord &) {
         s.AdjustmentSettings.doImageThreshold = 1;
         s.AdjustmentSettings.imageThreshold = 128;
     }},
    {"frame",
     [](SettingsRecord &s, RunJobRecord &) {
         s.FrameSettings.doFrame = DoFrame::Solid;
         // A border on one side is enough for the frame to count as a change.
         s.FrameSettings.solidLeft = 3;
     }},
    {"watermark",
     [](SettingsRecord &s, RunJobRecord &) {
         s.WatermarkSettings.doWatermark = DoWatermark::Text;
         s.WatermarkSettings.text = QStringLiteral("mark");
     }},
    {"output depth",
     [](SettingsRecord &, RunJobRecord &job) {
         // This row works through the job and not the settings, so a file's record has to be taken
         // from the job after the row has been applied.
         job.autoBpp = false;
         job.outputBpp = 8;
     }},
};

const StageShape kPicture{64, 48, 24, 24};

TEST(PixelStagesTest, WithoutStagesNothingChangesAndTheFileStreams)
{
    // The baseline for the next test: if the defaults already turned a stage on, no row could turn
    // its own stage on alone.
    const RunRecord run = JpegRun();
    const FileJobRecord job = FirstFileJob(run.job);
    for (const PixelStage &stage : PixelStages())
        EXPECT_FALSE(stage.changes(kPicture, run, job)) << stage.name;
    EXPECT_TRUE(StagesStream(kPicture.width, kPicture.height, run, job));
}

TEST(PixelStagesTest, AStageThatChangesPixelsTurnsStreamingOffUnlessItStreams)
{
    for (const PixelStage &stage : PixelStages()) {
        // Building a std::string makes this a comparison of the text, not of two pointers.
        const auto on = std::find_if(std::begin(kStageOn), std::end(kStageOn),
                                     [&](const auto &row) { return std::string(row.stage) == stage.name; });
        // A stage added to the table needs its settings here.
        ASSERT_NE(on, std::end(kStageOn)) << stage.name;
        // A fresh run for each stage keeps the settings of earlier stages from adding up.
        RunRecord run = JpegRun();
        on->set(run.settings, run.job);
        const FileJobRecord job = FirstFileJob(run.job);
        EXPECT_TRUE(stage.changes(kPicture, run, job)) << stage.name;
        for (const PixelStage &other : PixelStages()) {
            // The stage is recognised by its address, so PixelStages() has to give the same table
            // on each call. With a copy, the stage would be checked against itself and reported as
            // turned on by mistake.
            if (&other == &stage)
                continue;
            EXPECT_FALSE(other.changes(kPicture, run, job)) << stage.name << " turns on " << other.name;
        }
        // With a single stage active, the answer depends on that stage alone: the file streams if
        // its streaming is anything other than None.
        EXPECT_EQ(StagesStream(kPicture.width, kPicture.height, run, job),
                  stage.streaming != StageStreaming::None)
            << stage.name;
    }
}

} // namespace
