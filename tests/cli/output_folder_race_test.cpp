// A run's outputs stay in the folder it opened at its start: another user who
// may write the folder's parent renames the output folder mid-run and puts a
// link to a folder of their choosing in its place.
#include "support/run_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";

QStringList Visible(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(OutputFolderRaceTest, AFolderSwappedForALinkMidRunReceivesNothing)
{
    if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root and setpriv to act as another user";
    RunSandbox box;
    ASSERT_EQ(chmod(QFile::encodeName(box.work.path()).constData(), 0755), 0);
    QDir work(box.work.path());
    // The parent belongs to the other user; the output folder and the link's
    // target are the run's user's own.
    work.mkpath("shared/out");
    work.mkpath("target");
    ASSERT_EQ(chown(QFile::encodeName(box.path("shared")).constData(), 65534, 65534), 0);
    QByteArray list;
    constexpr int kFiles = 120;
    for (int i = 0; i < kFiles; ++i)
        list += box.copy(kGood, QStringLiteral("f%1.tga").arg(i, 3, 10, QLatin1Char('0'))).toUtf8() + "\n";
    box.write("all.txt", list);

    // Once the first output is there: rename the folder, link the target in
    // its place, and note how many outputs the folder held by then.
    QProcess other;
    other.setWorkingDirectory(box.path("shared"));
    other.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c",
                            "while [ -z \"$(ls out)\" ]; do sleep 0.005; done;"
                            " mv out moved && ln -s ../target out && ls moved | wc -l"});
    ASSERT_TRUE(other.waitForStarted());
    const ProcessResult result = box.run({"-i", box.path("all.txt"), "-o", box.path("shared/out"), "--jobs=2",
                                          "--width=1500", "--height=1500"});
    ASSERT_TRUE(other.waitForFinished(60000));
    const int atSwap = other.readAllStandardOutput().trimmed().toInt();

    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    ASSERT_GT(atSwap, 0);
    EXPECT_LT(atSwap, kFiles) << "the run ended before the swap";
    EXPECT_EQ(Visible(box.path("target")).join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(Visible(box.path("shared/moved")).size(), kFiles);
}
