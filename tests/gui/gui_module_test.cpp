// The executable loads the drawing module (and with it QtGui) only for a run
// that draws, the windowed module (QtWidgets too) only for the window, finds
// them beside itself or in the installed place, and without them fails only
// what needs them.
#include "support/run_support.h"

#include <FreeImage.h>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const char *const kFixture = "tga-corpus/common/200x32_rgb_bl_raw.tga";

QString BuiltModule(const char *fileName)
{
    return QFileInfo(QStringLiteral(MORVALE_EXECUTABLE)).absolutePath() + "/" + fileName;
}

struct DrawingCase {
    const char *title;
    QStringList options;
    bool draws;
};

// Every kind of run, with whether it draws; the logo is named by the sandbox.
std::vector<DrawingCase> Cases(const RunSandbox &box)
{
    const QString logo = box.copy("tga-corpus/common/1x1_l.png", "logo.png");
    return {
        {"plain", {}, false},
        {"resized and greyscale", {"--width=50", "--height=10", "--greyscale"}, false},
        {"frame", {"--fr-solid-left=8", "--fr-solid-left-color=FF0000"}, true},
        {"text watermark", {"--wm-text=Hello", "--wm-font=Arial"}, true},
        {"image watermark", {"--wm-image=" + logo}, true},
    };
}

// The pixel at (x, y) counted from the top of a saved picture.
RGBQUAD PixelOf(const QString &path, unsigned x, unsigned y)
{
    RGBQUAD pixel{};
    FIBITMAP *bitmap = FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), 0);
    if (bitmap) {
        FreeImage_GetPixelColor(bitmap, x, FreeImage_GetHeight(bitmap) - 1 - y, &pixel);
        FreeImage_Unload(bitmap);
    }
    return pixel;
}

} // namespace

TEST(GuiModuleTest, OnlyARunThatDrawsLoadsQtGui)
{
    RunSandbox box;
    const QString input = box.copy(kFixture, "a.tga");
    for (const DrawingCase &c : Cases(box)) {
        const QString mask = QString::fromLatin1(c.title).replace(' ', '_');
        const QStringList arguments =
            QStringList{"-q", "-i", input, "--filename-mask=" + mask + ".%ext%"} + c.options;
        const ProcessResult result = RunMorvale(arguments, box.environmentNamingLibraries());
        EXPECT_EQ(result.exitCode, 0) << c.title;
        EXPECT_TRUE(QFileInfo::exists(box.path(mask + ".jpg"))) << c.title;
        EXPECT_EQ(result.standardError.contains("libQt6Gui.so"), c.draws) << c.title;
        EXPECT_EQ(result.standardError.contains("libmorvale-draw.so"), c.draws) << c.title;
        // Drawing never needs the windows' libraries.
        EXPECT_FALSE(result.standardError.contains("libQt6Widgets.so")) << c.title;
        EXPECT_FALSE(result.standardError.contains("libmorvale-gui.so")) << c.title;
    }
}

TEST(GuiModuleTest, TheLoadedModuleDrawsTheFrame)
{
    RunSandbox box;
    const QString input = box.copy(kFixture, "a.tga");
    ASSERT_EQ(box.run({"-q", "-i", input, "--filename-mask=plain.%ext%"}).exitCode, 0);
    ASSERT_EQ(box.run({"-q", "-i", input, "--filename-mask=framed.%ext%", "--fr-solid-left=8",
                       "--fr-solid-left-color=FF0000"}).exitCode, 0);
    const RGBQUAD framed = PixelOf(box.path("framed.jpg"), 2, 16);
    const RGBQUAD plain = PixelOf(box.path("plain.jpg"), 2, 16);
    EXPECT_GT(framed.rgbRed, 200);
    EXPECT_LT(framed.rgbGreen, 60);
    EXPECT_LT(framed.rgbBlue, 60);
    EXPECT_FALSE(plain.rgbRed > 200 && plain.rgbGreen < 60 && plain.rgbBlue < 60);
    // Far from the band the frame changes nothing.
    const RGBQUAD inside = PixelOf(box.path("framed.jpg"), 100, 16);
    const RGBQUAD before = PixelOf(box.path("plain.jpg"), 100, 16);
    EXPECT_NEAR(inside.rgbRed, before.rgbRed, 4);
    EXPECT_NEAR(inside.rgbGreen, before.rgbGreen, 4);
    EXPECT_NEAR(inside.rgbBlue, before.rgbBlue, 4);
}

TEST(GuiModuleTest, WithoutTheModuleOnlyWhatDrawsFails)
{
    RunSandbox box;
    QTemporaryDir install;
    const QString program = install.filePath("bin/morvale");
    ASSERT_TRUE(QDir(install.path()).mkpath("bin"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORVALE_EXECUTABLE), program));
    const QString input = box.copy(kFixture, "a.tga");
    for (const DrawingCase &c : Cases(box)) {
        const QString mask = QString::fromLatin1(c.title).replace(' ', '_');
        const ProcessResult result = RunProgram(
            program, QStringList{"-i", input, "--filename-mask=" + mask + ".%ext%"} + c.options,
            box.environment());
        EXPECT_EQ(result.exitCode, c.draws ? 1 : 0) << c.title;
        EXPECT_EQ(QFileInfo::exists(box.path(mask + ".jpg")), !c.draws) << c.title;
    }
    // A text watermark fails as a font that cannot be loaded does.
    const ProcessResult text = RunProgram(program, {"-i", input, "--wm-text=Hello"}, box.environment());
    EXPECT_TRUE(text.standardError.contains("Error: Invalid watermark font"));
    // The window cannot start without its pictures.
    const ProcessResult windowed = RunProgram(program, {}, box.environment());
    EXPECT_EQ(windowed.exitCode, 1);
    EXPECT_TRUE(windowed.standardError.contains("libmorvale-gui.so"));

    // The installed place, lib/morvale/ beside bin/, is found.
    ASSERT_TRUE(QDir(install.path()).mkpath("lib/morvale"));
    for (const char *module : {"libmorvale-draw.so", "libmorvale-gui.so"})
        ASSERT_TRUE(QFile::copy(BuiltModule(module), install.filePath(QStringLiteral("lib/morvale/") + module)));
    const QStringList framed = {"-q", "-i", input, "--filename-mask=installed.%ext%", "--fr-solid-left=8"};
    EXPECT_EQ(RunProgram(program, framed, box.environment()).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(box.path("installed.jpg")));
}
