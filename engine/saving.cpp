#include "engine/saving.h"

// Filled in with the engine's saving stage.
int32_t SaveFlags(const QString &)
{
    return 0;
}
