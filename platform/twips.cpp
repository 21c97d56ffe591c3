/*
 * Turns twips, 1440 to the inch, into screen pixels and uses them to place windows and controls;
 * it also sets solid backgrounds and picks the sans-serif face. Each value is converted on its own
 * and rounded to the nearest pixel at the primary screen's vertical logical DPI.
 */
#include "platform/twips.h"

#include "platform/window_rules.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {
double LogicalDpi()
{
    // With no screen, 96 DPI is used.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96.0;
}
} // namespace

int TwipsToPixels(int twips)
{
    // At 96 DPI, 1440 twips give 96 pixels and 15 twips give 1; 7 twips give 0.47 and round to 0.
    return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0));
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void ApplyWindowRules(QWidget* window, const QString& caption, int left, int top, int width, int height)
{
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Window);
    ApplyWindowRules(window);
    const QRect r = TwipsRect(left, top, width, height);
    window->move(r.topLeft());
    window->setFixedSize(r.size());
}

void PlaceTwips(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsRect(left, top, width, height));
}

void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    // Base is set too, so entry fields and lists, which paint from Base, take the colour as well
    // as plain widgets.
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont SansFont(double pointSize, bool bold)
{
    // Liberation Sans has Arial's metrics, the closest of the installed faces to the narrow
    // "MS Sans Serif" the twips layouts were drawn for; the wider default face cuts captions.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
