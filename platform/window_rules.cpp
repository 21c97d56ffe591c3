#include "platform/window_rules.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr Qt::WindowFlags ButtonHints = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                                        Qt::WindowContextHelpButtonHint;

// ---- X11 -------------------------------------------------------------------------------------

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Reply Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    return Reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
}

// The name the running window manager gives itself (_NET_WM_NAME of its check window), or empty.
QString WindowManagerName(xcb_connection_t* connection, xcb_window_t root)
{
    const Reply check = Property(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) < 4)
        return {};
    const xcb_window_t wmWindow = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const Reply name =
        Property(connection, wmWindow, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
    if (!name || name->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                             xcb_get_property_value_length(name.get()));
}

// Adds the given atoms to the window's _NET_WM_STATE; written before the window is mapped, where
// the window manager reads it (Qt merges its own states into what it finds there).
void AddNetWmStates(xcb_connection_t* connection, xcb_window_t window, const std::vector<xcb_atom_t>& wanted)
{
    const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    if (const Reply reply = Property(connection, window, netWmState, XCB_ATOM_ATOM);
        reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        states.assign(data, data + reply->value_len);
    }
    for (xcb_atom_t atom : wanted)
        if (atom != XCB_ATOM_NONE && std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
}

// Writes the window's Motif hints (and for a tool window its task-bar state) on the X11 platform;
// does nothing on any other platform.
void WriteX11Hints(QWidget* window)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window->windowHandle())
        return;
    xcb_connection_t* connection = x11->connection();
    if (!connection)
        return;
    const auto xid = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const bool fixedSize = window->minimumSize() == window->maximumSize();
    const MotifWmHints hints =
        WindowRuleHints(window->windowFlags(), fixedSize, TitleBarFor(WindowManagerName(connection, root)));
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    const std::array<std::uint32_t, 5> words{hints.flags, hints.functions, hints.decorations,
                                             static_cast<std::uint32_t>(hints.inputMode), hints.status};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xid, motif, motif, 32, words.size(), words.data());

    if (SkipsTaskbar(window->windowFlags()))
        AddNetWmStates(connection, xid,
                       {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(connection, "_NET_WM_STATE_SKIP_PAGER")});
    xcb_flush(connection);
}

// Writes the hints each time the window is about to be mapped (Qt sends Show before it maps the
// native window) and brings minimized windows back when the user clicks a window of the program,
// the backdrop included, which never takes the focus.
class WindowRulesWatcher : public QObject
{
public:
    explicit WindowRulesWatcher(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show) {
                WriteX11Hints(m_window);
                // Some windows (a message box) take their fixed size, and have Qt write its own
                // hints again, while they are being shown: the house hints are written once more
                // when that is over, and the window manager takes them as they change.
                QTimer::singleShot(0, m_window, [window = m_window] {
                    if (window->isVisible())
                        WriteX11Hints(window);
                });
            } else if (event->type() == QEvent::MouseButtonPress)
                RestoreMinimizedWindows();
        }
        return false;
    }

private:
    QWidget* m_window;
};

// A mouse button pressed on any window of the program, as the X server reports it. While a modal
// window runs, Qt drops a press on every other window before it becomes an event, so a click on
// the backdrop would never reach the backdrop's own watcher; with the modal window (a message box)
// minimized, the backdrop is all the user has left to click.
// Qt takes its mouse input through the X Input extension where the server has it, so a press
// comes as that extension's event rather than the core one.
class ButtonPressWatcher : public QAbstractNativeEventFilter
{
public:
    explicit ButtonPressWatcher(std::uint8_t inputExtensionOpcode) : m_inputExtension(inputExtensionOpcode) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto type = event->response_type & 0x7f;
        bool pressed = type == XCB_BUTTON_PRESS;
        if (type == XCB_GE_GENERIC && m_inputExtension != 0) {
            const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
            pressed = generic->extension == m_inputExtension &&
                      (generic->event_type == InputButtonPress || generic->event_type == InputTouchBegin);
        }
        if (pressed)
            QTimer::singleShot(0, qApp, [] { RestoreMinimizedWindows(); });
        return false;
    }

private:
    // The X Input 2 event types of a button press and of a touch beginning.
    static constexpr std::uint16_t InputButtonPress = 4;
    static constexpr std::uint16_t InputTouchBegin = 18;

    std::uint8_t m_inputExtension;
};

// The major opcode of the X Input extension on this connection, or 0 without it.
std::uint8_t InputExtensionOpcode(xcb_connection_t* connection)
{
    const char name[] = "XInputExtension";
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr),
        &std::free);
    return reply && reply->present ? reply->major_opcode : 0;
}

// Watches the button presses of the program's windows on the X11 platform.
void WatchButtonPresses(QCoreApplication* app)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    static ButtonPressWatcher* watcher = nullptr;
    if (watcher != nullptr)
        app->removeNativeEventFilter(watcher);
    delete watcher;
    watcher = new ButtonPressWatcher(InputExtensionOpcode(x11->connection()));
    app->installNativeEventFilter(watcher);
}

// Once per application: whenever the program becomes active, one of its windows takes the focus or
// one of them is clicked (a modal window running or not), windows a window manager minimized come
// back.
void WatchActivation()
{
    QCoreApplication* app = QCoreApplication::instance();
    const char* marker = "norvaneRestoresMinimizedWindows";
    if (!qGuiApp || app->property(marker).toBool())
        return;
    app->setProperty(marker, true);
    WatchButtonPresses(app);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, app, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            RestoreMinimizedWindows();
    });
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, app, [](QWindow* focus) {
        if (focus)
            RestoreMinimizedWindows();
    });
}

} // namespace

MotifWmHints WindowRuleHints(Qt::WindowFlags flags, bool fixedSize, TitleBar titleBar)
{
    using namespace Motif;
    // A plain window that does not customize its frame gets every button, as Qt gives it.
    if ((flags & Qt::WindowType_Mask) == Qt::Window && !(flags & Qt::CustomizeWindowHint))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

    MotifWmHints hints;
    hints.flags = FlagFunctions | FlagDecorations;
    hints.functions = FunctionMove;
    if (!fixedSize)
        hints.functions |= FunctionResize;
    if (flags & Qt::WindowMinimizeButtonHint)
        hints.functions |= FunctionMinimize;
    if (flags & Qt::WindowMaximizeButtonHint)
        hints.functions |= FunctionMaximize;
    if (flags & Qt::WindowCloseButtonHint)
        hints.functions |= FunctionClose;

    if (flags & Qt::FramelessWindowHint)
        return hints;
    hints.decorations = DecorationBorder;
    if (!fixedSize)
        hints.decorations |= DecorationResizeHandle;
    const bool wantsTitle = !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowTitleHint);
    if (!wantsTitle || titleBar == TitleBar::Hidden)
        return hints;
    hints.decorations |= DecorationTitle;
    if (flags & Qt::WindowSystemMenuHint)
        hints.decorations |= DecorationMenu;
    if (flags & Qt::WindowMinimizeButtonHint)
        hints.decorations |= DecorationMinimize;
    if (flags & Qt::WindowMaximizeButtonHint)
        hints.decorations |= DecorationMaximize;
    return hints;
}

TitleBar TitleBarFor(const QString& windowManagerName)
{
    // Openbox keeps its minimize and close buttons whatever functions a window allows.
    return windowManagerName.compare(QLatin1String("Openbox"), Qt::CaseInsensitive) == 0 ? TitleBar::Hidden
                                                                                         : TitleBar::Shown;
}

bool SkipsTaskbar(Qt::WindowFlags flags)
{
    return (flags & Qt::WindowType_Mask) == Qt::Tool || (flags & Qt::WindowStaysOnBottomHint);
}

void ApplyWindowRules(QWidget* window)
{
    Qt::WindowFlags flags = window->windowFlags() & ~ButtonHints & ~Qt::FramelessWindowHint;
    if (!(flags & Qt::Window))
        flags |= Qt::Window;
    window->setWindowFlags(flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Once per window. The watcher is marked on the window itself: a window that already has
    // children (a message box) must not take one of them for its watcher.
    const char* watched = "norvaneWindowRulesWatched";
    if (window->property(watched).toBool())
        return;
    window->setProperty(watched, true);
    window->installEventFilter(new WindowRulesWatcher(window));
    // With no close function a window manager keeps Alt+F4 to itself; where the key still reaches
    // the window, it asks the window to close, which runs the window's own exit command.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    QObject::connect(altF4, &QShortcut::activated, window, &QWidget::close);
    WatchActivation();
}

void RestoreMinimizedWindows()
{
    QWidget* front = nullptr;
    bool restored = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isMinimized())
            continue;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        restored = true;
        if (!(window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
            front = window;
    }
    if (!restored)
        return;
    if (QWidget* modal = QApplication::activeModalWidget())
        front = modal;
    if (front && front->isVisible()) {
        front->raise();
        front->activateWindow();
    }
}
