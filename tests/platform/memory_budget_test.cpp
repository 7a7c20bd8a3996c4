// A picture larger than the memory the process can have is refused cleanly:
// no crash, no output, "Conversion stopped" and a reason line, while a small
// one still converts under the same ceiling; pictures that fit one at a time
// all convert side by side. (Without a stage that needs the whole picture a
// picture streams to the encoder row by row and is never held, so the huge
// pictures are turned or resized.)
#include "support/run_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Address space the runs may have: below the pictures asked for below,
// well above what the program needs for a small one.
constexpr unsigned long long kCeiling = 1536ull << 20;

// A 24-bit RLE Targa of width x height pixels, every row its own runs of one
// colour: a small file that declares a huge picture.
QByteArray HugeRleTarga(int width, int height)
{
    const QByteArray header = TargaHeader(10, width, height, 24);
    QByteArray row;
    for (int left = width; left > 0; left -= 128)
        row += char(0x80 | (std::min(left, 128) - 1)) + QByteArray("\x40\x80\xc0", 3);
    return header + row.repeated(height);
}

} // namespace

TEST(MemoryCeilingTest, PicturesBeyondTheCeilingAreRefusedCleanly)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than any ceiling lets through";
    RunSandbox box;
    const QString declared = box.write("declared.tga", HugeRleTarga(30000, 30000));
    const QString small = box.copy("tga-corpus/common/200x32_rgb_bl_raw.tga", "small.tga");
    const struct {
        const char *title;
        QStringList arguments;
        QString input;
    } cases[] = {
        {"huge declared picture", {"-q", "-i", declared, "--rotation=180"}, declared},
        {"huge resize", {"-q", "-i", small, "--width=42000", "--height=42000"}, small},
        {"largest resize", {"-q", "-i", small, "--width=65535", "--height=65535"}, small},
        {"huge rotation of a huge resize", {"-q", "-i", small, "--width=30000", "--height=30000", "--rotation=45"},
         small},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const ProcessResult result =
            RunMorvaleConfined(c.arguments, box.environment(), [] { LowerAddressSpace(kCeiling); });
        EXPECT_EQ(result.standardOutput, "Conversion stopped\n");
        EXPECT_EQ(result.standardError, "morvale: " + c.input.toUtf8() + ": picture too large for this machine\n");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(QDir(box.work.path()).entryList({"*.jpg", ".*"}, QDir::Files | QDir::Hidden), QStringList());
    }
    const ProcessResult fits = RunMorvaleConfined({"-q", "-i", small}, box.environment(),
                                                  [] { LowerAddressSpace(kCeiling); });
    EXPECT_EQ(fits.standardError, "");
    EXPECT_EQ(fits.exitCode, 0);
    EXPECT_GT(QFileInfo(box.path("small.jpg")).size(), 0);
}

TEST(MemoryCeilingTest, PicturesThatFitOneAtATimeAllConvertSideBySide)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than any ceiling lets through";
    // Each picture fits the ceiling several times over, all eight together do not.
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    const QByteArray picture = HugeRleTarga(8000, 8000);
    QStringList inputs;
    for (int i = 0; i < 8; ++i)
        inputs << box.write(QStringLiteral("large%1.tga").arg(i), picture);
    const ProcessResult result =
        RunMorvaleConfined(QStringList{"-q", "--jobs=8", "--width=4000", "--height=4000", "-o", box.path("out"), "-i"}
                               + inputs,
                           box.environment(),
                           [] { LowerAddressSpace(kCeiling); });
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(QDir(box.path("out")).entryList(QDir::Files | QDir::Hidden).size(), 8);
}
