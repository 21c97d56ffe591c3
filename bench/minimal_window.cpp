// The reference for the start-up benchmark: a Qt Widgets program that only shows one window of the
// main menu's size, holding one plain child widget, and waits.
//
// The child is there because every window with anything in it has one: Qt shows a window's
// children before it maps the window, and the first widget shown starts the accessibility bridge
// (a session-bus connection), so any window with content pays that before it is mapped; an empty
// window pays it just after. With --bare the window is empty, the earlier reference.
#include <QApplication>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(632, 424);
    if (!bare)
        new QWidget(&window);
    window.show();
    return app.exec();
}
