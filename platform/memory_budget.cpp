#include "platform/memory_budget.h"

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

struct Limit {
    uint64_t limit = kUnlimited;
    uint64_t used = 0;
};

uint64_t ResidentBytes()
{
    return ReadProcField("/proc/self/status", "VmRSS");
}

// The value of a "name value" line of a cgroup's memory.stat; 0 when absent.
uint64_t ReadStatField(const std::string &path, const std::string &name)
{
    std::ifstream file(path);
    std::string key;
    uint64_t value = 0;
    while (file >> key >> value)
        if (key == name)
            return value;
    return 0;
}

// What the groups on the way up leave, each its limit less its use, the file
// cache the kernel gives back on demand not counted as use; at most the
// limit less this process's own resident size.
uint64_t GroupsLeftUpwards(std::string folder, const std::string &root, const char *limitFile, const char *usageFile,
                           const char *inactiveFile)
{
    uint64_t left = kUnlimited;
    const uint64_t resident = ResidentBytes();
    while (folder.size() >= root.size()) {
        const uint64_t limit = ReadNumberFile(folder + limitFile);
        if (limit != kUnlimited) {
            const uint64_t usage = ReadNumberFile(folder + usageFile);
            const uint64_t cache = ReadStatField(folder + "/memory.stat", inactiveFile);
            uint64_t used = usage == kUnlimited ? 0 : usage - std::min(usage, cache);
            used = std::max(used, resident);
            left = std::min(left, limit - std::min(used, limit));
        }
        if (folder.size() == root.size())
            break;
        folder.resize(folder.rfind('/'));
    }
    return left;
}

uint64_t CgroupLeft()
{
    uint64_t left = kUnlimited;
    const std::string v2 = CgroupV2Folder();
    if (!v2.empty())
        left = GroupsLeftUpwards(v2, "/sys/fs/cgroup", "/memory.max", "/memory.current", "inactive_file");
    const std::string v1 = CgroupV1MemoryFolder();
    if (!v1.empty())
        left = std::min(left, GroupsLeftUpwards(v1, "/sys/fs/cgroup/memory", "/memory.limit_in_bytes",
                                                "/memory.usage_in_bytes", "total_inactive_file"));
    return left;
}

Limit AddressSpaceLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {};
    return {uint64_t(limit.rlim_cur), ReadProcField("/proc/self/status", "VmSize")};
}

uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kUnlimited;
    return uint64_t(pages) * uint64_t(pageSize);
}

// The memory the kernel could give without swapping; kUnlimited when it
// does not say (the physical size then bounds it).
uint64_t AvailableMemory()
{
    const uint64_t available = ReadProcField("/proc/meminfo", "MemAvailable");
    return available == 0 ? PhysicalMemory() : available;
}

uint64_t Left(const Limit &limit)
{
    return limit.limit == kUnlimited ? kUnlimited : limit.limit - std::min(limit.used, limit.limit);
}

// The address space a new thread takes: its stack (RLIMIT_STACK, as
// threads get by default) and the arena glibc's allocator maps for a thread
// of its own (64 MiB on 64-bit systems).
uint64_t ThreadAddressSpace()
{
    constexpr uint64_t arena = uint64_t(64) << 20;
    rlimit stack{};
    const bool known = getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY;
    return arena + (known ? uint64_t(stack.rlim_cur) : uint64_t(8) << 20);
}

uint64_t MeasureBudget()
{
    return std::min({AvailableMemory(), CgroupLeft(), Left(AddressSpaceLimit())});
}

std::mutex budgetMutex;
std::condition_variable budgetReleased;
uint64_t reservedBytes = 0;  // guarded by budgetMutex
uint64_t threadBytes = 0;    // the address space of the threads running now; guarded
uint64_t runBytes = 0;       // held by runs from their start to their end; guarded
bool budgetMeasured = false;
uint64_t budgetBytes = 0;
uint64_t threadCost = 0;     // what one thread adds; 0 without an address-space limit

// Measures the budget and what a thread takes of it; budgetMutex held.
void MeasureLocked()
{
    budgetBytes = MeasureBudget();
    threadCost = AddressSpaceLimit().limit == kUnlimited ? 0 : ThreadAddressSpace();
    budgetMeasured = true;
}

// The budget, measured the first time; budgetMutex held.
uint64_t BudgetLocked()
{
    if (!budgetMeasured)
        MeasureLocked();
    return budgetBytes;
}

// What is free now, every running thread's address space counted; budgetMutex held.
uint64_t FreeLocked()
{
    const uint64_t budget = BudgetLocked();
    return budget - std::min(budget, reservedBytes + threadBytes + runBytes);
}

// What a file would have if it were converted alone, by a worker and its
// reading thread; budgetMutex held.
uint64_t AloneLocked()
{
    const uint64_t budget = BudgetLocked();
    return budget - std::min(budget, runBytes + std::min(threadBytes, 2 * threadCost));
}

} // namespace

void RefreshBitmapMemoryBudget()
{
    std::lock_guard lock(budgetMutex);
    if (reservedBytes == 0 && threadBytes == 0 && runBytes == 0)
        MeasureLocked();
}

int ThreadsTheBudgetAffords(int wanted, int threadsEach)
{
    std::lock_guard lock(budgetMutex);
    const uint64_t budget = BudgetLocked();
    const uint64_t each = threadCost * uint64_t(std::max(threadsEach, 1));
    if (each == 0)
        return std::max(wanted, 1);
    // The threads may take at most half of the budget; the rest is for pictures.
    return int(std::clamp<uint64_t>(budget / 2 / each, 1, uint64_t(std::max(wanted, 1))));
}

ThreadAddressSpaceCharge::ThreadAddressSpaceCharge()
{
    std::lock_guard lock(budgetMutex);
    BudgetLocked();
    bytes = threadCost;
    threadBytes += bytes;
}

ThreadAddressSpaceCharge::~ThreadAddressSpaceCharge()
{
    {
        std::lock_guard lock(budgetMutex);
        threadBytes -= std::min(bytes, threadBytes);
    }
    budgetReleased.notify_all();
}

void HoldRunMemory(uint64_t bytes)
{
    std::lock_guard lock(budgetMutex);
    BudgetLocked();
    runBytes += bytes;
}

void ReleaseRunMemory(uint64_t bytes)
{
    {
        std::lock_guard lock(budgetMutex);
        runBytes -= std::min(bytes, runBytes);
    }
    budgetReleased.notify_all();
}

bool ReserveBitmapMemory(uint64_t bytes)
{
    std::lock_guard lock(budgetMutex);
    if (bytes > FreeLocked())
        return false;
    reservedBytes += bytes;
    return true;
}

bool ReserveBitmapMemoryWaiting(uint64_t bytes)
{
    std::unique_lock lock(budgetMutex);
    if (bytes > AloneLocked())
        return false;
    // While no file holds memory nothing would be released to wait for: a
    // file that fits alone goes ahead, the threads' estimate notwithstanding.
    budgetReleased.wait(lock, [&] { return bytes <= FreeLocked() || reservedBytes == 0; });
    reservedBytes += bytes;
    return true;
}

void ReleaseBitmapMemory(uint64_t bytes)
{
    {
        std::lock_guard lock(budgetMutex);
        reservedBytes -= std::min(bytes, reservedBytes);
    }
    budgetReleased.notify_all();
}
