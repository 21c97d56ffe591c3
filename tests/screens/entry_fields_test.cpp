// The loan entry fields driven by keys, as a user types them, on a small host screen.

#include "screens/entry_fields.h"
#include "screens/form_controls.h"

#include "core/shared_state.h"
#include "platform/message_boxes.h"
#include "test_support/scripted_message_boxes.h"
#include "widget_lookup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One layout shared by every Host, so each test places the controls identically: five entries,
// each made of two groups of four numbers, passed to EntryFields unchanged.
const EntryFieldsLayout TestLayout{
    {{0, 780, 1905, 750}, {135, 1230, 1680, 300}},  {{0, 1530, 1905, 765}, {120, 1950, 1680, 315}},
    {{0, 2280, 1905, 780}, {135, 2730, 1680, 315}}, {{0, 3060, 1905, 780}, {135, 3510, 1680, 315}},
    {{0, 3840, 1905, 780}, {120, 4290, 1680, 315}},
};

// A screen that owns the fields: its clearResults, run on edited(), counts its calls and marks the
// input changed, as the calculation screens' own does.
struct Host
{
    // The state is filled before EntryFields is built because the fields show it at once: the "$"
    // appears in the shown principal and the stored default picks the compounding item. The edited
    // handler and the Calculate button are both set up before initialise(). inputChanged is then
    // reset so every test starts from an unchanged form. Showing and activating the window comes
    // last, since the key clicks and focus checks need an active window.
    explicit Host(EntryScreen which, int defaultCompound = 0)
    {
        state.CurrencySymbol = "$";
        // The stored number is mapped as it stands; the compounding test below shows 5 and -1
        // falling back to Monthly.
        state.defaultCompounding = StoredCompounding::fromStoredNumber(defaultCompound);
        window = std::make_unique<QWidget>();
        window->resize(700, 500);
        fields = new EntryFields(window.get(), state, messages, which, TestLayout);
        // Each edited() counts one clear and sets inputChanged, so tests can count first keys and
        // tell whether leaving a field will read it again.
        QObject::connect(fields, &EntryFields::edited, [this] {
            ++clears;
            fields->setInputChanged(true);
        });
        // The button has the window as its Qt parent, so it goes with the window; clicks are
        // counted so the Enter test can show that Enter never presses it.
        calculate = new QPushButton(QStringLiteral("&Calculate"), window.get());
        calculate->setObjectName(QStringLiteral("calculateButton"));
        calculate->setGeometry(400, 400, 100, 25);
        QObject::connect(calculate, &QPushButton::clicked, [this] { ++calculations; });
        // Handed to the fields as the last stop of the Enter focus order.
        fields->setCalculateButton(calculate);
        fields->initialise();
        fields->setInputChanged(false);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The controls, found by their object names.
    QLineEdit* principal() const { return FindControl<QLineEdit>(window.get(), "principalField"); }
    // Lists and captions are looked up by object name on each call; the twin test checks that both
    // screens use the same names.
    QComboBox* list(const char* name) const { return FindControl<QComboBox>(window.get(), name); }
    QLabel* caption(const char* name) const { return FindControl<QLabel>(window.get(), name); }

    // Maps a Field to its control: the principal is a line edit, while rate and term are editable
    // lists that are typed into like the principal.
    QWidget* field(EntryFields::Field f) const
    {
        switch (f) {
        case EntryFields::Field::Principal:
            return principal();
        case EntryFields::Field::Rate:
            return list("rateList");
        case EntryFields::Field::Term:
            return list("termList");
        }
        // Reached only for a value outside the three handled enumerators.
        return nullptr;
    }

    // Rate and Term come back from field() as lists, which is why the cast to QComboBox holds for
    // every value but Principal.
    QString text(EntryFields::Field f) const
    {
        if (f == EntryFields::Field::Principal)
            return principal()->text();
        return static_cast<QComboBox*>(field(f))->currentText();
    }

    // Mouse focus reason, as after a click; the ASSERT ends only this helper on failure, not the
    // calling test.
    void focus(QWidget* w)
    {
        w->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }

    // Leaves the focused field the way a user does: with Tab.
    void tabAway(QWidget* from) { QTest::keyClick(from, Qt::Key_Tab); }

    // The loan, additional payments, currency symbol and default compounding the fields read and
    // write; tests inspect it directly after leaving a field.
    SharedState state;
    // Records beeps and any questions asked, so tests count refusals without real dialogs.
    ScriptedMessageBoxes messages;
    std::unique_ptr<QWidget> window;
    EntryFields* fields = nullptr;
    QPushButton* calculate = nullptr;
    // Counts edited() emissions, one per first key or per list choice in the tests below.
    int clears = 0;
    int calculations = 0;
};

// Chooses item `index` from a list as a user does: a click on the list takes the focus and opens
// its drop-down, where the item is chosen.
void ChooseFromList(QComboBox* list, int index)
{
    // The list takes the focus first, so the choice is made while it is focused, as after a click.
    list->setFocus(Qt::MouseFocusReason);
    list->showPopup();
    QAbstractItemView* view = list->view();
    // Sets the view's current row, then Return picks it, closing the drop-down and making it the
    // list's current item.
    view->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Element 1 is the principal, 2 the rate and 3 the term. Later tests compute the element as
// static_cast<int>(field) + 1, so this numbering has to follow Field's Principal, Rate, Term
// order.
double Stored(const SharedState& state, int element)
{
    switch (element) {
    case 1:
        return state.loan.principal.toDouble();
    case 2:
        return state.loan.annualRate.toDouble();
    case 3:
        return state.loan.years.toDouble();
    }
    // Any other element reads as 0.0.
    return 0.0;
}

} // namespace

// Each filter returns the key code when it accepts a key and 0 when it refuses one, with one beep
// per refusal. For example, ',' is refused by both filters, giving 0, 0 and two beeps, while '.'
// is accepted only by the decimal filter, giving one beep.
TEST(KeyFilters, PassDigitsBackspaceAnd127AndThePointOnlyForDecimals)
{
    struct Case
    {
        int code;
        bool wholeNumberPasses;
        bool decimalPasses;
    };
    const Case cases[] = {
        {'0', true, true},   {'5', true, true},   {'9', true, true},   {8, true, true},
        {127, true, true},   {'.', false, true},  {',', false, false}, {'a', false, false},
        {' ', false, false}, {'-', false, false}, {'$', false, false}, {'%', false, false},
        {22, false, false},  {27, false, false},  {'/', false, false}, {':', false, false},
    };
    for (const Case& c : cases) {
        // A fresh recorder per code keeps the beep count to that code's two calls.
        ScriptedMessageBoxes messages;
        EXPECT_EQ(FilterWholeNumberKey(c.code, messages), c.wholeNumberPasses ? c.code : 0) << c.code;
        EXPECT_EQ(FilterDecimalKey(c.code, messages), c.decimalPasses ? c.code : 0) << c.code;
        // The expected count is one beep per refusing filter, so 0, 1 or 2.
        EXPECT_EQ(messages.beeps, (c.wholeNumberPasses ? 0 : 1) + (c.decimalPasses ? 0 : 1)) << c.code;
    }
}

// The current texts are padded normalised forms, unlike the plain list items: the rate shows
// "10.00%" while its items read "6 " to "10 ".
TEST(EntryFields, StartWithTheDefaultLoanAndTheListItems)
{
    Host host(EntryScreen::MortgageTables);
    EXPECT_EQ(host.principal()->text(), QStringLiteral("   $100,000.00"));
    EXPECT_EQ(host.list("rateList")->currentText(), QStringLiteral("         10.00%"));
    EXPECT_EQ(host.list("termList")->currentText(), QStringLiteral("            25"));
    EXPECT_EQ(host.list("compoundingList")->currentText(), QStringLiteral("      Monthly"));
    EXPECT_EQ(host.list("frequencyList")->currentText(), QStringLiteral("      Monthly"));
    EXPECT_EQ(Stored(host.state, 1), 100000.0);
    EXPECT_EQ(Stored(host.state, 2), 10.0);
    EXPECT_EQ(Stored(host.state, 3), 25.0);

    // Collects a list's item texts in row order.
    auto items = [](QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(host.list("rateList")), (QStringList{"6 ", "7 ", "8 ", "9 ", "10 "}));
    EXPECT_EQ(items(host.list("termList")), (QStringList{"25", "30", "40"}));
    EXPECT_EQ(items(host.list("compoundingList")),
              (QStringList{"      Monthly", "    Bimonthly", "    Quarterly", "   Semiannual", "       Annual"}));
    EXPECT_EQ(items(host.list("frequencyList")), (QStringList{"      Monthly", "  Semimonthly", "      2 Weeks",
                                                              "      1 Week", " Biweekly(Acc)", "   Weekly(Acc)"}));
}

// Indexes 0 to 4 pick the five items; 5 and -1 lie outside them, and both the shown item and
// compounding() fall back to Monthly, matching CompoundingAt(index).value_or(Monthly).
TEST(EntryFields, CompoundingListStartsOnTheStoredDefault)
{
    const struct
    {
        int index;
        const char* shown;
    } cases[] = {{0, "      Monthly"}, {1, "    Bimonthly"}, {2, "    Quarterly"}, {3, "   Semiannual"},
                 {4, "       Annual"}, {5, "      Monthly"}, {-1, "      Monthly"}};
    for (const auto& c : cases) {
        Host host(EntryScreen::MortgageTables, c.index);
        EXPECT_EQ(host.list("compoundingList")->currentText(), QString::fromLatin1(c.shown)) << c.index;
        EXPECT_EQ(host.fields->compounding(), CompoundingAt(c.index).value_or(Compounding::Monthly)) << c.index;
    }
}

// Each list item shows the core table's text and carries its value as item data; the fields hand
// the calculations the value of the chosen item.
TEST(EntryFields, ListsCarryTheirChoicesAsItemData)
{
    // Run on the comparisons screen to show the item data does not depend on the screen type.
    Host host(EntryScreen::MortgageComparisons);
    QComboBox* compounding = host.list("compoundingList");
    ASSERT_EQ(compounding->count(), 5);
    for (const Compounding value : AllCompoundings()) {
        // The row found by data equals the value's position, so the items are in the core table's
        // order and each carries its own position.
        const int row = compounding->findData(PositionOf(value));
        ASSERT_EQ(row, PositionOf(value));
        EXPECT_EQ(compounding->itemText(row).toStdString(), ShownText(value));
        compounding->setCurrentIndex(row);
        EXPECT_EQ(host.fields->compounding(), value);
    }
    QComboBox* frequency = host.list("frequencyList");
    ASSERT_EQ(frequency->count(), 6);
    for (const PaymentFrequency value : AllPaymentFrequencies()) {
        const int row = frequency->findData(PositionOf(value));
        ASSERT_EQ(row, PositionOf(value));
        EXPECT_EQ(frequency->itemText(row).toStdString(), ShownText(value));
        frequency->setCurrentIndex(row);
        EXPECT_EQ(host.fields->frequency(), value);
    }
    // No item chosen: no choice to calculate with.
    frequency->setCurrentIndex(-1);
    // With no current item, frequency() is an empty optional rather than a default value.
    EXPECT_FALSE(host.fields->frequency().has_value());
}

// Only the rate caption differs between the two screens: "rate %" against "rate(%)".
TEST(EntryFields, TwinsDifferInRateCaptionOnly)
{
    Host tables(EntryScreen::MortgageTables);
    Host comparisons(EntryScreen::MortgageComparisons);
    EXPECT_EQ(tables.caption("rateCaption")->text(), QStringLiteral(" Annual interest          rate %"));
    EXPECT_EQ(comparisons.caption("rateCaption")->text(), QStringLiteral(" Annual interest          rate(%)"));
    // Both name their controls alike, so the screens' tests find them the same way.
    for (const char* name :
         {"principalField", "rateList", "termList", "compoundingList", "frequencyList", "principalCaption",
          "rateCaption", "termCaption", "compoundingCaption", "frequencyCaption"}) {
        // Every name is looked up under both windows.
        EXPECT_NE(tables.window->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_NE(comparisons.window->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(tables.caption("principalCaption")->text(), QStringLiteral(" Principal amount of    mortgage."));
    EXPECT_EQ(tables.caption("termCaption")->text(), QStringLiteral(" Amortization period    in years."));
    EXPECT_EQ(tables.caption("compoundingCaption")->text(), QStringLiteral(" Interest compound     periods per year."));
    EXPECT_EQ(tables.caption("frequencyCaption")->text(), QStringLiteral(" Frequency and type   of each payment."));
    // A field is announced by the caption of its label.
    EXPECT_EQ(tables.principal()->accessibleName(), tables.caption("principalCaption")->text());
    // Each field's accessible name equals its caption's text.
    EXPECT_EQ(comparisons.list("rateList")->accessibleName(), comparisons.caption("rateCaption")->text());
    EXPECT_EQ(tables.list("frequencyList")->accessibleName(), tables.caption("frequencyCaption")->text());
}

// Typing into a normalised field, then leaving it with Tab.
TEST(EntryFields, TypedValueIsStoredAndShownNormalisedOnLeaving)
{
    using F = EntryFields::Field;
    // Each case gives the typed keys, whether a Backspace comes first (the only way to leave a
    // field empty), the value stored after Tab, the normalised text and the beeps. Traced from the
    // table: "1234567.891" stores the full fraction but shows "$1,234,567.89". "3.0" in the term
    // beeps once for the point and reads as 30. "%8" beeps for the "%" and stores 8. "7.5.1"
    // stores 7.5 without a beep.
    const struct
    {
        F field;
        const char* keys;
        bool firstKeyBackspace;
        double stored;
        const char* shown;
        int beeps;
    } cases[] = {
        {F::Principal, "250000", false, 250000.0, "     $250,000.00", 0},
        {F::Principal, "1234567.891", false, 1234567.891, "   $1,234,567.89", 0},
        {F::Principal, "", true, 0.0, "            $.00", 0},
        {F::Principal, "a", false, 0.0, "            $.00", 1},
        {F::Principal, "12a3", false, 123.0, "         $123.00", 1},
        {F::Rate, "7.5", false, 7.5, "            7.50%", 0},
        {F::Rate, "7.5.1", false, 7.5, "            7.50%", 0},
        {F::Rate, "", true, 0.0, "             .00%", 0},
        {F::Rate, "%8", false, 8.0, "            8.00%", 1},
        {F::Term, "30", false, 30.0, "              30", 0},
        {F::Term, "3.0", false, 30.0, "              30", 1},
        {F::Term, "", true, 0.0, "                ", 0},
    };
    // A fresh Host per case keeps beeps, clears and the stored loan separate.
    for (const auto& c : cases) {
        Host host(EntryScreen::MortgageTables);
        QWidget* w = host.field(c.field);
        host.focus(w);
        // As a first key, Backspace replaces the normalised text and so empties the field; the
        // empty field then stores 0 and shows "$.00", ".00%" or blanks.
        if (c.firstKeyBackspace)
            QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, QString::fromLatin1(c.keys));
        // Only the first key emits edited(), so one clear covers every key typed.
        EXPECT_TRUE(host.fields->inputChanged()) << c.keys;
        EXPECT_EQ(host.clears, 1) << c.keys;
        host.tabAway(w);
        const int element = c.field == F::Principal ? 1 : c.field == F::Rate ? 2 : 3;
        EXPECT_DOUBLE_EQ(Stored(host.state, element), c.stored) << c.keys;
        EXPECT_EQ(host.text(c.field), QString::fromLatin1(c.shown)) << c.keys;
        // Leaving reads the field back, stores it, normalises the text and resets inputChanged.
        EXPECT_FALSE(host.fields->inputChanged()) << c.keys;
        EXPECT_EQ(host.messages.beeps, c.beeps) << c.keys;
        EXPECT_FALSE(host.fields->hasUnreadableEntry());
    }
}

// A first key replaces the normalised text even when the key is refused: X beeps, the field is
// left empty, results are cleared once, and no question is asked.
TEST(EntryFields, RefusedFirstKeyLeavesTheFieldEmptyAndClearsResults)
{
    Host host(EntryScreen::MortgageTables);
    host.focus(host.principal());
    QTest::keyClick(host.principal(), Qt::Key_X);
    EXPECT_EQ(host.principal()->text(), QString());
    EXPECT_EQ(host.messages.beeps, 1);
    EXPECT_EQ(host.clears, 1);
    EXPECT_TRUE(host.fields->inputChanged());
    EXPECT_TRUE(host.messages.asked.empty());
}

// "35", then Backspace, then "0" gives "30" with a single clear, because only the first key of an
// edit clears.
TEST(EntryFields, LaterKeysEditWithoutClearingAgain)
{
    Host host(EntryScreen::MortgageTables);
    host.focus(host.list("termList"));
    QTest::keyClicks(host.list("termList"), "35");
    QTest::keyClick(host.list("termList"), Qt::Key_Backspace);
    QTest::keyClick(host.list("termList"), Qt::Key_0);
    EXPECT_EQ(host.list("termList")->currentText(), QStringLiteral("30"));
    EXPECT_EQ(host.clears, 1);
}

// Return moves the focus principal, rate, term, compounding, frequency, then Calculate, without
// clicking the button.
TEST(EntryFields, EnterMovesTheFocusInTheFixedOrderWithoutCalculating)
{
    Host host(EntryScreen::MortgageTables);
    host.focus(host.principal());
    QTest::keyClicks(host.principal(), "90000");
    const std::pair<QWidget*, QWidget*> steps[] = {{host.principal(), host.list("rateList")},
                                                   {host.list("rateList"), host.list("termList")},
                                                   {host.list("termList"), host.list("compoundingList")},
                                                   {host.list("compoundingList"), host.list("frequencyList")},
                                                   {host.list("frequencyList"), host.calculate}};
    for (const auto& [from, to] : steps) {
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(to->hasFocus()) << to->objectName().toStdString();
    }
    EXPECT_EQ(host.calculations, 0);
    // The principal was normalised on the way out; Enter added nothing to any field.
    EXPECT_EQ(Stored(host.state, 1), 90000.0);
    // Leaving the principal by Return normalised it just as Tab does.
    EXPECT_EQ(host.principal()->text(), QStringLiteral("      $90,000.00"));
    EXPECT_EQ(host.list("rateList")->currentText(), QStringLiteral("         10.00%"));
    // The typed text was not added as a list item on Return, so the rate list keeps its five
    // items.
    EXPECT_EQ(host.list("rateList")->count(), 5);
    EXPECT_EQ(host.messages.beeps, 0);
}

// A list choice sets inputChanged, so merely entering and leaving the untouched principal reads it
// back. The initial "   $100,000.00" parses to 100000 and is shown again in the wider normalised
// form "     $100,000.00".
TEST(EntryFields, UntouchedPrincipalReadsBackAsShownWhenLeftAfterAnotherChange)
{
    Host host(EntryScreen::MortgageTables);
    ChooseFromList(host.list("frequencyList"), 2);
    EXPECT_EQ(host.list("frequencyList")->currentText(), QStringLiteral("      2 Weeks"));
    EXPECT_EQ(host.clears, 1);
    EXPECT_TRUE(host.fields->inputChanged());
    host.focus(host.principal());
    host.tabAway(host.principal());
    EXPECT_EQ(Stored(host.state, 1), 100000.0);
    EXPECT_EQ(host.principal()->text(), QStringLiteral("     $100,000.00"));
}

// Delete at the end removes nothing but still counts as the first key: results are cleared and the
// shown text stays in place for editing rather than being replaced.
TEST(EntryFields, DeleteKeyClearsResultsAndTheShownTextIsEditedInPlace)
{
    Host host(EntryScreen::MortgageTables);
    QLineEdit* principal = host.principal();
    host.focus(principal);
    QTest::keyClick(principal, Qt::Key_End);
    QTest::keyClick(principal, Qt::Key_Delete); // nothing after the caret to delete
    EXPECT_EQ(host.clears, 1);
    EXPECT_TRUE(host.fields->inputChanged());
    EXPECT_EQ(principal->text(), QStringLiteral("   $100,000.00"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(principal, Qt::Key_Backspace);
    // Four Backspaces strip "0.00", leaving "$100,00", which reads back as 10000 once the symbol
    // and comma are dropped.
    EXPECT_EQ(principal->text(), QStringLiteral("   $100,00"));
    host.tabAway(principal);
    EXPECT_EQ(Stored(host.state, 1), 10000.0);
    EXPECT_EQ(principal->text(), QStringLiteral("      $10,000.00"));
}

// Compounding and frequency are not typed fields: in each of the two lists, S and Backspace beep
// and clear without changing the item, which gives 2 lists × 2 keys = 4 beeps and 4 clears.
TEST(EntryFields, KeysTypedIntoAListBeepAndClearResultsButChangeNothing)
{
    Host host(EntryScreen::MortgageTables);
    for (QComboBox* list : {host.list("compoundingList"), host.list("frequencyList")}) {
        const QString before = list->currentText();
        host.focus(list);
        QTest::keyClick(list, Qt::Key_S);
        QTest::keyClick(list, Qt::Key_Backspace);
        EXPECT_EQ(list->currentText(), before);
    }
    EXPECT_EQ(host.messages.beeps, 4);
    EXPECT_EQ(host.clears, 4);

    // The Delete key has no action of its own in a list.
    QTest::keyClick(host.list("frequencyList"), Qt::Key_Delete);
    EXPECT_EQ(host.messages.beeps, 4);
    EXPECT_EQ(host.clears, 4);
}

// A chosen rate shows the item text "6 " until the field is left; leaving reads it as 6 and
// normalises it to "6.00%".
TEST(EntryFields, ChosenRateIsShownAsListedUntilTheFieldIsLeft)
{
    Host host(EntryScreen::MortgageTables);
    ChooseFromList(host.list("rateList"), 0);
    EXPECT_EQ(host.list("rateList")->currentText(), QStringLiteral("6 "));
    EXPECT_EQ(host.clears, 1);
    host.focus(host.list("rateList"));
    host.tabAway(host.list("rateList"));

    EXPECT_EQ(Stored(host.state, 2), 6.0);
    EXPECT_EQ(host.list("rateList")->currentText(), QStringLiteral("            6.00%"));
}

// On the tables screen, choosing a term from the list resets the additional payments and the
// accepted count to zero; the comparisons screen keeps both.
TEST(EntryFields, ChoosingATermDiscardsAdditionalPaymentsOnlyOnMortgageTables)
{
    const struct
    {
        EntryScreen which;
        bool kept;
    } cases[] = {{EntryScreen::MortgageTables, false}, {EntryScreen::MortgageComparisons, true}};
    for (const auto& c : cases) {
        Host host(c.which);
        // The year 1 entry is set to 3, but only the year 2 entry of 5000 is checked afterwards.
        host.state.additionalPayments.byYear(1, 3) = Currency::fromWhole(3);
        host.state.additionalPayments.byYear(2, 3) = Currency::fromWhole(5000);
        host.state.additionalPayments.acceptedCount = 1;
        ChooseFromList(host.list("termList"), 1);
        EXPECT_EQ(host.list("termList")->currentText(), QStringLiteral("30"));
        EXPECT_EQ(host.clears, 1);
        EXPECT_EQ(host.state.additionalPayments.byYear(2, 3).toDouble(), c.kept ? 5000.0 : 0.0);
        EXPECT_EQ(host.state.additionalPayments.acceptedCount, c.kept ? 1 : 0);
    }
}

// Typing the term, unlike choosing it from the list, leaves the additional payments and their
// accepted count as they were, even on the tables screen.
TEST(EntryFields, TypingATermKeepsAdditionalPayments)
{
    Host host(EntryScreen::MortgageTables);
    host.state.additionalPayments.byYear(2, 3) = Currency::fromWhole(5000);
    host.state.additionalPayments.acceptedCount = 1;
    host.focus(host.list("termList"));
    QTest::keyClicks(host.list("termList"), "30");
    host.tabAway(host.list("termList"));
    EXPECT_EQ(Stored(host.state, 3), 30.0);
    EXPECT_EQ(host.state.additionalPayments.byYear(2, 3).toDouble(), 5000.0);
    EXPECT_EQ(host.state.additionalPayments.acceptedCount, 1);
}

TEST(EntryFields, LeavingWithoutAChangeRereadsNothing)
{
    Host host(EntryScreen::MortgageTables);
    // A value the field does not show, so a read-back on leaving would overwrite it with 100000.
    host.state.loan.principal = Currency::fromWhole(5); // would be overwritten by a re-read
    host.focus(host.principal());
    host.tabAway(host.principal());
    EXPECT_EQ(Stored(host.state, 1), 5.0);
    EXPECT_EQ(host.principal()->text(), QStringLiteral("   $100,000.00"));
}

// Forty 9s cannot be stored. The text stays exactly as typed, hasUnreadableEntry() turns true, the
// stored principal stays 100000 and inputChanged is still reset. The next typed keys replace that
// text as a first key does, and the entry becomes readable again.
TEST(EntryFields, NumberTooLargeToStoreStaysOnShowUntilReplaced)
{
    Host host(EntryScreen::MortgageTables);
    QLineEdit* principal = host.principal();
    const QString digits(40, QLatin1Char('9'));
    host.focus(principal);
    QTest::keyClicks(principal, digits);
    host.tabAway(principal);
    EXPECT_EQ(principal->text(), digits);
    EXPECT_TRUE(host.fields->hasUnreadableEntry());
    EXPECT_EQ(Stored(host.state, 1), 100000.0);
    EXPECT_FALSE(host.fields->inputChanged());

    host.focus(principal);
    QTest::keyClicks(principal, "120000");
    host.tabAway(principal);
    EXPECT_FALSE(host.fields->hasUnreadableEntry());
    EXPECT_EQ(Stored(host.state, 1), 120000.0);
}

// With an empty currency symbol the principal is shown without one. After a later list choice, the
// shown "1,500,000.00" still reads back as 1500000.
TEST(EntryFields, NoCurrencySymbolStillReadsTheShownPrincipalBack)
{
    Host host(EntryScreen::MortgageTables);
    host.state.CurrencySymbol.clear();
    host.focus(host.principal());
    QTest::keyClicks(host.principal(), "1500000");
    host.tabAway(host.principal());
    EXPECT_EQ(host.principal()->text(), QStringLiteral("    1,500,000.00"));
    ChooseFromList(host.list("compoundingList"), 3);
    host.focus(host.principal());
    host.tabAway(host.principal());
    EXPECT_EQ(Stored(host.state, 1), 1500000.0);
}

namespace {

// The ways text enters a typed field besides a typed key.
enum class Entry {
    CtrlV,
    ShiftInsert,
    Drop,
    InputMethod
};

// Labels failure messages by entry path.
const char* EntryName(Entry entry)
{
    switch (entry) {
    case Entry::CtrlV:
        return "Ctrl+V";
    case Entry::ShiftInsert:
        return "Shift+Insert";
    case Entry::Drop:
        return "drop";
    case Entry::InputMethod:
        return "input method";
    }
    return "";
}

// An input method commits `text` to the focused control, as the platform delivers it (to an
// editable list itself, not to its line edit).
void CommitInputMethodText(const QString& text)
{
    // Sent to the focus widget, so the field has to be focused first; for an editable list the
    // list itself receives the event.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

QLineEdit* EditOf(QWidget* field)
{
    // Only typed fields are passed here, so a list always has a line edit.
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

// Clipboard entries set the clipboard, then send the key to the field. A drop goes to the line
// edit as enter, move and drop events, in the order a real drag delivers them.
void Enter(Entry entry, QWidget* field, const QString& text)
{
    switch (entry) {
    case Entry::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Entry::Drop: {
        QLineEdit* edit = EditOf(field);
        QMimeData data;
        data.setText(text);
        // A drag comes in over the field, then drops.
        const QPoint at = edit->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Entry::InputMethod:
        CommitInputMethodText(text);
        break;
    }
}

} // namespace

// Pasted, dropped and input-method text follows the typing rule: refused characters are left out with a beep,
// the term takes whole years only, a normalised field is replaced as by a first typed key, the
// results are cleared, and leaving the field stores what it shows.
TEST(EntryFields, PastedDroppedAndInputMethodTextFollowsTheTypingRule)
{
    // Each case gives the text entered, the field's text right after entry, the value stored after
    // Tab, the normalised text and the beeps.
    struct Case
    {
        EntryFields::Field field;
        const char* entered;
        const char* shown;
        double stored;
        const char* normalised;
        int beeps;
    };
    // One beep covers all refused characters of one entry: "$250,000.00" gives "250000.00" with
    // one beep. In the term a point ends the number, so "1.86" gives 1 rather than 186. " 6\""
    // loses the blank and the quote, giving "6".
    const Case cases[] = {
        {EntryFields::Field::Principal, "$250,000.00", "250000.00", 250000.0, "     $250,000.00", 1},
        {EntryFields::Field::Principal, "90000", "90000", 90000.0, "      $90,000.00", 0},
        {EntryFields::Field::Principal, "abc", "", 0.0, "            $.00", 1},
        {EntryFields::Field::Rate, "7.5%", "7.5", 7.5, "            7.50%", 1},
        {EntryFields::Field::Rate, " 6\"", "6", 6.0, "            6.00%", 1},
        {EntryFields::Field::Term, "1.86", "1", 1.0, "               1", 1},
        {EntryFields::Field::Term, "30 years", "30", 30.0, "              30", 1},
        {EntryFields::Field::Term, "35", "35", 35.0, "              35", 0},
    };
    // Every entry path is run with every case, each on a fresh Host.
    for (const Entry entry : {Entry::CtrlV, Entry::ShiftInsert, Entry::Drop, Entry::InputMethod}) {
        for (const Case& c : cases) {
            Host host(EntryScreen::MortgageTables);
            const std::string label = std::string(EntryName(entry)) + " of " + c.entered;
            QWidget* field = host.field(c.field);
            host.focus(field);
            Enter(entry, field, QString::fromLatin1(c.entered));
            EXPECT_EQ(host.text(c.field), QString::fromLatin1(c.shown)) << label;
            // An entry into a normalised field replaces its text and clears results exactly once.
            EXPECT_EQ(host.clears, 1) << label;
            EXPECT_TRUE(host.fields->inputChanged()) << label;
            EXPECT_EQ(host.messages.beeps, c.beeps) << label;
            host.tabAway(field);
            const int element = static_cast<int>(c.field) + 1;
            EXPECT_DOUBLE_EQ(Stored(host.state, element), c.stored) << label;
            EXPECT_EQ(host.text(c.field), QString::fromLatin1(c.normalised)) << label;
        }
    }
}

// A paste into a field being edited goes in at the caret, like typing, without clearing again.
TEST(EntryFields, PasteIntoAnEntryGoesInAtTheCaret)
{
    // The caret sits between "1" and "5"; pasting "0,00" drops the comma with one beep and inserts
    // "000", giving "10005". The paste is not a first key, so no second clear.
    Host host(EntryScreen::MortgageTables);
    QLineEdit* principal = host.principal();
    host.focus(principal);
    QTest::keyClicks(principal, "15");
    QTest::keyClick(principal, Qt::Key_Left);
    Enter(Entry::CtrlV, principal, QStringLiteral("0,00"));
    EXPECT_EQ(principal->text(), QStringLiteral("10005"));
    EXPECT_EQ(host.clears, 1);
    EXPECT_EQ(host.messages.beeps, 1);
}

// Found from outside: ".86" committed by an input method after a typed 1 went into the term field
// whole, so 1.86 years were stored while the field showed 2. The point is refused as a typed one
// is, in every typed field of its kind, and a fraction still reaches a decimal field.
TEST(EntryFields, InputMethodTextIntoAnEntryFollowsTheKeyRule)
{
    // Each case types a key first, so the committed text lands in a field already being edited.
    struct Case
    {
        EntryFields::Field field;
        const char* typed;
        const char* committed;
        const char* shown;
        double stored;
        int beeps;
    };
    // Committed ".86" after a typed 1 in the term is refused from the point on, so the field shows
    // and stores 1; ".25%" into the rate keeps the fraction and beeps once for the "%".
    const Case cases[] = {
        {EntryFields::Field::Term, "1", ".86", "1", 1.0, 1},
        {EntryFields::Field::Term, "1", "5", "15", 15.0, 0},
        {EntryFields::Field::Rate, "7", ".25%", "7.25", 7.25, 1},
        {EntryFields::Field::Principal, "9", "0,5", "905", 905.0, 1},
    };
    for (const Case& c : cases) {
        Host host(EntryScreen::MortgageTables);
        const std::string label = std::string(c.typed) + " then " + c.committed;
        QWidget* field = host.field(c.field);
        host.focus(field);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        CommitInputMethodText(QString::fromLatin1(c.committed));
        EXPECT_EQ(host.text(c.field), QString::fromLatin1(c.shown)) << label;
        EXPECT_EQ(host.clears, 1) << label;
        EXPECT_EQ(host.messages.beeps, c.beeps) << label;
        host.tabAway(field);
        EXPECT_DOUBLE_EQ(Stored(host.state, static_cast<int>(c.field) + 1), c.stored) << label;
    }

    // Text still being composed is not the field's text; only what is committed is filtered.
    Host host(EntryScreen::MortgageTables);
    QWidget* term = host.field(EntryFields::Field::Term);
    host.focus(term);
    QTest::keyClicks(term, "3");
    // A preedit string with no attributes; it is not committed, so the field stays "3" and nothing
    // beeps.
    QInputMethodEvent composing(QStringLiteral(".5"), {});
    QApplication::sendEvent(QApplication::focusWidget(), &composing);
    EXPECT_EQ(host.text(EntryFields::Field::Term), QStringLiteral("3"));
    EXPECT_EQ(host.messages.beeps, 0);
}

// Select all, copy, cut, paste and undo work in every typed field without a beep; copy takes the
// shown text; cut and undo are edits, so leaving the field reads it again.
TEST(EntryFields, EditingKeysWorkInEveryTypedField)
{
    // Each case gives a typed field's initial shown text and the value it must read back as after
    // the paste.
    struct Case
    {
        EntryFields::Field field;
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        {EntryFields::Field::Principal, "   $100,000.00", 100000.0},
        {EntryFields::Field::Rate, "         10.00%", 10.0},
        {EntryFields::Field::Term, "            25", 25.0},
    };
    for (const Case& c : cases) {
        Host host(EntryScreen::MortgageTables);
        QWidget* field = host.field(c.field);
        const QString shown = QString::fromLatin1(c.shown);
        const std::string label = c.shown;
        host.focus(field);
        // Emptied first, so the later check proves the copy came from the field.
        QGuiApplication::clipboard()->clear();
        // Copy and select all leave the text unedited: no clear, and inputChanged stays false.
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), shown) << label;
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(EditOf(field)->selectedText(), shown) << label;
        EXPECT_EQ(host.clears, 0) << label;
        EXPECT_FALSE(host.fields->inputChanged()) << label;

        // Cut empties the field, puts the full padded text on the clipboard, and counts as the
        // first edit.
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(host.text(c.field), QString()) << label;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), shown) << label;
        EXPECT_EQ(host.clears, 1) << label;
        EXPECT_TRUE(host.fields->inputChanged()) << label;

        // Undo restores the shown text without a beep.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(host.text(c.field), shown) << label;
        EXPECT_EQ(host.messages.beeps, 0) << label;
        // The copied text pasted back over everything: its blanks, symbol, separators and "%" are
        // refused (one beep), the number stays.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(host.messages.beeps, 1) << label;
        host.tabAway(field);
        EXPECT_DOUBLE_EQ(Stored(host.state, static_cast<int>(c.field) + 1), c.stored) << label;
        // The undo and the paste came after the first edit, so the count is still 1.
        EXPECT_EQ(host.clears, 1) << label;
    }
}
