// Output bit depth and saving.
#pragma once

#include <QString>
#include <cstdint>

// FreeImage save flags for an output extension, from OutputSettings.
int32_t SaveFlags(const QString &extension);
