/*
 * Joins the product name, the printable path and the fault's reason into one line, which
 * PrintRefusedFile hands to ConsoleError.
 */
#include "cli/refused_file.h"

#include "platform/console.h"
#include "resources/language.h"

QString RefusedFileLine(const QString &path, FileFault fault)
{
    return ProductShortName + QStringLiteral(": ") + PrintablePath(path) + QStringLiteral(": ") + FileFaultReason(fault);
}

void PrintRefusedFile(const QString &path, FileFault fault)
{
    ConsoleError(RefusedFileLine(path, fault));
}
