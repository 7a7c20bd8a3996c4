// A window on the display for the sanitizer tree's leak check: shown, then
// closed from the event loop. With --leak it first loses an allocation of
// its own there, which the leak checker must report despite the program's
// suppressions.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

char *volatile lost = nullptr;

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const bool leak = application.arguments().contains(QStringLiteral("--leak"));
    QWidget window;
    window.show();
    QTimer::singleShot(200, [&] {
        if (leak) {
            lost = new char[4321];
            std::memset(lost, 1, 4321);
            lost = nullptr;
        }
        application.quit();
    });
    return application.exec();
}
