// "-i -" reads the Targa file from standard input and "-o -" writes the JPEG
// to standard output, byte for byte what a run between files writes; standard
// output then carries nothing else.
#include "support/run_support.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";

// A run whose standard input is the file inputFile, or, when it is empty,
// a pipe fed with piped; standard output is collected.
ProcessResult RunWithStreams(const RunSandbox &box, const QStringList &arguments, const QString &inputFile,
                             const QByteArray &piped = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : box.environment())
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(box.work.path());
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(MORVALE_EXECUTABLE, arguments);
    if (inputFile.isEmpty()) {
        process.write(piped);
        process.closeWriteChannel();
    }
    ProcessResult result;
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

} // namespace

TEST(StandardStreamsTest, StandardInputToStandardOutputWritesTheFileRunsBytes)
{
    RunSandbox box;
    const QString input = box.copy(kGood, "a.tga");
    const QStringList options{"--width=150", "--height=20", "--jpg-quality=90"};
    ASSERT_EQ(box.run(QStringList{"-q", "-i", input} + options).exitCode, 0);
    const QByteArray expected = ReadBytes(box.path("a.jpg"));
    ASSERT_TRUE(expected.startsWith("\xff\xd8"));

    // A redirected file, then a pipe; the status lines go to standard error.
    const ProcessResult fromFile = RunWithStreams(box, QStringList{"-i", "-", "-o", "-"} + options, input);
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_EQ(fromFile.standardOutput, expected);
    EXPECT_EQ(fromFile.standardError, Banner() + "Preparing...\nImporting...\nImport complete, new files added: 1\n"
                                                 "Converting...\nConversion complete\nFiles converted: 1 of 1\n");
    const ProcessResult fromPipe = RunWithStreams(box, QStringList{"-q", "-i", "-", "-o", "-"} + options, {},
                                                  ReadBytes(input));
    EXPECT_EQ(fromPipe.exitCode, 0);
    EXPECT_EQ(fromPipe.standardOutput, expected);
    EXPECT_EQ(fromPipe.standardError, "");

    // A named input to standard output, with the debug lines beside it.
    const ProcessResult debug = RunWithStreams(box, QStringList{"-d", "-i", input, "-o", "-"} + options, {});
    EXPECT_EQ(debug.standardOutput, expected);
    EXPECT_TRUE(debug.standardError.contains("\nOutput: -\n"));
    EXPECT_TRUE(debug.standardError.contains("\nSaving As: /dev/stdout\nOK\n"));

    // Standard input to a file: named "stdin" in the working folder.
    const ProcessResult toFile = RunWithStreams(box, QStringList{"-q", "--input=-"} + options, {}, ReadBytes(input));
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(ReadBytes(box.path("stdin.jpg")), expected);
    EXPECT_TRUE(box.configurationUntouched());
}

TEST(StandardStreamsTest, WhatTheStreamsCannotCarryIsRefused)
{
    RunSandbox box;
    const QString input = box.copy(kGood, "a.tga");
    const struct {
        QStringList arguments;
        const char *error;
    } cases[] = {
        {{"-q", "-i", "-", "-o", "-"},
         "Error: Invalid input file\nmorvale: -i -: standard input is empty\n"},
        {{"-q", "-i", input, input, "-o", "-"},
         "Error: Invalid output folder\nmorvale: -o -: standard output takes one file, and more are named\n"},
        {{"-q", "-i", "-", "-i", input, "-o", "-"},
         "Error: Invalid input file\nmorvale: -i -: standard input is read only as the one input\n"},
    };
    for (const auto &c : cases) {
        const ProcessResult result = RunWithStreams(box, c.arguments, QProcess::nullDevice());
        EXPECT_EQ(result.exitCode, 1) << c.error;
        EXPECT_EQ(result.standardError, c.error);
        EXPECT_EQ(result.standardOutput, "");
    }
}
