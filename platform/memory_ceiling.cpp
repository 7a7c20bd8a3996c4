/*
 * Works out how many bytes this process may hold and keeps one process-wide count of the bytes
 * reserved against that figure. Physical memory, the cgroup v1 and v2 limits and the address-space
 * limit are each read as a limit plus the use counted against it; the ceiling is the smallest
 * limit, the budget the smallest remainder. Both are measured on first use and then stay fixed.
 * Reservations change one counter under budgetMutex, and a release wakes the threads waiting for
 * room, so each successful reservation needs a release of the same size.
 */
#include "platform/memory_ceiling.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr uint64_t kUnlimited = std::numeric_limits<uint64_t>::max();

// The first number of a small file, kUnlimited when it is missing or says "max".
uint64_t ReadNumberFile(const std::string &path)
{
    std::ifstream file(path);
    std::string word;
    if (!(file >> word) || word == "max")
        return kUnlimited;
    // stoull throws on text that is no number and on a value too large for it; both count as no
    // limit.
    try {
        return std::stoull(word);
    } catch (...) {
        return kUnlimited;
    }
}

// The value in kB of a "Name:  value kB" line of a /proc file, in bytes; 0 when absent.
uint64_t ReadProcField(const char *path, const std::string &name)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // The colon must follow the name directly, so a longer field name with the same beginning
        // is not taken for it.
        if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() || line[name.size()] != ':')
            continue;
        std::istringstream fields(line.substr(name.size() + 1));
        uint64_t kilobytes = 0;
        fields >> kilobytes;
        return kilobytes * 1024;
    }
    return 0;
}

// The cgroup v2 folder of this process, "" when it has none.
std::string CgroupV2Folder()
{
    std::ifstream file("/proc/self/cgroup");
    std::string line;
    while (std::getline(file, line))
        if (line.compare(0, 3, "0::") == 0) {
            // "0::/a/b" gives "/sys/fs/cgroup/a/b", and "0::/" gives "/sys/fs/cgroup" once the
            // slash is stripped, which is the form SmallestLimitUpwards compares with its root.
            std::string folder = "/sys/fs/cgroup" + line.substr(3);
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            return folder;
        }
    return {};
}

// The cgroup v1 memory controller's folder of this process, "" when it has none.
std::string CgroupV1MemoryFolder()
{
    std::ifstream file("/proc/self/cgroup");
    std::string line;
    while (std::getline(file, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        // Commas at both ends let a whole name be matched: "cpu,memory" becomes ",cpu,memory,",
        // while a name merely containing "memory" does not match.
        const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
        if (controllers.find(",memory,") == std::string::npos)
            continue;
        std::string folder = "/sys/fs/cgroup/memory" + line.substr(second + 1);
        while (folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    return {};
}

// The defaults describe a source that sets no limit; Left keeps that as kUnlimited, so it never
// wins a std::min.
struct Limit {
    uint64_t limit = kUnlimited;
    uint64_t used = 0;
};

uint64_t ResidentBytes()
{
    return ReadProcField("/proc/self/status", "VmRSS");
}

// The smallest limit on the way up from a group's folder to the hierarchy's root.
uint64_t SmallestLimitUpwards(std::string folder, const std::string &root, const char *limitFile)
{
    uint64_t smallest = kUnlimited;
    while (folder.size() >= root.size()) {
        smallest = std::min(smallest, ReadNumberFile(folder + limitFile));
        if (folder.size() == root.size())
            break;
        // Drops the last path part: from "/sys/fs/cgroup/a/b" the limits of b, a and the root are
        // read in turn, since a parent group's limit binds its children too.
        folder.resize(folder.rfind('/'));
    }
    return smallest;
}

// The cgroup's memory limit, v2 or v1, against this process's resident size:
// the group's own use counts page cache the kernel gives back on demand.
Limit CgroupLimit()
{
    uint64_t limit = kUnlimited;
    const std::string v2 = CgroupV2Folder();
    if (!v2.empty())
        limit = SmallestLimitUpwards(v2, "/sys/fs/cgroup", "/memory.max");
    const std::string v1 = CgroupV1MemoryFolder();
    if (!v1.empty())
        limit = std::min(limit, SmallestLimitUpwards(v1, "/sys/fs/cgroup/memory", "/memory.limit_in_bytes"));
    return {limit, ResidentBytes()};
}

// The soft limit is the one enforced, and it counts mapped address space, so the use is VmSize
// rather than the resident size.
Limit AddressSpaceLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {};
    return {uint64_t(limit.rlim_cur), ReadProcField("/proc/self/status", "VmSize")};
}

Limit PhysicalLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return {};
    return {uint64_t(pages) * uint64_t(pageSize), ResidentBytes()};
}

uint64_t Left(const Limit &limit)
{
    // The use is capped at the limit, so a process already over it has 0 left instead of an
    // unsigned wrap to a huge number.
    return limit.limit == kUnlimited ? kUnlimited : limit.limit - std::min(limit.used, limit.limit);
}

std::mutex budgetMutex;
std::condition_variable budgetReleased;
uint64_t reservedBytes = 0;  // guarded by budgetMutex

} // namespace

uint64_t ProcessMemoryCeiling()
{
    static const uint64_t ceiling =
        std::min({PhysicalLimit().limit, CgroupLimit().limit, AddressSpaceLimit().limit});
    return ceiling;
}

uint64_t BitmapMemoryBudget()
{
    static const uint64_t budget = std::min({Left(PhysicalLimit()), Left(CgroupLimit()), Left(AddressSpaceLimit())});
    return budget;
}

// Only a snapshot: another thread may reserve before the caller acts on it, so the reserve
// functions do their own check under the lock.
uint64_t BitmapMemoryAvailable()
{
    const uint64_t budget = BitmapMemoryBudget();
    std::lock_guard lock(budgetMutex);
    return budget - std::min(reservedBytes, budget);
}

bool ReserveBitmapMemory(uint64_t bytes)
{
    const uint64_t budget = BitmapMemoryBudget();
    std::lock_guard lock(budgetMutex);
    // Comparing with the remainder avoids the sum reservedBytes + bytes, which could overflow for
    // a huge request.
    if (bytes > budget - std::min(reservedBytes, budget))
        return false;
    reservedBytes += bytes;
    return true;
}

bool ReserveBitmapMemoryWaiting(uint64_t bytes)
{
    const uint64_t budget = BitmapMemoryBudget();
    if (bytes > budget)
        return false;
    std::unique_lock lock(budgetMutex);
    // With a budget of 1000 and 700 reserved, a request for 400 sleeps until at most 600 is
    // reserved. The condition is tested again under the lock after each wake-up, so two woken
    // threads cannot both take the same room.
    budgetReleased.wait(lock, [&] { return bytes <= budget - std::min(reservedBytes, budget); });
    reservedBytes += bytes;
    return true;
}

void ReleaseBitmapMemory(uint64_t bytes)
{
    {
        std::lock_guard lock(budgetMutex);
        reservedBytes -= std::min(bytes, reservedBytes);
    }
    // All waiters are woken because their requests differ in size: a single one might still not
    // fit while another would.
    budgetReleased.notify_all();
}
