/*
 * Checks the reading of theme archives with files that each test writes into its own temporary
 * folder. ReadFirstEntry opens an archive, steps to its first entry and reads it, and reports the
 * stated size next to what the read gave. Two tests compare these figures at different limits; the
 * last one checks which paths do not open at all.
 */
#include "resources/qtgui/theme_archive.h"
#include "support/test_support.h"
#include "theme_zip.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The starting values cannot pass for a good read, so an archive that fails to open or has no
// entry shows up as -1 and Damaged.
struct ReadOutcome {
    qint64 statedSize = -1;
    EntryReadResult result = EntryReadResult::Damaged;
    qsizetype bytesRead = -1;
};

ReadOutcome ReadFirstEntry(const QString &path, qint64 limit)
{
    ReadOutcome outcome;
    ThemeArchive archive = OpenThemeArchive(path);
    ThemeEntry entry;
    // The archive is tested first, so a null one is never passed on to NextThemeEntry.
    if (!archive || NextThemeEntry(archive.get(), entry) != NextEntryResult::Entry)
        return outcome;
    QByteArray data;
    outcome.statedSize = entry.size;
    outcome.result = ReadThemeEntry(archive.get(), limit, data);
    outcome.bytesRead = data.size();
    return outcome;
}

} // namespace

// A forged header must not make a read cost more than its limit: a few bytes
// stated, megabytes inside.
TEST(ThemeArchiveTest, ReadsStopAtTheLimitWhateverTheHeaderSays)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/forged.zip";
    ASSERT_TRUE(WriteZip(path, {{"bomb.png", QByteArray(6 * 1024 * 1024, '\0')}}));
    QByteArray zip = ReadBytes(path);
    ASSERT_FALSE(zip.isEmpty());
    StateEntrySize(zip, "bomb.png", 200);
    ASSERT_TRUE(WriteBytes(path, zip));

    // The limit of 65536 lies between the stated 200 bytes and the real 6291456, so the count
    // shows that the limit alone ended the read.
    const ReadOutcome forged = ReadFirstEntry(path, 64 * 1024);
    EXPECT_EQ(forged.statedSize, 200);
    EXPECT_EQ(forged.result, EntryReadResult::Truncated);
    EXPECT_EQ(forged.bytesRead, 64 * 1024);
}

TEST(ThemeArchiveTest, ReadsWholeEntriesUpToTheLimit)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/plain.zip";
    ASSERT_TRUE(WriteZip(path, {{"theme.cfg", QByteArray(1000, 'x')}}));
    // The limit equals the entry's size. This must count as Complete, although the buffer is full
    // when the data ends.
    const ReadOutcome exact = ReadFirstEntry(path, 1000);
    EXPECT_EQ(exact.result, EntryReadResult::Complete);
    EXPECT_EQ(exact.bytesRead, 1000);
    const ReadOutcome shorter = ReadFirstEntry(path, 255);
    EXPECT_EQ(shorter.result, EntryReadResult::Truncated);
    EXPECT_EQ(shorter.bytesRead, 255);
}

TEST(ThemeArchiveTest, OnlyZipArchivesOpen)
{
    QTemporaryDir folder;
    const QString tar = folder.path() + "/theme.tar";
    // Builds a well-formed tar with an ordinary entry, so that the refusal below is due to the
    // format and not to damage.
    archive *writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(tar).constData()), ARCHIVE_OK);
    archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, "theme.cfg");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_size(entry, 3);
    archive_write_header(writer, entry);
    archive_write_data(writer, "abc", 3);
    archive_entry_free(entry);
    // Closing writes the end of the archive, so the file is whole before it is opened for reading.
    archive_write_close(writer);
    archive_write_free(writer);

    EXPECT_FALSE(OpenThemeArchive(tar));
    EXPECT_FALSE(OpenThemeArchive(folder.path() + "/missing.zip"));
    EXPECT_FALSE(OpenThemeArchive(folder.path()));
    // A FIFO is refused at once instead of blocking the start-up.
    const QString fifo = folder.path() + "/fifo.zip";
    // Nothing opens the other end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(OpenThemeArchive(fifo));
}
