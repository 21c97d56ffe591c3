#pragma once

// What every form of the program is built from: controls placed in twips, the cyan caption boxes,
// the white value boxes and result cells, the yellow of what the user may type or choose; and the
// typing rule of the typed number fields (the key filters, Enter moving on, leaving a field).

#include "platform/filtered_line_edit.h"
#include "platform/twips.h"

#include <QString>

#include <initializer_list>

class QEvent;
class QKeyEvent;
class QLabel;
class QObject;
class QWidget;
class MessageBoxes;
class ValueBox;

// Places a control from a twips rectangle.
void PlaceControl(QWidget* control, const TwipsPlace& place);

// A cyan caption box with a single border, its text top-left and wrapped.
QLabel* MakeCaptionBox(QWidget* parent, const char* name, const QString& text, const TwipsPlace& place);

// A white value box with a single border and centred text, empty at first; `caption` is its
// accessible name (see ValueBox: read-only, selectable, never cut).
ValueBox* MakeValueBox(QWidget* parent, const char* name, const QString& caption, const TwipsPlace& place);

// Gives an entry control (field or list) the yellow of what the user may type or choose.
void MakeYellow(QWidget* control);

// The default column width of the calculation screens' grids, to which each column's widening
// is added: small enough that every column of the Mortgage Tables grid and of the Additional
// Payments grid fits beside the vertical scroll bar.
inline constexpr int ScreenGridDefaultColumnTwips = 570;

// Gives a grid the white cells of computed results.
void MakeWhiteCells(QWidget* grid);

// The key filter of the term and year fields: digits, backspace (8) and 127 pass; anything else
// beeps and gives 0, which discards the key.
int FilterWholeNumberKey(int code, MessageBoxes& messages);
// The key filter of the principal, rate and amount fields: as above, and the decimal point too.
int FilterDecimalKey(int code, MessageBoxes& messages);

// The character code a key press types, as the key filters see it (8 for backspace, 127 for
// Ctrl+Backspace, 13 for Enter), or -1 for a key that types no character (arrows, Delete, Tab,
// function keys, Alt combinations).
int TypedCharacterCode(const QKeyEvent* event);

// What a key press in a typed number field comes to: the field's editing keys (select all, copy,
// cut, paste, undo, redo) as its character rule allows, Enter, and otherwise the key filter of
// the field's kind, which beeps on a refused character.
enum class TypedKey {
    // An editing key, already carried out by the field.
    EditCommand,
    // A key that types no character: the field handles it as usual.
    NoCharacter,
    // The owner moves the focus on to its next entry.
    Enter,
    // Beeped; the key goes no further.
    Refused,
    // A character the field takes.
    Accepted
};

struct TypedKeyPress
{
    TypedKey kind = TypedKey::NoCharacter;
    // The character code (TypedCharacterCode) of Enter, Refused and Accepted.
    int code = -1;
};

TypedKeyPress ReadTypedKey(FilteredLineEdit& field, const QKeyEvent* event, TypedCharacters kind,
                           MessageBoxes& messages);

// Enter in a column of entries: the focus moves to the control after `from` in `order`; nothing
// happens after the last one or for a control not in it.
void FocusNextAfter(std::initializer_list<QWidget*> order, const QObject* from);

// True for a focus out that leaves a field, when its text is read: not the field's own list
// popping up, nor another window taking over.
bool LeavesField(const QEvent* event);
