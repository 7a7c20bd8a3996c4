// Puts the product's format lists back when a test that offers other
// formats ends.
#pragma once

#include "engine/settings/product_lists.h"

class ProductListsGuard {
public:
    ProductListsGuard() = default;
    ProductListsGuard(const ProductListsGuard &) = delete;
    ProductListsGuard &operator=(const ProductListsGuard &) = delete;
    ~ProductListsGuard()
    {
        InputExtensions = input_;
        OutputExtensions = output_;
    }

private:
    QStringList input_ = InputExtensions;
    QStringList output_ = OutputExtensions;
};
