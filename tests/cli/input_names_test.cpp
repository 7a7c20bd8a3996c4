// Command-line runs over inputs named in unusual ways: names that are not
// UTF-8, and a path named many times over.
#include "support/run_support.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";

bool ExistsAsBytes(const QByteArray &path)
{
    return access(path.constData(), F_OK) == 0;
}

// The names in a folder as bytes, sorted (QDir cannot read every name).
QList<QByteArray> NamesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = opendir(folder.constData())) {
        while (const dirent *entry = readdir(dir))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the program in the sandbox's work folder through the shell, so that
// arguments reach it as bytes (printf escapes in shellArguments).
ProcessResult RunWithShellArguments(const RunSandbox &box, const QString &shellArguments)
{
    return RunProgram("/bin/sh", {"-c", "exec \"$0\" " + shellArguments, MORVALE_EXECUTABLE}, box.environment(),
                      60000, box.work.path());
}

} // namespace

TEST(InputNamesTest, ANameThatIsNotUtf8ConvertsToTheSameBytesAndIsShownEscaped)
{
    RunSandbox box;
    const QByteArray work = QFile::encodeName(box.work.path()) + "/";
    QDir(box.work.path()).mkdir("out");
    ASSERT_TRUE(CopyToBytePath(kGood, work + "caf\xe9.tga"));
    ASSERT_TRUE(CopyToBytePath(kGood, work + "l\xffst.tga"));
    WriteBytes(box.path("names.lst"), "l\xffst.tga\nmiss\xfe.tga\n");
    const ProcessResult result =
        RunWithShellArguments(box, "-q -i \"$(printf 'caf\\351.tga')\" names.lst -o " + box.path("out"));
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "morvale: '" + work + "miss'$'\\376''.tga': no such file\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(ExistsAsBytes(work + "out/caf\xe9.jpg"));
    EXPECT_TRUE(ExistsAsBytes(work + "out/l\xffst.jpg"));
    EXPECT_EQ(NamesIn(work + "out"), QList<QByteArray>({"caf\xe9.jpg", "l\xffst.jpg"}));
    // Qt cannot remove a name that is not UTF-8.
    for (const QByteArray name : {"caf\xe9.tga", "l\xffst.tga", "out/caf\xe9.jpg", "out/l\xffst.jpg"})
        unlink((work + name).constData());
}

TEST(InputNamesTest, APathNamedManyTimesIsTakenOnceAndNamedOnce)
{
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    box.copy(kGood, "a.tga");
    QByteArray list;
    for (int i = 0; i < 20000; ++i)
        list += i % 2 ? "missing.tga\n" : "./a.tga\n";
    box.write("many.lst", list);
    const ProcessResult result = box.run(
        {"-i", box.path("many.lst"), box.path("a.tga"), box.path("many.lst"), "-o", box.path("out"),
         "--filename-mask=%n%_%filename%.%ext%"});
    EXPECT_EQ(result.standardError, "morvale: " + box.path("missing.tga").toUtf8() + ": no such file\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardOutput.contains("Import complete, new files added: 1\n"));
    EXPECT_TRUE(result.standardOutput.contains("Files converted: 1 of 1\n"));
    EXPECT_EQ(QDir(box.path("out")).entryList(QDir::Files), QStringList{"00001_a.jpg"});
}
