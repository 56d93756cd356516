#include "platform/ui/qtprompt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarn"));
    platform::CQtPrompt prompt;
    platform::InstallPrompt(&prompt);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quarn"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
