/*
 * Checks that a file name made of arbitrary bytes survives the way into a QString and back, prints
 * escaped when it is not valid UTF-8, and still leads to the same folder on disk.
 */
#include "platform/console.h"
#include "platform/file_names.h"

#include <QList>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileNamesTest, EveryByteSequenceComesBackAsItsBytes)
{
    QList<QByteArray> names = {"plain.tga", "caf\xc3\xa9.tga", "caf\xe9.tga", "\xff\xfe", "\xed\xa0\x80 surrogate",
                               "\xc0\xaf overlong", "\xf4\x90\x80\x80 past U+10FFFF", "cut \xe2\x82",
                               "\xf0\x9f\x98\x80 emoji"};
    // The fixed seed gives the same 2000 names on each run, so a failure can be repeated.
    QRandomGenerator random(29);
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 1 to 12 and byte values from 1 to 255, as a file name cannot hold a
        // zero byte.
        QByteArray bytes(1 + random.bounded(12), '\0');
        for (char &byte : bytes)
            byte = char(1 + random.bounded(255));
        names << bytes;
    }
    for (const QByteArray &name : names) {
        const QString text = PathFromBytes(name);
        EXPECT_EQ(PathBytes(text), name) << name.toHex().constData();
        // Valid UTF-8 reads as its characters, as everywhere else.
        if (QString::fromUtf8(name).toUtf8() == name) {
            EXPECT_EQ(text, QString::fromUtf8(name)) << name.toHex().constData();
        }
    }
}

TEST(FileNamesTest, LinesShowABrokenNameEscapedAndAValidOneAsItIs)
{
    EXPECT_EQ(PrintablePath(PathFromBytes("/pics/caf\xc3\xa9.tga")), QStringLiteral("/pics/caf\u00e9.tga"));
    // The broken byte shows in octal: 0xE9 is 351.
    EXPECT_EQ(PrintablePath(PathFromBytes("/pics/caf\xe9.tga")), QStringLiteral("'/pics/caf'$'\\351''.tga'"));
    EXPECT_EQ(PrintablePath(PathFromBytes("\xff\n")), QStringLiteral("$'\\377'$'\\n'"));
}

TEST(FileNamesTest, StatusFollowsTheBytes)
{
    // 0xFE does not occur in UTF-8, so the lookup works only if the bytes come through unchanged.
    const QByteArray folder = QByteArray("/tmp/morvale-names-") + QByteArray::number(getpid()) + "-\xfe";
    ASSERT_EQ(mkdir(folder.constData(), 0700), 0);
    const PathStatus status = StatusOf(PathFromBytes(folder));
    EXPECT_TRUE(status.exists && status.isFolder);
    EXPECT_FALSE(StatusOf(PathFromBytes(folder + "x")).exists);
    rmdir(folder.constData());
}
