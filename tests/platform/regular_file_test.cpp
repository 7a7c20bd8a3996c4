// Outside files are opened only when they are regular files, and never block.
#include "platform/regular_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(RegularFileTest, OnlyRegularFilesAndLinksToThemAreOpened)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath("plain.ini");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[G]\nK = V\n");
    file.close();
    ASSERT_TRUE(QFile::link(plain, folder.filePath("link.ini")));
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a blocking open
    // would hang the test.
    const QString fifo = folder.filePath("fifo.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, folder.filePath("fifo-link.ini")));

    const struct {
        QString path;
        bool opens;
    } cases[] = {
        {plain, true},
        {folder.filePath("link.ini"), true},
        {fifo, false},
        {folder.filePath("fifo-link.ini"), false},
        {QStringLiteral("/dev/zero"), false},
        {folder.path(), false},
        {folder.filePath("missing.ini"), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const int fd = OpenRegularFile(c.path);
        EXPECT_EQ(fd >= 0, c.opens);
        if (fd >= 0)
            close(fd);
        // All three functions have to agree on each path.
        EXPECT_EQ(IsRegularFile(c.path), c.opens);
        QByteArray bytes;
        // A refused path must leave bytes empty as well as return false.
        EXPECT_EQ(ReadRegularFile(c.path, 1024, bytes), c.opens);
        EXPECT_EQ(bytes, c.opens ? QByteArray("[G]\nK = V\n") : QByteArray());
    }
    QByteArray bytes;
    // The limit is inclusive: the text has 4 bytes in its first line and 6 in its second, so a
    // limit of 10 reads it, while 9 makes the call fail instead of cutting the text.
    EXPECT_FALSE(ReadRegularFile(plain, 9, bytes));
    EXPECT_TRUE(ReadRegularFile(plain, 10, bytes));
}
