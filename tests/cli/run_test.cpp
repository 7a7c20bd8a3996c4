/*
 * Runs the morvale program as a separate process and compares its output streams, exit code and
 * written files with exact expectations. A test first puts its input into a RunSandbox, then
 * starts the program with an argument list, and last reads the ProcessResult and the work folder.
 * The cases follow the stages of a run: parsing the options (exit code 2 on failure), then testing
 * their values, importing and converting (exit code 1 on failure). Input files and output folders
 * have to be in place before the start, because a missing one ends the run with an error of its
 * own.
 */
#include "support/run_support.h"

#include <QFileInfo>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// A picture that converts without error, so in a failing case that uses it the refusal comes from
// the option under test.
const char *const kGoodFixture = "tga-corpus/common/200x32_rgb_bl_raw.tga";

// What a run that is not quiet prints after "Preparing..." when the import accepts no file. With
// -q the two "Import" lines drop out and the last two lines stay.
const QByteArray kNoInput = "Importing...\nImport complete, new files added: 0\nConversion stopped\n"
                            "No input file(s) found. Please, add valid file(s) and try again!\n";

// One refused command line and the exact outcome expected of it.
struct ErrorCase {
    const char *title;
    // A function rather than a ready list, because the paths exist only once the row's own sandbox
    // does. Calling it also creates the files the arguments name.
    std::function<QStringList(const RunSandbox &)> arguments;
    const char *errorLine;
    int exitCode;
    // Each "@" in the text is replaced, so a reason cannot hold a literal one. When it is null,
    // the error line alone is expected.
    const char *reason = nullptr;  // the line that says why; "@" stands for the work folder
};

// Puts a valid input in front of the options. Input errors are thereby ruled out, and the run gets
// as far as testing the option values.
QStringList WithInput(const RunSandbox &box, QStringList options)
{
    return QStringList{"-i", box.copy(kGoodFixture, "good.tga")} + options;
}

// A FIFO in the work folder: opening it for reading would block until a
// writer comes, which none ever does.
QString Fifo(const RunSandbox &box, const QString &name)
{
    // Mode 0600 lets the owner read and write, so the permission bits give no ground for a
    // refusal; what is left to object to is the kind of file. encodeName turns the QString into
    // the byte form that the system call takes.
    mkfifo(QFile::encodeName(box.path(name)).constData(), 0600);
    return box.path(name);
}

// An 18-byte Targa header followed by data.
QByteArray Targa(int type, int width, int height, int depth, const QByteArray &data, int mapType = 0,
                 int mapLength = 0, int mapBits = 0)
{
    // The data is appended as given and not compared with the header, which lets a caller build
    // damaged files. A 2 x 2 picture at 24 bits needs 2 * 2 * 3 = 12 bytes, and a case below
    // passes 3.
    return TargaHeader(type, width, height, depth, 0, mapType, mapLength, mapBits) + data;
}

} // namespace

// Runs each row in a sandbox of its own and compares both streams in full, so a surplus line fails
// as much as a missing one. Exit code 1 stands for a value that was understood but refused, 2 for
// a command line or profile that could not be taken in.
TEST(CommandLineRunTest, EveryErrorLineWithItsExitCode)
{
    // Some values are picked to slip through a careless test. 4294967297 is 2^32 + 1 and would
    // turn into the valid count 1 if cut to 32 bits. NaN compares false with both gamma limits, so
    // asking whether it is below 0.01 or above 9.99 would let it pass. A lone --width=800 leaves
    // the height at 0, which is why the error names the option that was not given.
    const ErrorCase cases[] = {
        {"no extension", [](const RunSandbox &b) { return QStringList{"-i", b.write("noext", "x")}; },
         "Error: Invalid input file", 1,
         "morvale: input file @/noext: the name has no extension"},
        {"dot opens the name", [](const RunSandbox &b) { return QStringList{"-i", b.write(".tga", "x")}; },
         "Error: Invalid input file", 1,
         "morvale: input file @/.tga: the name has no extension"},
        {"dot only in the folder",
         [](const RunSandbox &b) {
             // The folder has to exist before a file is written into it. Its name holds the sole
             // dot of the relative path: a search for the last dot across the whole path would
             // find "tga/noext" as an extension, while the file name itself has none.
             QDir(b.work.path()).mkdir("pictures.tga");
             return QStringList{"-i", b.write("pictures.tga/noext", "x")};
         },
         "Error: Invalid input file", 1,
         "morvale: input file @/pictures.tga/noext: the name has no extension"},
        {"blank after the dot", [](const RunSandbox &b) { return QStringList{"-i", b.write("a.t ga", "x")}; },
         "Error: Invalid input file", 1,
         "morvale: input file @/a.t ga: the name has no extension"},
        {"missing input", [](const RunSandbox &b) { return QStringList{"-i", b.path("missing.tga")}; },
         "Error: Invalid input file", 1,
         "morvale: input file @/missing.tga: no such file"},
        {"empty input", [](const RunSandbox &b) { return QStringList{"-i", b.write("empty.tga", "")}; },
         "Error: Invalid input file", 1,
         "morvale: input file @/empty.tga: the file is empty"},
        {"missing output", [](const RunSandbox &b) { return WithInput(b, {"-o", b.path("nowhere")}); },
         "Error: Invalid output folder", 1,
         "morvale: output folder @/nowhere: no such folder"},
        {"upper-case type", [](const RunSandbox &b) { return WithInput(b, {"-c", "JPG"}); },
         "Error: Invalid conversion type", 1,
         "morvale: conversion type JPG: not one of jpg (in lower case)"},
        {"other type", [](const RunSandbox &b) { return WithInput(b, {"--conversion=png"}); },
         "Error: Invalid conversion type", 1,
         "morvale: conversion type png: not one of jpg (in lower case)"},
        {"bit depth", [](const RunSandbox &b) { return WithInput(b, {"--jpg-bpp=16"}); },
         "Error: Invalid jpg-bpp value", 1,
         "morvale: --jpg-bpp=16: not one of 0 (automatic), 8, 24"},
        {"quality 0", [](const RunSandbox &b) { return WithInput(b, {"--jpg-quality=0"}); },
         "Error: Invalid jpg-quality value", 1,
         "morvale: --jpg-quality=0: outside 1..100"},
        {"quality 101", [](const RunSandbox &b) { return WithInput(b, {"--jpg-quality=101"}); },
         "Error: Invalid jpg-quality value", 1,
         "morvale: --jpg-quality=101: outside 1..100"},
        {"width only", [](const RunSandbox &b) { return WithInput(b, {"--width=800"}); },
         "Error: Invalid height value", 1,
         "morvale: --height=0: a size of 0 while resizing (--width and --height are both needed)"},
        {"height only", [](const RunSandbox &b) { return WithInput(b, {"--height=600"}); },
         "Error: Invalid width value", 1,
         "morvale: --width=0: a size of 0 while resizing (--width and --height are both needed)"},
        {"brightness", [](const RunSandbox &b) { return WithInput(b, {"--brightness=101"}); },
         "Error: Invalid brightness value", 1,
         "morvale: --brightness=101: outside -100..100"},
        {"contrast", [](const RunSandbox &b) { return WithInput(b, {"--contrast=-101"}); },
         "Error: Invalid contrast value", 1,
         "morvale: --contrast=-101: outside -100..100"},
        {"gamma 10", [](const RunSandbox &b) { return WithInput(b, {"--gamma=10"}); },
         "Error: Invalid gamma value", 1,
         "morvale: --gamma=10: outside 0.01..9.99"},
        {"gamma NaN", [](const RunSandbox &b) { return WithInput(b, {"--gamma=NaN"}); },
         "Error: Invalid gamma value", 1,
         "morvale: --gamma=nan: outside 0.01..9.99"},
        {"font", [](const RunSandbox &b) { return WithInput(b, {"--wm-text=Hi", "--wm-font=No Such Family Xq"}); },
         "Error: Invalid watermark font", 1,
         "morvale: --wm-font=No Such Family Xq: no installed font of that family can be opened"},
        {"missing image", [](const RunSandbox &b) { return WithInput(b, {"--wm-image=" + b.path("none.png")}); },
         "Error: Invalid watermark image", 1,
         "morvale: --wm-image=@/none.png: no such file"},
        {"corrupt image",
         [](const RunSandbox &b) { return WithInput(b, {"--wm-image=" + b.write("c.png", "\x89PNG\r\n\x1a\n-torn-")}); },
         "Error: Invalid watermark image", 1,
         "morvale: --wm-image=@/c.png: not a picture that can be read (PNG or JPEG)"},
        {"torn JPEG image",
         [](const RunSandbox &b) { return WithInput(b, {"--wm-image=" + b.write("t.jpg", CutPicture("jpg", 1 / 3.0))}); },
         "Error: Invalid watermark image", 1,
         "morvale: --wm-image=@/t.jpg: not a picture that can be read (PNG or JPEG)"},
        {"torn PNG image",
         [](const RunSandbox &b) { return WithInput(b, {"--wm-image=" + b.write("t.png", CutPicture("png", 0.75))}); },
         "Error: Invalid watermark image", 1,
         "morvale: --wm-image=@/t.png: not a picture that can be read (PNG or JPEG)"},
        {"FIFO as image", [](const RunSandbox &b) { return WithInput(b, {"--wm-image=" + Fifo(b, "f.png")}); },
         "Error: Invalid watermark image", 1,
         "morvale: --wm-image=@/f.png: not a regular file"},
        {"FIFO as input", [](const RunSandbox &b) { return QStringList{"-i", Fifo(b, "f.tga")}; },
         "Error: Invalid input file", 1,
         "morvale: input file @/f.tga: not a regular file"},
        {"empty image", [](const RunSandbox &b) { return WithInput(b, {"--wm-image=" + b.write("e.png", "")}); },
         "Error: Invalid watermark image", 1,
         "morvale: --wm-image=@/e.png: the file is empty"},
        {"no workers", [](const RunSandbox &b) { return WithInput(b, {"--jobs=0"}); },
         "Error: Invalid jobs value", 1, "morvale: --jobs: not a whole number from 1 to 2147483647"},
        {"workers not a number", [](const RunSandbox &b) { return WithInput(b, {"--jobs=many"}); },
         "Error: Invalid jobs value", 1, "morvale: --jobs: not a whole number from 1 to 2147483647"},
        {"workers beyond 32 bits", [](const RunSandbox &b) { return WithInput(b, {"--jobs=4294967297"}); },
         "Error: Invalid jobs value", 1, "morvale: --jobs: not a whole number from 1 to 2147483647"},
        {"custom time after 2445",
         [](const RunSandbox &b) {
             // The number fits into a signed 64-bit integer, whose limit is about 9.2 * 10^18. It
             // is therefore refused for its range, with exit code 1, and the message can repeat it
             // digit for digit.
             return WithInput(b, {"--file-timestamp=custom", "--file-timestamp-custom=99999999999999999"});
         },
         "Error: Invalid file-timestamp-custom value", 1,
         "morvale: --file-timestamp-custom=99999999999999999: outside the times a file can be given"},
        {"custom time before 1902",
         [](const RunSandbox &b) {
             // The lower end of the range. The minus sign follows "=", so it belongs to the value
             // and does not start another option.
             return WithInput(b, {"--file-timestamp=custom", "--file-timestamp-custom=-99999999999999"});
         },
         "Error: Invalid file-timestamp-custom value", 1,
         "morvale: --file-timestamp-custom=-99999999999999: outside the times a file can be given"},
        {"no value", [](const RunSandbox &) { return QStringList{"-i"}; }, "Error: Incorrect number of parameters", 2,
         "morvale: -i: needs a value after it"},
        {"quiet parse error", [](const RunSandbox &) { return QStringList{"-q", "--input="}; },
         "Error: Incorrect number of parameters", 2, "morvale: --input=: the value is empty"},
        {"value after a blank", [](const RunSandbox &) { return QStringList{"-i", "x.tga", "--jpg-quality", "90"}; },
         "Error: Incorrect number of parameters", 2,
         "morvale: --jpg-quality 90: the value goes after \"=\", as in --jpg-quality=90"},
        {"missing profile",
         [](const RunSandbox &b) { return QStringList{"--profile=" + b.path("none.ini"), "-i", "x.tga"}; },
         "Error: Invalid profile file", 2, "morvale: profile file @/none.ini: no such file"},
        {"FIFO as profile",
         [](const RunSandbox &b) { return QStringList{"--profile=" + Fifo(b, "p.ini"), "-i", "x.tga"}; },
         "Error: Invalid profile file", 2, "morvale: profile file @/p.ini: not a regular file"},
    };
    for (const ErrorCase &c : cases) {
        // A new sandbox for each row keeps the files of one case out of the next. It has to
        // outlive the run, as the arguments point into its work folder.
        RunSandbox box;
        // The arguments are built first, which writes the row's files; the program starts after
        // that.
        const ProcessResult result = box.run(c.arguments(box));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.title;
        // The general error line comes first and the line with the reason second, both on standard
        // error.
        QByteArray error = QByteArray(c.errorLine) + "\n";
        if (c.reason)
            error += QString::fromUtf8(c.reason).replace('@', box.work.path()).toUtf8() + "\n";
        // The whole stream is compared, so the order of the two lines counts too.
        EXPECT_EQ(result.standardError, error) << c.title;
        // Validation ends right after "Preparing..."; a parse error prints nothing else.
        const QByteArray output = c.exitCode == 2 ? QByteArray() : Banner() + "Preparing...\n";
        EXPECT_EQ(result.standardOutput, output) << c.title;
        // A refused command line must leave the configuration as it was.
        EXPECT_TRUE(box.configurationUntouched()) << c.title;
    }
}

// The counterpart to the error table: values on the very edge of a range have to be accepted.
// Quality 1 and 100 pass where 0 and 101 are refused, and gamma 9.99 passes where 10 is refused.
TEST(CommandLineRunTest, BoundaryValuesPassTheTests)
{
    // The last row shows that a size test objects to 0 and not to negative numbers. Both sizes are
    // given there, since one alone would leave the other at 0.
    const QStringList cases[] = {
        {"--jpg-bpp=24"}, {"--jpg-bpp=0"},      {"--jpg-bpp=8"},          {"--jpg-quality=1"},
        {"--jpg-quality=100"}, {"--gamma=9.99"}, {"--gamma=0.01"},       {"--brightness=-100", "--contrast=100"},
        {"--width=-5", "--height=-5"},
    };
    for (const QStringList &options : cases) {
        // A fresh work folder for each row, so that no row meets files of an earlier one.
        RunSandbox box;
        // A PNG input passes every test and then finds nothing to import.
        const QString input = box.write("a.png", "x");
        // The options come last, after a valid -i, as in WithInput.
        const ProcessResult result = box.run(QStringList{"-i", input} + options);
        // The complaint about the extension arises during the import, after the options were
        // tested. Finding it as the sole line proves that no option value was refused.
        EXPECT_EQ(result.standardError, "morvale: " + input.toUtf8() + ": not an accepted input file extension\n")
            << options.join(' ').toStdString();
        // "Importing..." in this output is further proof that the run got past the option tests.
        EXPECT_EQ(result.standardOutput, Banner() + "Preparing...\n" + kNoInput) << options.join(' ').toStdString();
        // A run without a usable input counts as failed, so the code is 1 although the options are
        // valid.
        EXPECT_EQ(result.exitCode, 1);
    }
}

// Counterpart to the torn pictures in the error table. The pictures come from the same CutPicture,
// here with the fraction 1 in place of 1/3 or 0.75, so what differs is the missing part and not
// the kind of picture.
TEST(CommandLineRunTest, WholeWatermarkPicturesPassTheirCheck)
{
    for (const char *format : {"jpg", "png"}) {
        RunSandbox box;
        // The format serves as file extension and as picture type, so the name matches the
        // content.
        const QString image = box.write(QStringLiteral("logo.") + format, CutPicture(format, 1));
        const QString input = box.copy("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
        const ProcessResult result = box.run({"-q", "-i", input, "--wm-image=" + image});
        EXPECT_EQ(result.standardError, "") << format;
        EXPECT_EQ(result.exitCode, 0) << format;
        // Without -o the result lies beside the input, and a.tga becomes a.jpg. Its presence shows
        // that the watermark held up neither the tests nor the conversion.
        EXPECT_TRUE(QFileInfo(box.path("a.jpg")).isFile()) << format;
    }
}

// Quiet mode drops the banner and the progress lines. The closing message on standard output and
// the reason on standard error still appear, so a script can tell why nothing was converted.
TEST(CommandLineRunTest, PngInputFindsNoInputFiles)
{
    RunSandbox box;
    const QString input = box.write("picture.png", "x");
    const ProcessResult quiet = box.run({"-q", "-i", input});
    EXPECT_EQ(quiet.exitCode, 1);
    // Compared in full: a banner or an "Importing..." line would fail here.
    EXPECT_EQ(quiet.standardOutput,
              "Conversion stopped\nNo input file(s) found. Please, add valid file(s) and try again!\n");
    EXPECT_EQ(quiet.standardError, "morvale: " + input.toUtf8() + ": not an accepted input file extension\n");
}

// The full output of a plain run, without -q or -d. The blank in the file name checks that the
// path arrives as one argument and that the output name keeps it.
TEST(CommandLineRunTest, SuccessfulRunPrintsItsProgressAndWritesTheFile)
{
    RunSandbox box;
    const QString input = box.copy(kGoodFixture, "sunny day.tga");
    const ProcessResult result = box.run({"-i", input});
    EXPECT_EQ(result.standardError, "");
    // Both counts are 1 for the one input: one file added by the import, one of one converted.
    EXPECT_EQ(result.standardOutput, Banner() + "Preparing...\nImporting...\nImport complete, new files added: 1\n"
                                                "Converting...\nConversion complete\nFiles converted: 1 of 1\n");
    EXPECT_EQ(result.exitCode, 0);
    // QFileInfo gives size 0 for a file that does not exist, so this one test covers a missing
    // output as well as an empty one.
    EXPECT_GT(QFileInfo(box.path("sunny day.jpg")).size(), 0);
    EXPECT_TRUE(box.configurationUntouched());
}

// A successful quiet run leaves both streams empty; the exit code and the written file are the
// signs of success.
TEST(CommandLineRunTest, QuietRunPrintsNothing)
{
    RunSandbox box;
    // The folder is made beforehand because a missing output folder is refused with "Invalid
    // output folder".
    QDir(box.work.path()).mkdir("out");
    // File names are UTF-8.
    const ProcessResult result =
        box.run({"-q", "-i", box.copy(kGoodFixture, "caf\u00E9.tga"), "-o", box.path("out")});
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitCode, 0);
    // The accented letter has to survive both ways, from the argument to the program and from
    // there into the output name. Only the extension changes.
    EXPECT_TRUE(QFileInfo::exists(box.path("out/caf\u00E9.jpg")));
    EXPECT_TRUE(box.configurationUntouched());
}

// Import and conversion fail separately. The text is 16 bytes long, less than the 18 bytes of a
// Targa header, yet the import counts the file as added; the refusal comes when the picture is
// loaded.
TEST(CommandLineRunTest, FailedConversionStops)
{
    RunSandbox box;
    // Accepted by name and size, refused by the loader.
    const ProcessResult result = box.run({"-i", box.write("broken.tga", "not a targa file")});
    // The missing "Files converted" line is part of the expectation: a stopped conversion prints
    // no tally.
    EXPECT_EQ(result.standardOutput, Banner() + "Preparing...\nImporting...\nImport complete, new files added: 1\n"
                                                "Converting...\nConversion stopped\n");
    EXPECT_EQ(result.exitCode, 1);
    // A failed load must not leave an output file behind.
    EXPECT_FALSE(QFileInfo::exists(box.path("broken.jpg")));
}

// Each row gives a file that the import accepts and the conversion refuses. The quiet run then
// prints one line on standard error, made of the input path and the reason, and "Conversion
// stopped" on standard output.
TEST(CommandLineRunTest, EveryRefusedFileNamesItsReason)
{
    // Three bytes make one whole pixel at 24 bits, so a 1 x 1 picture with this data is complete.
    const QByteArray pixel("\x10\x20\x30", 3);
    // In an RLE packet the high bit marks a run and the low seven bits hold its length minus one.
    // "\x83" thus repeats a pixel 4 times, which fills 4 of the 16 pixels of a 4 x 4 picture
    // before the data ends: truncated. "\x81" asks for 2 pixels where a 1 x 1 picture has room for
    // one: damaged. In the last two rows the picture is valid and the mask is at fault, since it
    // yields "in.tga", the input itself, or "../in.jpg", which contains a folder.
    const struct {
        const char *title;
        QByteArray input;
        QStringList options;
        const char *reason;
    } cases[] = {
        {"too short for a header", "not a targa file", {}, "not a Targa file"},
        {"unknown image type", Targa(7, 1, 1, 24, pixel), {}, "not a Targa file"},
        {"depth of no variant", Targa(2, 1, 1, 12, pixel), {}, "pixel depth this program cannot read"},
        {"raw pixels cut short", Targa(2, 2, 2, 24, pixel), {}, "truncated pixel data"},
        {"RLE cut short", Targa(10, 4, 4, 24, "\x83" + pixel), {}, "truncated RLE data"},
        {"RLE past the picture", Targa(10, 1, 1, 24, "\x81" + pixel), {}, "damaged RLE data"},
        {"map of no known type", Targa(2, 1, 1, 24, pixel + pixel, 2, 1, 24), {},
         "colour map this program cannot read"},
        {"output is the input", Targa(2, 1, 1, 24, pixel), {"--filename-mask=%filename%.tga"},
         "output would replace the input"},
        {"name leaves the folder", Targa(2, 1, 1, 24, pixel), {"--filename-mask=../%filename%.jpg"},
         "output name is not a plain file name"},
    };
    for (const auto &c : cases) {
        // Adds the title to each failure message in this round, so the checks below need not
        // repeat it.
        SCOPED_TRACE(c.title);
        RunSandbox box;
        // The name is the same in each row, because the mask cases and the folder listing below
        // rely on "in.tga".
        const QString input = box.write("in.tga", c.input);
        // An error line: printed in a quiet run too.
        const ProcessResult result = box.run(QStringList{"-q", "-i", input} + c.options);
        EXPECT_EQ(result.standardError, "morvale: " + input.toUtf8() + ": " + c.reason + "\n");
        EXPECT_EQ(result.standardOutput, "Conversion stopped\n");
        EXPECT_EQ(result.exitCode, 1);
        // The input must still be there and nothing may have joined it. Hidden files are listed
        // too, so a temporary file left behind under a dotted name would show up.
        EXPECT_EQ(QDir(box.work.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"in.tga"});
    }
}

// The folder exists and so passes the option test; the refusal comes at writing time and names the
// input file rather than the folder.
TEST(CommandLineRunTest, UnwritableOutputFolderIsTheReason)
{
    RunSandbox box;
    QDir(box.work.path()).mkdir("locked");
    // Reading and entering stay allowed, so the folder can be found and listed, but no file can be
    // created in it.
    QFile::setPermissions(box.path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const QString input = box.copy(kGoodFixture, "good.tga");
    // Without the capability to override file permissions, as an ordinary user runs it.
    const ProcessResult result =
        RunMorvaleConfined({"-q", "-i", input, "-o", box.path("locked")}, box.environment(), DropFileOverride);
    // Write access is given back before the checks, so the folder can be cleared away even if a
    // file did land in it.
    QFile::setPermissions(box.path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.standardError, "morvale: " + input.toUtf8() + ": output folder not writable\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(QDir(box.path("locked")).isEmpty());
}

// Sets nearly every kind of option at once and compares the complete debug output, so a changed
// label, order or number format shows up here.
TEST(CommandLineRunTest, DebugEchoOfEveryStage)
{
    RunSandbox box;
    const QString input = box.copy(kGoodFixture, "a.tga");
    // A real picture is needed, because the watermark image is tested before the import starts.
    const QString logo = box.copy("tga-corpus/common/1x1_l.png", "logo.png");
    // No option names the frame or watermark kind: the --fr-solid options bring "Frame: solid" and
    // --wm-image brings "Watermark: image".
    const ProcessResult result = box.run({
        "-d", "-i", input, "--rotation=90", "--rotation-type=advanced", "--rotation-back-color=FF0000",
        "--width=50", "--width-unit=percent", "--height=60", "--height-unit=percent", "--keep-aspect-ratio",
        "--resize-type=largeimages", "--resize-algorithm=lanczos", "--flip-horizontal", "--flip-vertical",
        "--brightness=10", "--contrast=-10", "--gamma=1.5", "--invert", "--greyscale", "--threshold=100",
        "--fr-solid-left=2", "--fr-solid-right=3", "--fr-solid-top=4", "--fr-solid-bottom=5",
        "--fr-solid-left-color=112233", "--fr-solid-opacity=128", "--wm-image=" + logo, "--wm-image-greyscale",
        "--wm-image-opacity=100", "--wm-image-position=topleft", "--wm-image-x-offset=1", "--wm-image-y-offset=2",
        "--wm-image-rotation=30", "--filename-mask=%filename%_out.%ext%", "--file-timestamp=custom",
        "--file-timestamp-custom=1000000", "--no-subfolders", "--jpg-quality=80", "--jpg-chroma=high",
        "--jpg-save-as=progressive", "--jpg-bpp=24"});
    // Without -o the output folder is that of the input, and it is echoed with a slash at the end.
    const QString folder = box.work.path() + "/";
    // Values not given appear with their defaults, such as 000000 for the three other frame
    // colors. Gamma is printed with two decimals, so 1.5 becomes 1.50. The mask
    // %filename%_out.%ext% turns a.tga into a_out.jpg, as %ext% stands for the output type.
    const QByteArray expected = Banner() + Lines({
        "Preparing...",
        "Input: " + input,
        "Output: " + folder,
        "Conversion: jpg",
        "JPG BPP: 24",
        "JPG Quality: 80",
        "JPG Chroma Subsampling: high",
        "JPG Save As: progressive",
        "Image Rotation Type: advanced",
        "Image Rotation: 90",
        "Image Rotation Back Color: FF0000",
        "Width: 50 percent",
        "Height: 60 percent",
        "Keep Aspect Ratio: 1",
        "Image Resize Type: largeimages",
        "Image Resize Algorithm: lanczos",
        "Flip Horizontal: 1",
        "Flip Vertical: 1",
        "Brightness: 10",
        "Contrast: -10",
        "Gamma: 1.50",
        "Invert: 1",
        "Greyscale: 1",
        "Image Threshold: 100",
        "Frame: solid",
        "Frame left: 2",
        "Frame right: 3",
        "Frame top: 4",
        "Frame bottom: 5",
        "Frame left color: 112233",
        "Frame right color: 000000",
        "Frame top color: 000000",
        "Frame bottom color: 000000",
        "Frame opacity: 128",
        "Watermark: image",
        "Watermark image: " + logo,
        "Watermark greyscale: 1",
        "Watermark opacity: 100",
        "Watermark boundary: image",
        "Watermark position: topleft",
        "Watermark offset (x/y): 1/2",
        "Watermark rotation: 30",
        "Watermark size/mode: fixed",
        "Filename Mask: %filename%_out.%ext%",
        "File Timestamp: custom",
        "Custom Timestamp: 1000000",
        "Keep Subfolders: 0",
        "Importing...",
        "Import complete, new files added: 1",
        "Converting...",
        "Processing: " + input,
        "Saving As: " + folder + "a_out.jpg",
        "OK",
        "Conversion complete",
        "Files converted: 1 of 1",
    });
    // Compared as std::string, so that a failure prints readable text.
    EXPECT_EQ(result.standardOutput.toStdString(), expected.toStdString());
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitCode, 0);
}

// The text watermark has lines of its own in the echo, which the picture watermark above does not
// reach.
TEST(CommandLineRunTest, DebugEchoOfTheTextWatermark)
{
    RunSandbox box;
    // The echo is printed before the import, so an input that is refused there is enough and no
    // picture gets converted.
    const QString input = box.write("a.png", "x");
    // The text arrives as two arguments, with a quote opening in the first and closing in the
    // second. They are joined with a blank and lose the quotes: "Hello world".
    const ProcessResult result = box.run({"-d", "-i", input, "--wm-text=\"Hello", "world\"",
                                          "--wm-font=Arial", "--wm-font-size=20", "--wm-font-style=bold",
                                          "--wm-font-effect=strikethrought", "--wm-text-antialiasing",
                                          "--wm-text-alignment=center", "--wm-text-position=middlecenter"});
    // The block ends with "Importing...", so the font has to pass its test as well; a refused one
    // would stop the run before that line. No "Custom Timestamp" line follows "File Timestamp:
    // current".
    const QByteArray block = Lines({
        "Frame: none",
        "Watermark: text",
        "Watermark text: Hello world",
        "Watermark font: Arial",
        "Watermark font size: 20",
        "Watermark font leading: 0",
        "Watermark font color: FFFFFF",
        "Watermark font style: bold",
        "Watermark font effect: strikethrought",
        "Watermark text antialiasing: 1",
        "Watermark text alignment: center",
        "Watermark text padding: 0",
        "Watermark text opacity: 255",
        "Watermark background color: 000000",
        "Watermark background opacity: 1",
        "Watermark boundary: image",
        "Watermark position: middlecenter",
        "Watermark offset (x/y): 10/10",
        "Watermark rotation: 0",
        "Watermark size/mode: fixed",
        "Filename Mask: %filename%.%ext%",
        "File Timestamp: current",
        "Keep Subfolders: 1",
        "Importing...",
    });
    // A search for the block instead of a full comparison, since the lines before "Frame" are
    // covered by the test above.
    EXPECT_TRUE(result.standardOutput.contains(block)) << result.standardOutput.toStdString();
    EXPECT_EQ(result.standardError, "morvale: " + input.toUtf8() + ": not an accepted input file extension\n");
}

// Starts the program in "here" and checks where a relative -o leads. From there "../up" is the
// folder "up" next to "here", and ".." is the work folder itself.
TEST(CommandLineRunTest, RelativeOutputFoldersLieBelowTheWorkingFolder)
{
    RunSandbox box;
    QDir(box.work.path()).mkpath("here/out");
    QDir(box.work.path()).mkpath("up");
    QDir(box.work.path()).mkpath("in");
    // The input lies in a folder that no row names as output, so a result written beside the input
    // could not pass for a correct one.
    const QString input = box.copy(kGoodFixture, "in/a.tga");
    const struct {
        const char *output;
        const char *written;
    } cases[] = {
        {"out", "here/out/a.jpg"}, {"./out/", "here/out/a.jpg"}, {"..", "a.jpg"},
        {"../up", "up/a.jpg"},     {"./../up/", "up/a.jpg"},     {".", "here/a.jpg"},
    };
    for (const auto &c : cases) {
        // Several rows write the same file, for example "out" and "./out/". Without the removal,
        // the result of an earlier row would let a later one pass.
        QFile::remove(box.path(c.written));
        const ProcessResult result = box.runIn(box.path("here"), {"-q", "-i", input, "-o", c.output});
        EXPECT_EQ(result.standardError, "") << c.output;
        EXPECT_EQ(result.exitCode, 0) << c.output;
        EXPECT_TRUE(QFileInfo(box.path(c.written)).isFile()) << c.output;
    }
    // A relative folder that does not exist is refused, not created.
    const ProcessResult missing = box.runIn(box.path("here"), {"-i", input, "-o", "nowhere"});
    EXPECT_TRUE(missing.standardError.startsWith("Error: Invalid output folder\n"));
}

// Places a copy of the program in a folder that has an "out" of its own. Both candidates exist, so
// the place where a.jpg turns up tells whether "out" was taken from the working folder or from the
// program's folder.
TEST(CommandLineRunTest, AnInstalledProgramNeverWritesBesideItself)
{
    RunSandbox box;
    QDir(box.work.path()).mkpath("bin/out");
    QDir(box.work.path()).mkpath("here/out");
    const QString program = box.path("bin/morvale");
    // An assertion that ends the test, since without the copy there is no program to start.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORVALE_EXECUTABLE), program));
    const QString input = box.copy(kGoodFixture, "a.tga");
    // Started through RunProgram, because the copy in "bin" has to run and the working folder has
    // to be a different one.
    const ProcessResult result =
        RunProgram(program, {"-q", "-i", input, "-o", "out"}, box.environment(), 60000, box.path("here"));
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(QFileInfo(box.path("here/out/a.jpg")).isFile());
    EXPECT_TRUE(QDir(box.path("bin/out")).isEmpty());
}

// Covers an input path with a folder, one that climbs with "..", and a bare file name. Each is
// taken from the working folder.
TEST(CommandLineRunTest, WithoutOutputOptionTheInputFolderIsUsed)
{
    RunSandbox box;
    QDir(box.work.path()).mkpath("sub/deeper");
    box.copy(kGoodFixture, "sub/deeper/a.tga");
    // A relative input lies below the working folder, and so does its folder.
    const ProcessResult relative = box.runIn(box.path("sub"), {"-i", "deeper/a.tga", "-q"});
    EXPECT_EQ(relative.standardError, "");
    EXPECT_EQ(relative.exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(box.path("sub/deeper/a.jpg")));

    // The debug output shows the folder in its cleaned form: "../deeper" seen from sub/deeper is
    // echoed as sub/deeper again.
    const ProcessResult above = box.runIn(box.path("sub/deeper"), {"-i", "../deeper/a.tga", "-d"});
    // The line breaks at both ends make sure that the whole line matches, not just a part of a
    // longer path.
    EXPECT_TRUE(above.standardOutput.contains(("\nOutput: " + box.path("sub/deeper") + "/\n").toUtf8()))
        << above.standardOutput.toStdString();

    // A bare name is in the working folder, and so is its output.
    box.copy(kGoodFixture, "sub/b.tga");
    // A bare name has no folder part, so this checks that the working folder is filled in for it.
    const ProcessResult bare = box.runIn(box.path("sub"), {"-i", "b.tga", "-d"});
    EXPECT_TRUE(bare.standardOutput.contains(("\nOutput: " + box.path("sub") + "/\n").toUtf8()))
        << bare.standardOutput.toStdString();
    EXPECT_EQ(bare.standardError, "");
    EXPECT_EQ(bare.exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(box.path("sub/b.jpg")));
}

// The process has no terminal here, so a wait for a key would have nobody to end it. The prompt is
// still printed, even with -q, and the run then ends with its usual exit code.
TEST(CommandLineRunTest, PauseNeverWaitsWithoutATerminal)
{
    RunSandbox box;
    const ProcessResult result = box.run({"-p", "-q", "-i", box.write("a.png", "x")});
    EXPECT_TRUE(result.standardOutput.endsWith("\nPress any key to exit.\n"));
    EXPECT_EQ(result.exitCode, 1);

    // "-i" lacks its value, so parsing fails and -p has no effect: no prompt appears and the exit
    // code is 2.
    const ProcessResult parseError = box.run({"-p", "-i"});
    EXPECT_EQ(parseError.standardOutput, "");
    EXPECT_EQ(parseError.exitCode, 2);
}
