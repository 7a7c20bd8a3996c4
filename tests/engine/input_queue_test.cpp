#include "engine/records/job_record.h"
#include "support/test_support.h"
#include "engine/settings/formats.h"
#include "engine/records/input_file_list.h"
#include "engine/run/input_queue.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString MakeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    WriteBytes(path, bytes);
    return path;
}

} // namespace

TEST(InputQueueTest, QueuesOneAcceptedNonEmptyFile)
{
    ResetConversionJob();
    QTemporaryDir folder;
    const QString first = MakeFile(folder, "a.tga", "x");
    const QString upper = MakeFile(folder, "B.TGA", "x");
    EXPECT_FALSE(AddInputFile(MakeFile(folder, "empty.tga", "")));
    EXPECT_FALSE(AddInputFile(MakeFile(folder, "c.png", "x")));
    // A pipe reports a size of 0 like an empty file.
    const QString pipe = folder.filePath("pipe.tga");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(AddInputFile(pipe));
    EXPECT_TRUE(InputFileList.empty());

    EXPECT_TRUE(AddInputFile(first));
    EXPECT_TRUE(AddInputFile(upper));
    ASSERT_EQ(InputFileList.size(), 1u);
    EXPECT_EQ(InputFileList.begin()->first, upper);
    EXPECT_EQ(InputFileList.begin()->second.added, 1);
    EXPECT_EQ(InputFileList.begin()->second.relativeFolder, "");

    // A refused file leaves the queued one in place.
    EXPECT_FALSE(AddInputFile(MakeFile(folder, "d.txt", "x")));
    EXPECT_EQ(InputFileList.begin()->first, upper);
}
