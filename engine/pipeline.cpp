#include "engine/pipeline.h"

// Filled in with the pipeline stages.
bool ConvertOneFile()
{
    return false;
}
