#include "platform/descriptor_table.h"

#include "platform/processors.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

void ReserveDescriptorTable(int descriptors)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        descriptors = int(std::min<rlim_t>(rlim_t(descriptors), limit.rlim_cur));
    if (descriptors <= 3)
        return;
    const int any = open("/", O_PATH | O_CLOEXEC);
    if (any < 0)
        return;
    // The lowest free descriptor at or above the last slot: the table grows
    // to hold it.
    const int last = fcntl(any, F_DUPFD_CLOEXEC, descriptors - 1);
    if (last >= 0)
        close(last);
    close(any);
}

int RunDescriptors()
{
    return 32 + 8 * UsableProcessors();
}
