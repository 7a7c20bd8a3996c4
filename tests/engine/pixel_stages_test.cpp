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
    const char *stage;
    void (*set)(SettingsRecord &, ConversionJobRecord &);
} kStageOn[] = {
    {"rotation",
     [](SettingsRecord &s, ConversionJobRecord &) {
         s.TransformSettings.doImageRotation = 1;
         s.TransformSettings.imageRotation = 90;
     }},
    {"resize",
     [](SettingsRecord &s, ConversionJobRecord &) {
         s.TransformSettings.doImageResize = 1;
         s.TransformSettings.imageWidthUnit = s.TransformSettings.imageHeightUnit = SizeUnit::Percent;
         s.TransformSettings.imageWidth = s.TransformSettings.imageHeight = 50;
     }},
    {"flip", [](SettingsRecord &s, ConversionJobRecord &) { s.TransformSettings.doImageFlipVertical = 1; }},
    {"colour adjustment",
     [](SettingsRecord &s, ConversionJobRecord &) {
         s.AdjustmentSettings.doImageColorCorrection = 1;
         s.AdjustmentSettings.imageBrightness = 20;
     }},
    {"greyscale", [](SettingsRecord &s, ConversionJobRecord &) { s.AdjustmentSettings.doImageGreyscale = 1; }},
    {"threshold",
     [](SettingsRecord &s, ConversionJobRecord &) {
         s.AdjustmentSettings.doImageThreshold = 1;
         s.AdjustmentSettings.imageThreshold = 128;
     }},
    {"frame",
     [](SettingsRecord &s, ConversionJobRecord &) {
         s.FrameSettings.doFrame = DoFrame::Solid;
         s.FrameSettings.solidLeft = 3;
     }},
    {"watermark",
     [](SettingsRecord &s, ConversionJobRecord &) {
         s.WatermarkSettings.doWatermark = DoWatermark::Text;
         s.WatermarkSettings.text = QStringLiteral("mark");
     }},
    {"output depth",
     [](SettingsRecord &, ConversionJobRecord &job) {
         job.autoBpp = false;
         job.outputBpp = 8;
     }},
};

const StageShape kPicture{64, 48, 24, 24};

TEST(PixelStagesTest, WithoutStagesNothingChangesAndTheFileStreams)
{
    const RunRecord run = JpegRun();
    for (const PixelStage &stage : PixelStages())
        EXPECT_FALSE(stage.changes(kPicture, run, run.job)) << stage.name;
    EXPECT_TRUE(StagesStream(kPicture.width, kPicture.height, run, run.job));
}

TEST(PixelStagesTest, AStageThatChangesPixelsTurnsStreamingOffUnlessItStreams)
{
    for (const PixelStage &stage : PixelStages()) {
        const auto on = std::find_if(std::begin(kStageOn), std::end(kStageOn),
                                     [&](const auto &row) { return std::string(row.stage) == stage.name; });
        // A stage added to the table needs its settings here.
        ASSERT_NE(on, std::end(kStageOn)) << stage.name;
        RunRecord run = JpegRun();
        on->set(run.settings, run.job);
        EXPECT_TRUE(stage.changes(kPicture, run, run.job)) << stage.name;
        for (const PixelStage &other : PixelStages()) {
            if (&other == &stage)
                continue;
            EXPECT_FALSE(other.changes(kPicture, run, run.job)) << stage.name << " turns on " << other.name;
        }
        EXPECT_EQ(StagesStream(kPicture.width, kPicture.height, run, run.job),
                  stage.streaming != StageStreaming::None)
            << stage.name;
    }
}

} // namespace
