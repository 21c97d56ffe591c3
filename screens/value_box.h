#pragma once

// A white result box: a computed text shown whole, readable by screen readers and copyable.
// - Its accessible name is the caption of the box above it and its accessible text is the value
//   it shows (without the blanks that right-align it), so a screen reader reads
//   "Principal+Interest payment: $908.70".
// - The text can be selected with the mouse or the keyboard and copied with Ctrl+C; it cannot be
//   edited. What is copied is the amount alone, never the blanks that right-align it; a double
//   click and Select All take the whole amount ("$908.70", not "908").
// - An amount is never cut: a text too wide for the box steps the font down, half a point at a
//   time, to no less than MinimumPointSize; a text still too wide then widens the box to the
//   left, its right edge staying put. Each new text starts again from the box's own font and place.

#include <QClipboard>
#include <QFont>
#include <QLabel>
#include <QRect>

class ValueBox : public QLabel
{
    Q_OBJECT
public:
    static constexpr double MinimumPointSize = 6.0;

    explicit ValueBox(const QString& caption, QWidget* parent = nullptr);

    // Shows `text` whole (see above). Hides QLabel::setText and QLabel::clear, which would skip
    // the fitting: the screens hold their boxes as ValueBox.
    void setText(const QString& text);
    void clear() { setText(QString()); }

    // The caption the box is named by.
    QString caption() const { return accessibleName(); }
    // The value as a screen reader gets it: the shown text without its aligning blanks.
    QString spokenValue() const { return text().trimmed(); }
    // True when the box's inside is wide enough for its whole text in the font it now uses.
    bool showsWholeText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Selects the shown value without its aligning blanks.
    void selectValue();
    // The selected text without the aligning blanks it may take in.
    QString selectedValue() const;
    void copySelection(QClipboard::Mode mode) const;

    int neededWidth(const QFont& font) const;

    bool m_placed = false;
    QRect m_placedGeometry;
    QFont m_placedFont;
};
