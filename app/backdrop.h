#pragma once

// The backdrop: a plain blue window without a title bar behind the menu and the full-size screens,
// shown once at start-up and kept until the program ends. It holds no controls and is not in the
// task bar.

#include <QWidget>

class Backdrop : public QWidget
{
    Q_OBJECT

public:
    explicit Backdrop(QWidget* parent = nullptr);

protected:
    // The backdrop has no command of its own: a close request leaves it where it is.
    void closeEvent(QCloseEvent* event) override;
};
