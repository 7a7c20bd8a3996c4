#include "gui/window_job.h"

WindowJobRecord WindowJob;

void ResetWindowJob()
{
    WindowJob = WindowJobRecord{};
}
