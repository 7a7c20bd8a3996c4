// The formats this product offers, named in one place.
#pragma once

#include <QStringList>

// Filled when the program loads, so every mode finds them before it runs.
// Nothing changes them at run time; tests put other lists in their place.
extern QStringList InputExtensions;
extern QStringList OutputExtensions;
