#pragma once

// A key-and-click storm: thousands of random user actions thrown at a window from a fixed
// generator start, through the window system as real input arrives (so a modal window blocks the
// windows behind it, and shortcuts and popups behave as on a desktop). The actions: random keys,
// access keys sent unpaced (their delayed click lands wherever the program then is, inside a
// modal window's event loop too), clicks anywhere on the controls, typed bursts into the fields,
// clipboard texts to paste, close requests and short pauses.
//
// The driver runs from a timer, so it goes on inside any modal event loop the program opens. When
// its actions are spent it closes every modal window left open; a modal that cannot be closed, a
// step that never returns (a hang) or a failed state check stops the test with the last actions
// taken. A crash stops it by itself, and under AddressSanitizer so does any bad memory access.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Actions per storm run: fewer under AddressSanitizer, whose checks make every action slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int StormActionsPerRun = 700;
#else
inline constexpr int StormActionsPerRun = 1500;
#endif

class KeyAndClickStorm
{
public:
    struct Setup
    {
        std::uint32_t generatorNumber = 1;
        int actions = 2000;
        // The window under test, made anew or shown again when the last action closed or hid it.
        std::function<QWidget*()> window;
        // Checks the program's state between actions; returns an empty text when all is in range.
        std::function<std::string()> check;
        // Longest time the whole storm may take before it counts as hung.
        int limitSeconds = 120;
    };

    explicit KeyAndClickStorm(Setup setup) : m_setup(std::move(setup)), m_random(m_setup.generatorNumber) {}

    // Runs the storm to its end; test failures are reported through GoogleTest.
    void run()
    {
        std::atomic<bool> finished{false};
        std::atomic<std::int64_t> lastStep{now()};
        m_lastStep = &lastStep;
        std::thread watchdog([&] {
            const std::int64_t started = now();
            while (!finished.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const std::int64_t t = now();
                if (t - lastStep.load() > 20000 || t - started > m_setup.limitSeconds * 1000LL) {
                    std::cerr << "Storm " << m_setup.generatorNumber << ": hung after " << m_done << " actions\n";
                    printTrail();
                    std::abort();
                }
            }
        });

        QEventLoop loop;
        m_loop = &loop;
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start(0);
        loop.exec();
        finished = true;
        watchdog.join();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window stayed open";
        const std::string last = m_setup.check();
        EXPECT_EQ(last, "") << "generator number " << m_setup.generatorNumber;
        EXPECT_EQ(m_done, m_setup.actions);
    }

    int actionsDone() const { return m_done; }

private:
    static std::int64_t now()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }

    void note(const std::string& action)
    {
        m_trail.push_back(std::to_string(m_done) + ": " + action);
        if (m_trail.size() > 40)
            m_trail.pop_front();
    }

    void printTrail() const
    {
        std::cerr << "Storm with generator number " << m_setup.generatorNumber << ", last actions:\n";
        for (const std::string& line : m_trail)
            std::cerr << "  " << line << '\n';
    }

    // The window that real input reaches now: an open popup, else the topmost modal window,
    // else the window under test.
    QWidget* target()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        QWidget* window = m_setup.window();
        if (window != nullptr && !window->isVisible())
            window->show();
        if (window != nullptr && !window->isActiveWindow()) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
        return window;
    }

    // A key or a click in two halves: the press may close the window, even delete it (a popup
    // that closes, a screen that leaves), and then its release goes nowhere.
    static void keyClick(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointer<QWindow> alive(window);
        QTest::keyPress(window, key, modifiers);
        if (!alive.isNull())
            QTest::keyRelease(alive.data(), key, modifiers);
    }

    static void keyClick(QWindow* window, char character)
    {
        const QPointer<QWindow> alive(window);
        QTest::keyPress(window, character);
        if (!alive.isNull())
            QTest::keyRelease(alive.data(), character);
    }

    static void mouseClick(QWindow* window, Qt::MouseButton button, QPoint at)
    {
        const QPointer<QWindow> alive(window);
        QTest::mousePress(window, button, {}, at);
        if (!alive.isNull())
            QTest::mouseRelease(alive.data(), button, {}, at);
    }

    static QWindow* handleOf(QWidget* widget)
    {
        QWidget* window = widget->window();
        QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
        if (handle != nullptr && !QGuiApplication::allWindows().contains(handle)) {
            std::cerr << "stale window handle of " << window->metaObject()->className() << " "
                      << window->objectName().toStdString() << "\n";
            return nullptr;
        }
        return handle;
    }

    std::vector<QWidget*> controlsOf(QWidget* window)
    {
        std::vector<QWidget*> controls;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->window() != window)
                continue;
            if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child) ||
                qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractItemView*>(child) ||
                qobject_cast<QPlainTextEdit*>(child) || chance(3))
                controls.push_back(child);
        }
        return controls;
    }

    void step()
    {
        // An action goes on inside a modal window's event loop that it opened, never inside the
        // events that the test functions process while an action is half sent.
        const int level = QThread::currentThread()->loopLevel();
        if (!m_levels.empty() && level <= m_levels.back()) {
            m_timer.start(1);
            return;
        }
        // Only a step that acts counts as progress: waiting for ever on an action under way is a hang.
        if (m_lastStep != nullptr)
            *m_lastStep = now();
        if (m_done >= m_setup.actions) {
            // Whatever the last actions asked for (an access key's delayed click that may open a
            // modal window) comes due while the driver still runs and can close what it opens.
            if (!m_settling.isValid())
                m_settling.start();
            closeModals();
            return;
        }
        // The next action is due soon: mostly at once, sometimes after a pause, so an access key's
        // delayed click lands at many different points.
        m_timer.start(chance(94) ? 0 : 1 + pick(30));
        ++m_done;
        QWidget* window = target();
        if (window == nullptr)
            return;
        m_levels.push_back(level);
        act(window);
        m_levels.pop_back();
    }

    void act(QWidget* window)
    {
        const int kind = pick(100);
        if (kind < 30)
            randomKey(window);
        else if (kind < 45)
            accessKey(window);
        else if (kind < 75)
            click(window);
        else if (kind < 92)
            typedBurst(window);
        else if (kind < 97)
            clipboardText();
        else
            closeRequest(window);
        if (m_done % 16 == 0) {
            const std::string problem = m_setup.check();
            if (!problem.empty()) {
                printTrail();
                ADD_FAILURE() << "generator number " << m_setup.generatorNumber << " after " << m_done
                              << " actions: " << problem;
                m_done = m_setup.actions;
            }
        }
    }

    void randomKey(QWidget* window)
    {
        struct Key
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        static const Key keys[] = {
            {Qt::Key_0, {}, "0"},
            {Qt::Key_5, {}, "5"},
            {Qt::Key_9, {}, "9"},
            {Qt::Key_Period, {}, "."},
            {Qt::Key_Comma, {}, ","},
            {Qt::Key_A, {}, "a"},
            {Qt::Key_Space, {}, "Space"},
            {Qt::Key_Minus, {}, "-"},
            {Qt::Key_Backspace, {}, "Backspace"},
            {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
            {Qt::Key_Delete, {}, "Delete"},
            {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Delete"},
            {Qt::Key_Return, {}, "Enter"},
            {Qt::Key_Enter, {}, "keypad Enter"},
            {Qt::Key_Tab, {}, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Escape, {}, "Escape"},
            {Qt::Key_Up, {}, "Up"},
            {Qt::Key_Down, {}, "Down"},
            {Qt::Key_Down, Qt::AltModifier, "Alt+Down"},
            {Qt::Key_Left, {}, "Left"},
            {Qt::Key_Right, {}, "Right"},
            {Qt::Key_Home, {}, "Home"},
            {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
            {Qt::Key_PageDown, {}, "PageDown"},
            {Qt::Key_F4, {}, "F4"},
            {Qt::Key_F1, {}, "F1"},
            {Qt::Key_Space, {}, "Space"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
            {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
            {Qt::Key_F4, Qt::AltModifier, "Alt+F4"},
        };
        const Key& key = keys[pick(static_cast<int>(std::size(keys)))];
        QWindow* handle = handleOf(window);
        if (handle == nullptr)
            return;
        note(std::string("key ") + key.name + " to " + window->objectName().toStdString());
        if (key.key == Qt::Key_F4 && key.modifiers == Qt::AltModifier) {
            // The window manager's close request.
            closeRequest(window);
            return;
        }
        keyClick(handle, key.key, key.modifiers);
    }

    // Alt and a letter: mostly the access key of a control on the window, sometimes any letter.
    void accessKey(QWidget* window)
    {
        std::vector<QChar> letters;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QString text = button->text();
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            if (at >= 0 && at + 1 < text.size() && button->isVisible())
                letters.push_back(text.at(at + 1).toUpper());
        }
        QChar letter = QChar(QLatin1Char(static_cast<char>('A' + pick(26))));
        if (!letters.empty() && chance(85))
            letter = letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        QWindow* handle = handleOf(window);
        if (handle == nullptr)
            return;
        note(std::string("Alt+") + letter.toLatin1() + " to " + window->objectName().toStdString());
        // Sent to the window's focus widget, from where the shortcut map finds the access key.
        QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
        QTest::keyClick(focus, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
    }

    void click(QWidget* window)
    {
        const std::vector<QWidget*> controls = controlsOf(window);
        QWidget* control =
            controls.empty() ? window : controls[static_cast<std::size_t>(pick(static_cast<int>(controls.size())))];
        if (auto* view = qobject_cast<QAbstractItemView*>(control))
            control = view->viewport();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
            control = edit->viewport();
        const QPoint inside(pick(std::max(1, control->width())), pick(std::max(1, control->height())));
        QWindow* handle = handleOf(control);
        if (handle == nullptr)
            return;
        const QPoint at = control->mapTo(control->window(), inside);
        const int which = pick(20);
        const Qt::MouseButton button = which == 0 ? Qt::MiddleButton : which == 1 ? Qt::RightButton : Qt::LeftButton;
        note("click " + std::to_string(button) + " on " + control->metaObject()->className() + " " +
             control->objectName().toStdString());
        const QPointer<QWindow> alive(handle);
        mouseClick(handle, button, at);
        // Now and then a second click at once, which may find the window gone.
        if (chance(8) && !alive.isNull())
            mouseClick(alive.data(), button, at);
    }

    // A click into a text field, then a few characters typed at once.
    void typedBurst(QWidget* window)
    {
        std::vector<QWidget*> fields;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            auto* list = qobject_cast<QComboBox*>(child);
            if (child->isVisible() && child->window() == window &&
                ((qobject_cast<QLineEdit*>(child) && child->parentWidget() == window) || (list && list->isEditable())))
                fields.push_back(child);
        }
        QWindow* handle = handleOf(window);
        if (fields.empty() || handle == nullptr)
            return;
        QWidget* field = fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))];
        static const char characters[] = "0123456789012345678901234567890123456789...,,$% a-";
        std::string typed;
        const int count = 1 + pick(9);
        for (int i = 0; i < count; ++i)
            typed += characters[pick(static_cast<int>(sizeof characters) - 1)];
        note("type \"" + typed + "\" into " + field->objectName().toStdString());
        // Any event sent may run a delayed click that closes and deletes the window.
        const QPointer<QWidget> alive(window);
        mouseClick(handle, Qt::LeftButton, field->mapTo(window, QPoint(field->width() / 2, field->height() / 2)));
        for (const char c : typed) {
            // The click may have opened something modal (a message box) or closed the window.
            if (alive.isNull() || !alive->isVisible())
                return;
            if (QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget() != alive)
                return;
            QWindow* now = handleOf(alive);
            if (now == nullptr)
                return;
            keyClick(now, c);
        }
    }

    void clipboardText()
    {
        static const char* const texts[] = {"1.86",
                                            "$250,000.00",
                                            "30 years",
                                            "7.5%",
                                            "abc\"'",
                                            "",
                                            "12345678901234567890",
                                            "0",
                                            "45",
                                            "99999999999999999999999999999999.5",
                                            " 6 ",
                                            "-5"};
        const char* text = texts[pick(static_cast<int>(std::size(texts)))];
        note(std::string("clipboard \"") + text + "\"");
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
    }

    // The window manager's close request (Alt+F4, the title bar's close button).
    void closeRequest(QWidget* window)
    {
        QWindow* handle = handleOf(window);
        if (handle == nullptr)
            return;
        note("close request to " + window->objectName().toStdString());
        // Real close requests never reach a window that a modal window blocks.
        if (QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget() != window)
            return;
        handle->close();
    }

    // After the last action: every modal window still open is closed as a user would, by its
    // Cancel button or its close request; one that stays open is a stuck modal.
    void closeModals()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (modal == nullptr) {
            if (m_settling.elapsed() >= 300)
                m_loop->quit();
            else
                m_timer.start(10);
            return;
        }
        if (++m_closeAttempts > 50) {
            std::cerr << "Storm " << m_setup.generatorNumber << ": modal window " << modal->objectName().toStdString()
                      << " cannot be closed\n";
            printTrail();
            std::abort();
        }
        note("closing modal " + modal->objectName().toStdString());
        m_timer.start(10);
        // The window's own way out: Cancel, else OK, else its exit command; else a close request.
        QAbstractButton* way = nullptr;
        int rank = 0;
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            const QString text = button->text().remove(QLatin1Char('&')).trimmed();
            const int r = text == QLatin1String("Cancel")                                ? 3
                          : (text == QLatin1String("OK") || text == QLatin1String("Ok")) ? 2
                          : text.contains(QLatin1String("Exit"))                         ? 1
                                                                                         : 0;
            if (r > rank) {
                rank = r;
                way = button;
            }
        }
        if (way != nullptr && m_closeAttempts % 2 == 1)
            way->click();
        else
            modal->close();
    }

    Setup m_setup;
    std::mt19937 m_random;
    QTimer m_timer;
    QEventLoop* m_loop = nullptr;
    std::atomic<std::int64_t>* m_lastStep = nullptr;
    int m_done = 0;
    int m_closeAttempts = 0;
    QElapsedTimer m_settling;
    std::deque<std::string> m_trail;
    // The event-loop depth at which each action under way started.
    std::vector<int> m_levels;
};
