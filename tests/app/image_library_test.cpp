// The image library is loaded by the first picture a run reads or writes,
// not by the program's start.
#include "support/run_support.h"

#include <gtest/gtest.h>

TEST(ImageLibraryTest, TheFirstPictureLoadsItNotTheStart)
{
    RunSandbox box;
    const QString input = box.copy("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
    const struct {
        QStringList arguments;
        bool loads;
    } cases[] = {
        {{"-v"}, false},
        {{"-h"}, false},
        {{"-q", "-i", input}, true},
    };
    for (const auto &c : cases) {
        const QString title = c.arguments.join(' ');
        const ProcessResult result = RunMorvale(c.arguments, box.environmentNamingLibraries());
        EXPECT_EQ(result.exitCode, 0) << title.toStdString();
        EXPECT_EQ(result.standardError.contains("libfreeimage.so"), c.loads) << title.toStdString();
    }
    EXPECT_TRUE(ReadBytes(box.path("a.jpg")).startsWith("\xff\xd8"));
}
