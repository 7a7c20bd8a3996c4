#include "engine/run_state.h"

namespace {

thread_local const RunRecord *boundRun = nullptr;
thread_local ConversionJobRecord *boundJob = nullptr;

} // namespace

const SettingsRecord &CurrentSettings()
{
    return boundRun ? boundRun->settings : Settings;
}

ConversionJobRecord &CurrentJob()
{
    return boundJob ? *boundJob : ConversionJob;
}

bool OnRunWorker()
{
    return boundRun != nullptr;
}

void BindRunWorker(const RunRecord *run, ConversionJobRecord *workerJob)
{
    boundRun = run;
    boundJob = workerJob;
}
