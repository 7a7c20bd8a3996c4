// The descriptor table is grown at the start to a run's size, within the
// limit on open files, and leaves nothing open.
#include "platform/descriptor_table.h"

#include <QDir>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The table's size, as the kernel reports it; without allocating, so that a
// forked child may ask too.
int TableSize()
{
    char text[4096] = {};
    const int status = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status < 0)
        return -1;
    const ssize_t length = read(status, text, sizeof text - 1);
    close(status);
    const char *field = length > 0 ? std::strstr(text, "FDSize:") : nullptr;
    return field ? std::atoi(field + 7) : -1;
}

int OpenDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size()); }

} // namespace

TEST(DescriptorTableTest, GrowsToTheRequestAndLeavesNothingOpen)
{
    const int open = OpenDescriptors();
    const int wanted = std::max(TableSize(), 64) * 4;
    ReserveDescriptorTable(wanted);
    EXPECT_GE(TableSize(), wanted);
    EXPECT_EQ(OpenDescriptors(), open);
    EXPECT_GE(RunDescriptors(), 40);
}

TEST(DescriptorTableTest, StaysWithinTheLimitOnOpenFiles)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Far above the limit: grown to the limit, not refused altogether.
        const rlimit limit{600, 600};
        const int before = TableSize();
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0 || before >= 600)
            _exit(2);
        ReserveDescriptorTable(1 << 20);
        const int after = TableSize();
        _exit(after >= 512 && after <= 1024 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
