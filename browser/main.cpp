#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavilo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pavilo"));
    window.show();
    return app.exec();
}
