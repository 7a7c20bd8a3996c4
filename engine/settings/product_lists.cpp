#include "engine/settings/product_lists.h"

QStringList InputExtensions;
QStringList OutputExtensions;

void CreateProductLists()
{
    // The one place that names the formats this product offers.
    InputExtensions = {QStringLiteral("tga")};
    OutputExtensions = {QStringLiteral("jpg")};
}
