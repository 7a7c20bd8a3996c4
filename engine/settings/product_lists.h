// The formats this product offers, named in one place.
#pragma once

#include <QStringList>

extern QStringList InputExtensions;
extern QStringList OutputExtensions;

// Fills the product lists; done once at start-up before any mode runs.
void CreateProductLists();
