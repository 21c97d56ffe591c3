#pragma once

// The five loan entry controls that both calculation screens carry in their left-hand column: the
// principal field, the rate, term, compounding and payment frequency lists, with their caption boxes.
// They filter keys, clear the owning screen's results on every edit, move the focus on Enter
// and store what was typed in the shared loan entries when a field is left.

#include "core/choices.h"

#include "core/currency.h"
#include "platform/twips.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QComboBox;
class FilteredLineEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class MessageBoxes;
struct SharedState;

// Which screen the fields sit on. The twins differ in the rate caption and in what choosing a
// term from the list does.
enum class EntryScreen {
    MortgageTables,
    MortgageComparisons
};

// Where one entry control and the caption box above it sit.
struct EntryControlPlace
{
    TwipsPlace caption;
    TwipsPlace control;
};

struct EntryFieldsLayout
{
    EntryControlPlace principal;
    EntryControlPlace rate;
    EntryControlPlace term;
    EntryControlPlace compound;
    EntryControlPlace frequency;
};

namespace EntryCaptions {
inline constexpr const char* Principal = " Principal amount of    mortgage.";
inline constexpr const char* RateTables = " Annual interest          rate %";
inline constexpr const char* RateComparisons = " Annual interest          rate(%)";
inline constexpr const char* Term = " Amortization period    in years.";
inline constexpr const char* Compound = " Interest compound     periods per year.";
inline constexpr const char* Frequency = " Frequency and type   of each payment.";
} // namespace EntryCaptions

class EntryFields : public QObject
{
    Q_OBJECT
public:
    enum class Field {
        Principal,
        Rate,
        Term
    };

    // Creates the controls as children of `screen`, placed by `layout`. The owning screen connects
    // edited() to its clearResults.
    EntryFields(QWidget* screen, SharedState& state, MessageBoxes& messages, EntryScreen which,
                const EntryFieldsLayout& layout);

    // Enter in the frequency list moves the focus here, to the screen's Calculate button.
    void setCalculateButton(QPushButton* button) { m_calculateButton = button; }

    // Starting texts, list items and the default loan in the shared loan entries.
    void initialise();

    // Re-reads a typed field when the input has changed: stores the number in the shared loan
    // entries and shows it again in its normalised form.
    void normaliseField(Field field);

    // Puts a value into a typed field as if the user had typed it and left the field: the owning
    // screen's results are cleared, the value is stored in the loan entries and shown normalised.
    void enterValue(Field field, Currency value);

    // Chooses the items of the compounding and frequency lists as a choice from the lists does:
    // the results are cleared.
    void chooseConventions(Compounding compounding, PaymentFrequency frequency);

    // True while a typed field shows a number too large to be stored; the next Calculate must
    // answer "Wrong entry, try again" instead of calculating.
    bool hasUnreadableEntry() const;

    // The choices of the two lists, which the calculations read (from the current item's data);
    // nullopt when no item is chosen.
    std::optional<Compounding> compounding() const;
    std::optional<PaymentFrequency> frequency() const;

    // Set once the owning screen's results were cleared because of an entry: the next field left
    // is read again. Cleared when a field is read, and by the screen when it calculates or
    // closes its help panel.
    bool inputChanged() const { return m_inputChanged; }
    void setInputChanged(bool changed) { m_inputChanged = changed; }

    // The first and the last entry control, for the owning screen's focus and tab order.
    QLineEdit* principalField() const { return m_principalField; }
    QComboBox* frequencyList() const { return m_frequencyList; }

signals:
    // An entry changed: every edit, list choice and list typing, and each value put in from outside.
    // The owning screen's results no longer hold.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool typedFieldKey(Field field, QKeyEvent* event);
    bool listKey(QComboBox* list, QKeyEvent* event);
    QWidget* fieldWidget(Field field) const;
    QLineEdit* fieldEdit(Field field) const;
    // The typing rule of a new entry, for typed keys and entered text alike: the first change
    // while the input has not changed clears the results and, for new characters, empties the field.
    void beforeFieldChange(Field field, bool replacesText);
    QString fieldText(Field field) const;
    void setFieldText(Field field, const QString& text);
    void moveFocusOnEnter(QObject* from);

    SharedState& m_state;
    MessageBoxes& m_messages;
    EntryScreen m_which;
    QPushButton* m_calculateButton = nullptr;
    std::array<bool, 3> m_unreadable{};
    bool m_inputChanged = false;
    // Pastes, drops and the editing keys of the three typed fields.
    std::array<FilteredLineEdit*, 3> m_inputs{};

    QLineEdit* m_principalField = nullptr;
    QComboBox* m_rateList = nullptr;
    QComboBox* m_termList = nullptr;
    QComboBox* m_compoundingList = nullptr;
    QComboBox* m_frequencyList = nullptr;

    QLabel* m_principalCaption = nullptr;
    QLabel* m_rateCaption = nullptr;
    QLabel* m_termCaption = nullptr;
    QLabel* m_compoundingCaption = nullptr;
    QLabel* m_frequencyCaption = nullptr;
};
