#pragma once

// The one way a command button is made: its caption with the access key marked by '&', the object
// name checks from outside find it by, the caption without the '&' as its name for assistive
// technology, a bold sans-serif face, and no auto-default: Enter presses a button only when it has
// the focus (platform/enter_clicks_button.h), never from a field.

#include "platform/twips.h"

#include <QString>

class QPushButton;
class QWidget;

// The size of the command bar's buttons.
inline constexpr double CommandButtonPoints = 9.75;

// Placed later by its owner.
QPushButton* MakeCommandButton(QWidget* parent, const char* name, const QString& caption,
                               double points = CommandButtonPoints);
// Placed at `place`.
QPushButton* MakeCommandButton(QWidget* parent, const char* name, const QString& caption, const TwipsPlace& place,
                               double points = CommandButtonPoints);
