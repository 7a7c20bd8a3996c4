#include "cli/command_line.h"
#include "cli_state.h"
#include "engine/records/job_record.h"

#include <gtest/gtest.h>

// Without an input option and without a parse error the entry returns, and
// what the options set does not reach the windowed mode.
TEST(CommandLineEntryTest, WithoutAnInputTheWindowStartsUntouched)
{
    const QStringList cases[] = {
        {"-i=a.tga"},
        {"--jpg-quality=10", "-h"},
        {"stray", "-o", "out", "-c", "png", "-d", "--wm-text=x", "--width=5", "-q", "-p"},
    };
    for (const QStringList &arguments : cases) {
        FreshCommandLineState();
        CommandLineEntry(arguments);
        const std::string text = arguments.join(' ').toStdString();
        EXPECT_EQ(ConversionJob.commandLineRun, 0) << text;
        EXPECT_EQ(ConversionJob.outputFolder, "") << text;
        EXPECT_EQ(ConversionJob.conversionType, "") << text;
        EXPECT_EQ(ConversionJob.runMode, "") << text;
        EXPECT_EQ(Settings.OutputSettings.jpgQuality, 95) << text;
        EXPECT_EQ(Settings.WatermarkSettings.doWatermark, DoWatermark::None) << text;
        EXPECT_EQ(Settings.TransformSettings.doImageResize, 0) << text;
        // The windowed defaults, not the command line's.
        EXPECT_EQ(Settings.TransformSettings.keepAspectRatio, 1) << text;
    }
}
