// The reference for the start-up benchmark: a Qt Widgets program that only shows one window of the
// main menu's size and waits.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(632, 424);
    window.show();
    return app.exec();
}
