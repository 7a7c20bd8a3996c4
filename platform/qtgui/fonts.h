// Fonts by family name, resolved through fontconfig.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

struct FontRequest {
    QString family;
    int pointSize = 0;   // sizes below 1 point are drawn at 1 point
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// A family can be loaded when it is installed or is an alias fontconfig
// resolves on purpose (Arial to Liberation Sans), not when it would only fall
// back to the default face. Creates the GUI application if needed.
bool CanLoadFont(const QString &family);

// The requested font, or nothing when its family cannot be loaded.
std::optional<QFont> LoadFont(const FontRequest &request);
