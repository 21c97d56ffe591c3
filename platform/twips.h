#pragma once

// Positions and sizes are written in twips (1440 to the inch); this is the one place that turns
// them into pixels, at the screen's logical DPI.

#include <QColor>
#include <QFont>
#include <QRect>

class QWidget;

int TwipsToPixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// Places and sizes a top-level window from twips and gives it the house window rules
// (platform/window_rules.h): a title bar with no window menu, no minimize, maximize or close
// button, fixed size.
void ApplyWindowRules(QWidget* window, const QString& caption, int left, int top, int width, int height);

// Places a child control from twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);

// A rectangle in twips, where a control sits in its parent.
struct TwipsPlace
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The colours of the windows: blue backgrounds, cyan captions, yellow entries, white results, grey.
namespace Colours {
inline const QColor Blue{0x00, 0x00, 0xFF};
inline const QColor Cyan{0x00, 0xFF, 0xFF};
inline const QColor Yellow{0xFF, 0xFF, 0x00};
inline const QColor White{0xFF, 0xFF, 0xFF};
inline const QColor Grey{0xC0, 0xC0, 0xC0};
} // namespace Colours

// Gives a widget a solid background colour.
void SetBackground(QWidget* widget, const QColor& colour);

// The stand-in for "MS Sans Serif": the desktop's sans-serif face at the given size.
QFont SansFont(double pointSize, bool bold);
