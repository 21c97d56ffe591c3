#pragma once

// The house window rules: no window of the program has a window menu, a minimize, a maximize or a
// close button, and no window manager offers those actions on it; every window is left through its
// own commands. Qt alone asks an X11 window manager only for fewer functions and leaves the
// decorations to the manager's default, so on X11 the hints are written here as well.

#include <Qt>
#include <QtGlobal>

#include <cstdint>

class QString;
class QWidget;

// The _MOTIF_WM_HINTS property as X11 window managers read it: five 32-bit words.
struct MotifWmHints
{
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::int32_t inputMode = 0;
    std::uint32_t status = 0;

    bool operator==(const MotifWmHints&) const = default;
};

namespace Motif {
inline constexpr std::uint32_t FlagFunctions = 1u << 0;
inline constexpr std::uint32_t FlagDecorations = 1u << 1;

inline constexpr std::uint32_t FunctionAll = 1u << 0;
inline constexpr std::uint32_t FunctionResize = 1u << 1;
inline constexpr std::uint32_t FunctionMove = 1u << 2;
inline constexpr std::uint32_t FunctionMinimize = 1u << 3;
inline constexpr std::uint32_t FunctionMaximize = 1u << 4;
inline constexpr std::uint32_t FunctionClose = 1u << 5;

inline constexpr std::uint32_t DecorationAll = 1u << 0;
inline constexpr std::uint32_t DecorationBorder = 1u << 1;
inline constexpr std::uint32_t DecorationResizeHandle = 1u << 2;
inline constexpr std::uint32_t DecorationTitle = 1u << 3;
inline constexpr std::uint32_t DecorationMenu = 1u << 4;
inline constexpr std::uint32_t DecorationMinimize = 1u << 5;
inline constexpr std::uint32_t DecorationMaximize = 1u << 6;
} // namespace Motif

// Whether the window manager may draw a title bar. Some managers (Openbox) draw their minimize and
// close buttons whatever functions a window allows; there the only way to have no buttons is to
// have no title bar, and the window keeps a plain border.
enum class TitleBar {
    Shown,
    Hidden
};

// The hints for a window with these Qt flags: moving always; resizing only for a window that is not
// of fixed size; minimizing, maximizing and closing only where the flags ask for those buttons; a
// border and (unless hidden) a title, a window menu only with the system-menu flag.
MotifWmHints WindowRuleHints(Qt::WindowFlags flags, bool fixedSize, TitleBar titleBar);

// The title-bar choice for the window manager of this name (its _NET_WM_NAME).
TitleBar TitleBarFor(const QString& windowManagerName);

// Whether a window with these flags is kept out of the task bar and the pager: tool windows and
// windows kept below the others (the backdrop).
bool SkipsTaskbar(Qt::WindowFlags flags);

// Gives a top-level window the house window rules: a title-only Qt window (a dialog stays a dialog)
// and, on X11, the Motif hints above and the task-bar state, written each time the window is shown.
// A window that a window manager minimized anyway comes back when the program is activated again
// (one of its windows takes the focus, or the backdrop is clicked, also while a modal window such as
// a message box runs). Alt+F4 delivered to the window
// closes it, which runs the window's own exit command.
void ApplyWindowRules(QWidget* window);

// Restores every shown window of the program that a window manager minimized and brings the one
// the user works in (an open modal dialog first) to the front.
void RestoreMinimizedWindows();
