/*
 * Checks that QueueOnlyInput holds one input at a time: an accepted file replaces the queued one,
 * while a refused file leaves the list as it was. Files are made on disk first because acceptance
 * depends on their size and kind as well as their extension.
 */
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
    // Acceptance looks at the extension list, so it has to be built before the first file is
    // queued.
    RebuildAcceptedInputExtensions();
    InputFileMap list;
    QTemporaryDir folder;
    const QString first = MakeFile(folder, "a.tga", "x");
    const QString upper = MakeFile(folder, "B.TGA", "x");
    EXPECT_FALSE(QueueOnlyInput(list, MakeFile(folder, "empty.tga", "")));
    EXPECT_FALSE(QueueOnlyInput(list, MakeFile(folder, "c.png", "x")));
    // A pipe reports a size of 0 like an empty file.
    const QString pipe = folder.filePath("pipe.tga");
    // No process writes to this pipe, so opening it for reading in the ordinary way would wait
    // forever.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(QueueOnlyInput(list, pipe));
    EXPECT_TRUE(list.empty());

    EXPECT_TRUE(QueueOnlyInput(list, first));
    EXPECT_TRUE(QueueOnlyInput(list, upper));
    // The second file replaced the first, and its added number is 1 again rather than 2.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.begin()->first, upper);
    EXPECT_EQ(list.begin()->second.added, 1);
    EXPECT_EQ(list.begin()->second.relativeFolder, "");

    // A refused file leaves the queued one in place.
    EXPECT_FALSE(QueueOnlyInput(list, MakeFile(folder, "d.txt", "x")));
    EXPECT_EQ(list.begin()->first, upper);
}
