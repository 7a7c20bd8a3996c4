// Build-time tool: writes the bash, zsh and fish completions of morvale from
// its option table into a folder, in the layout each shell looks in.
//   write_completions FOLDER
#include "cli/tools/completion_scripts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool WriteScript(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "write_completions: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_completions FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::vector<CompletedOption> options = CompletedOptions();
    const bool written = WriteScript(folder + QStringLiteral("/bash/morvale"), BashCompletion(options)) &&
                         WriteScript(folder + QStringLiteral("/zsh/_morvale"), ZshCompletion(options)) &&
                         WriteScript(folder + QStringLiteral("/fish/morvale.fish"), FishCompletion(options));
    return written ? 0 : 1;
}
