/*
 * Builds each command button the same way: the caption with its '&' access key, an object name, an
 * accessible name without the '&', a bold sans face, and never a default button. The second
 * overload builds one the same way and then places it in twips.
 */
#include "platform/command_button.h"

#include <QPushButton>

QPushButton* MakeCommandButton(QWidget* parent, const char* name, const QString& caption, double points)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Every '&' is removed, so "&Calculate" is announced as "Calculate".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    button->setFont(SansFont(points, true));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QPushButton* MakeCommandButton(QWidget* parent, const char* name, const QString& caption, const TwipsPlace& place,
                               double points)
{
    QPushButton* button = MakeCommandButton(parent, name, caption, points);
    PlaceTwips(button, place.left, place.top, place.width, place.height);
    return button;
}
