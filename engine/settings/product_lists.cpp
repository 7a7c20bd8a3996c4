/*
 * Offers tga for input and jpg for output; ApplyDefaults takes each list's first entry.
 */
#include "engine/settings/product_lists.h"

QStringList InputExtensions = {QStringLiteral("tga")};
QStringList OutputExtensions = {QStringLiteral("jpg")};
