// The calculation screens as a desktop user and a screen-reader user meet them: Enter on a focused
// command button clicks it, every control is named for assistive technology and the result boxes
// read out their values, and no amount is ever cut or elided on screen.

#include "screens/additional_payments_dialog.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_tables_screen.h"

#include "core/shared_state.h"
#include "platform/grid.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "screens/value_box.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"
#include "widget_lookup.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Converts to std::string so that Qt texts can go into gtest messages and traces.
std::string S(const QString& text)
{
    return text.toStdString();
}

// One program state, message adapter and printer for every screen a test opens.
class DesktopRulesTest : public ::testing::Test
{
protected:
    // Same state setup as the comparisons tests, so the default loan again yields $908.70.
    DesktopRulesTest()
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
    }

    // window tracks only the last window opened. It is null if that window was already deleted,
    // and deleting null does nothing.
    ~DesktopRulesTest() override { delete window.data(); }

    // Delete-on-close is turned off, so Exit or a close only hides the screen. The test, or this
    // destructor, then deletes it through window.
    template <typename Screen>
    Screen& open()
    {
        auto* screen = new Screen(services);
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        window = screen;
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return *screen;
    }

    // The Entry Form is given a 25-year term before it is built, and it takes the state and
    // message boxes directly rather than the Services bundle.
    AdditionalPaymentsDialog& openEntryForm()
    {
        state.loan.years = Currency::fromWhole(25);
        auto* form = new AdditionalPaymentsDialog(state, messages);
        window = form;
        form->show();
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return *form;
    }

    // Closes whatever modal window a command opens, once it is up.
    static void closeModalWhenShown()
    {
        QTimer::singleShot(0, [] {
            if (auto* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    Services services{state, messages, printer, launcher};
    QPointer<QWidget> window;
};

// ---------------------------------------------------------------------------------------------
// Enter on a focused command button

enum class Where {
    MortgageTables,
    Comparisons,
    EntryForm
};

struct EnterCase
{
    Where where;
    const char* button;
};

// Lists every command button of both calculation screens and both Entry Form buttons, 14 in all.
const EnterCase EnterCases[] = {
    {Where::MortgageTables, "calculateButton"},
    {Where::MortgageTables, "helpButton"},
    {Where::MortgageTables, "chartsButton"},
    {Where::MortgageTables, "printButton"},
    {Where::MortgageTables, "exitButton"},
    {Where::MortgageTables, "additionalPaymentsButton"},
    {Where::Comparisons, "calculateButton"},
    {Where::Comparisons, "helpButton"},
    {Where::Comparisons, "chartsButton"},
    {Where::Comparisons, "printButton"},
    {Where::Comparisons, "exitButton"},
    {Where::Comparisons, "additionalPaymentsButton"},
    {Where::EntryForm, "okButton"},
    {Where::EntryForm, "cancelButton"},
};

// Each button is tried with each of the three keys on a freshly opened window, 42 windows in all.
// Not being default or auto-default means Enter is not caught by a default button elsewhere. The
// spy proves exactly one click per key.
TEST_F(DesktopRulesTest, EnterKeypadEnterAndSpaceClickEveryFocusedCommand)
{
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    // Keypad Enter is sent with KeypadModifier, as a real keypad key arrives.
    const Key keys[] = {{Qt::Key_Return, Qt::NoModifier, "Enter"},
                        {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
                        {Qt::Key_Space, Qt::NoModifier, "Space"}};
    for (const EnterCase& c : EnterCases) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(c.button) + " on screen " + std::to_string(static_cast<int>(c.where)) + " by " +
                         key.name);
            QWidget* screen = nullptr;
            switch (c.where) {
            case Where::MortgageTables:
                screen = &open<MortgageTablesScreen>();
                break;
            case Where::Comparisons:
                screen = &open<ComparisonsScreen>();
                break;
            case Where::EntryForm:
                screen = &openEntryForm();
                break;
            }
            QPushButton* button = FindControl<QPushButton>(screen, c.button);
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
            QSignalSpy clicked(button, &QPushButton::clicked);
            button->setFocus(Qt::TabFocusReason);
            // This button opens the modal Entry Form, which must be closed for keyClick to return.
            if (std::string(c.button) == "additionalPaymentsButton")
                closeModalWhenShown();
            QTest::keyClick(button, key.key, key.modifiers);
            EXPECT_EQ(clicked.count(), 1);
            // The window is deleted at the end of each pass, so the next pass finds its controls
            // only in the new window.
            delete window.data();
        }
    }
}

// The first Enter only moves the focus onto Calculate, so the payment box stays empty. The second
// Enter, sent to whatever has focus, clicks Calculate and shows the default loan's $908.70.
TEST_F(DesktopRulesTest, EnterFromTheFrequencyListReachesCalculateAndTheNextEnterCalculates)
{
    QWidget& screen = open<MortgageTablesScreen>();
    auto* frequency = FindControl<QComboBox>(&screen, "frequencyList");
    auto* calculate = FindControl<QPushButton>(&screen, "calculateButton");
    auto* payment = FindControl<ValueBox>(&screen, "paymentValue");
    frequency->setFocus(Qt::TabFocusReason);
    QTest::keyClick(frequency, Qt::Key_Return);
    ASSERT_TRUE(calculate->hasFocus());
    EXPECT_TRUE(payment->text().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(payment->spokenValue(), QStringLiteral("$908.70"));
    EXPECT_TRUE(messages.asked.empty());
}

// Enter in an entry field moves on to the next control, here the rate list, without clicking
// Calculate.
TEST_F(DesktopRulesTest, EnterInAnEntryFieldStillMovesTheFocusAndClicksNothing)
{
    QWidget& screen = open<MortgageTablesScreen>();
    auto* principal = FindControl<QLineEdit>(&screen, "principalField");
    QSignalSpy calculated(FindControl<QPushButton>(&screen, "calculateButton"), &QPushButton::clicked);
    principal->setFocus(Qt::TabFocusReason);
    QTest::keyClick(principal, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), FindControl<QComboBox>(&screen, "rateList"));
    EXPECT_EQ(calculated.count(), 0);

    // In the Entry Form, Enter in the year field moves on to the amount field; the form stays open.
    AdditionalPaymentsDialog& form = openEntryForm();
    auto* year = FindControl<QLineEdit>(&form, "yearField");
    year->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(year, QStringLiteral("3"));
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), FindControl<QLineEdit>(&form, "amountField"));
}

// ---------------------------------------------------------------------------------------------
// Accessibility

// One control as assistive technology sees it.
struct Seen
{
    QString objectName;
    QString name;
    QAccessible::Role role;
    QString value;
    QString labelledBy; // the name of the label pointing at it, if any
};

// Visits every descendant widget that has an object name, skipping Qt's own "qt_" children. A
// widget without an accessible interface is reported as a failure and left out. If several labels
// point at a control, the last one is kept.
std::vector<Seen> SeenControls(QWidget* window)
{
    std::vector<Seen> seen;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        if (iface == nullptr) {
            ADD_FAILURE() << "no accessible interface for " << S(control->objectName());
            continue;
        }
        Seen s{
            control->objectName(), iface->text(QAccessible::Name), iface->role(), iface->text(QAccessible::Value), {}};
        for (const auto& relation : iface->relations(QAccessible::Label))
            s.labelledBy = relation.first->text(QAccessible::Name);
        seen.push_back(s);
    }
    return seen;
}

// atLeast catches a window whose controls are not found at all, which would otherwise pass with no
// checks.
void ExpectEveryControlNamed(QWidget* window, std::size_t atLeast)
{
    const std::vector<Seen> seen = SeenControls(window);
    EXPECT_GE(seen.size(), atLeast);
    for (const Seen& s : seen) {
        SCOPED_TRACE(S(s.objectName) + " name \"" + S(s.name) + "\" role " + std::to_string(s.role) + " value \"" +
                     S(s.value) + "\"");
        // A list is named by its caption through the label relation (the Linux way) or its name.
        const QString name = s.role == QAccessible::ComboBox && !s.labelledBy.isEmpty() ? s.labelledBy : s.name;
        EXPECT_FALSE(name.trimmed().isEmpty());
        EXPECT_NE(s.role, QAccessible::NoRole);
    }
}

// Returns a pointer into seen, valid only while that vector lives. When nothing matches, it
// records a failure and returns null.
const Seen* Find(const std::vector<Seen>& seen, const char* objectName)
{
    for (const Seen& s : seen)
        if (s.objectName == QLatin1String(objectName))
            return &s;
    ADD_FAILURE() << "not seen: " << objectName;
    return nullptr;
}

// The screen must have at least 30 named controls. The table is checked after one calculation so
// that the result boxes hold values.
TEST_F(DesktopRulesTest, MortgageTablesControlsAreNamedAndTheResultBoxesReadTheirValues)
{
    QWidget& screen = open<MortgageTablesScreen>();
    ExpectEveryControlNamed(&screen, 30);
    QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
    const std::vector<Seen> seen = SeenControls(&screen);

    struct Expected
    {
        const char* objectName;
        QAccessible::Role role;
        const char* name;
        const char* value;
    };
    const Expected expected[] = {
        {"paymentValue", QAccessible::StaticText, " Principal+Interest  payment.", "$908.70"},
        {"daysValue", QAccessible::StaticText, " Days      in year.", ""},
        {"paymentsPerYearValue", QAccessible::StaticText, " No. of payments  each year.", "12"},
        {"yearsToFinalPaymentValue", QAccessible::StaticText, " No. of years to  final payment.", "25.00"},
        {"totalPaidValue", QAccessible::StaticText, " Total paid over   life of mortgage", ""},
        {"principalField", QAccessible::EditableText, " Principal amount of    mortgage.", ""},
        {"calculateButton", QAccessible::Button, "Calculate", ""},
        {"annualTotalsOption", QAccessible::RadioButton, " Annual Totals", ""},
        {"scheduleGrid", QAccessible::Table, "Mortgage table", ""},
    };
    for (const Expected& e : expected) {
        const Seen* s = Find(seen, e.objectName);
        if (s == nullptr)
            continue;
        SCOPED_TRACE(e.objectName);
        EXPECT_EQ(s->role, e.role);
        EXPECT_EQ(S(s->name), e.name);
        // An empty expected value means the value is not checked, as for daysValue and
        // totalPaidValue.
        if (*e.value != '\0') {
            EXPECT_EQ(S(s->value), e.value);
        }
    }
    // The lists are labelled by their caption boxes and read out their choice.
    for (const char* list : {"rateList", "termList", "compoundingList", "frequencyList"}) {
        const Seen* s = Find(seen, list);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->role, QAccessible::ComboBox) << list;
        // The label relation must carry the same name the list itself holds as its accessible
        // name.
        EXPECT_EQ(s->labelledBy, FindControl<QComboBox>(&screen, list)->accessibleName()) << list;
    }

    // The payment box also offers its value through the text interface, as a screen reader reads it.
    QAccessibleInterface* payment =
        QAccessible::queryAccessibleInterface(FindControl<ValueBox>(&screen, "paymentValue"));
    ASSERT_NE(payment->textInterface(), nullptr);
    EXPECT_EQ(payment->textInterface()->text(0, payment->textInterface()->characterCount()), QStringLiteral("$908.70"));
    EXPECT_TRUE(payment->state().readOnly);

    // The grid exposes its cells: the first data row is year 1.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(FindControl<Grid>(&screen, "scheduleGrid"));
    ASSERT_NE(grid->tableInterface(), nullptr);
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name).trimmed(), QStringLiteral("1"));
}

TEST_F(DesktopRulesTest, ComparisonsAndEntryFormControlsAreNamed)
{
    // At least 25 named controls on the Comparisons screen and 6 on the Entry Form.
    ExpectEveryControlNamed(&open<ComparisonsScreen>(), 25);
    ExpectEveryControlNamed(&openEntryForm(), 6);
}

TEST_F(DesktopRulesTest, AResultBoxIsReadOnlyAndItsAmountCanBeCopied)
{
    QWidget& screen = open<MortgageTablesScreen>();
    QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
    auto* payment = FindControl<ValueBox>(&screen, "paymentValue");
    EXPECT_TRUE(payment->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(payment->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    EXPECT_FALSE(payment->textInteractionFlags().testFlag(Qt::TextEditable));
    // Five leading blanks right-align "$908.70" in the box, yet select-all and copy yield the
    // amount alone.
    ASSERT_EQ(payment->text(), QStringLiteral("     $908.70")) << "the amount is right-aligned by blanks";
    payment->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(payment, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(payment->selectedText(), QStringLiteral("$908.70"));
    QTest::keyClick(payment, Qt::Key_C, Qt::ControlModifier);
    // Found from outside: the copy took the aligning blanks with it.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$908.70"));

    // Found from outside: a double click on the amount selected "908" only. It takes the whole
    // amount, wherever in it the click falls, and copies it alone.
    const QFontMetrics metrics(payment->font());
    // Assumes the text is drawn centred in the box. Each x then lands 1 pixel past the prefix,
    // inside the next character: "9", "7" and "9".
    const int textLeft = payment->contentsRect().center().x() - metrics.horizontalAdvance(payment->text()) / 2;
    for (const char* before : {"     $9", "     $908.", "     $"}) {
        QApplication::clipboard()->clear();
        payment->setSelection(0, 0);
        const int x = textLeft + metrics.horizontalAdvance(QString::fromLatin1(before)) + 1;
        QTest::mouseDClick(payment, Qt::LeftButton, Qt::NoModifier, QPoint(x, payment->height() / 2));
        EXPECT_EQ(payment->selectedText(), QStringLiteral("$908.70")) << before;
        QTest::keyClick(payment, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$908.70")) << before;
    }
    // A selection that takes in some of the blanks copies the amount without them.
    payment->setSelection(2, 7);
    QTest::keyClick(payment, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$908"));
    // Typing into it changes nothing.
    QTest::keyClicks(payment, QStringLiteral("12"));
    EXPECT_EQ(payment->spokenValue(), QStringLiteral("$908.70"));
}

// ---------------------------------------------------------------------------------------------
// Amounts are never cut

// What a cell's text needs: the text's width plus the delegate's margins on both sides.
int CellWidthNeeded(const Grid& grid, const QString& text)
{
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.fontMetrics().horizontalAdvance(text) + 2 * margin;
}

// After fitColumnsToText, every column must keep at least its given width and be wide enough for
// each non-empty data cell. Row 0, the headings, is skipped. The ASSERT stops at the first cut
// cell.
void ExpectNoCellCut(Grid& grid)
{
    grid.fitColumnsToText();
    int total = 0;
    for (int c = 0; c < grid.cols(); ++c) {
        total += grid.columnWidth(c);
        EXPECT_GE(grid.columnWidth(c), grid.givenColumnWidth(c)) << "column " << c;
        for (int r = 1; r < grid.rows(); ++r) {
            const QString text = grid.text(r, c);
            if (!text.isEmpty()) {
                ASSERT_GE(grid.columnWidth(c), CellWidthNeeded(grid, text))
                    << S(grid.objectName()) << " row " << r << " column " << c << " \"" << S(text) << "\"";
            }
        }
    }
    // Columns wider than the view scroll sideways.
    QApplication::processEvents();
    if (total > grid.viewport()->width()) {
        EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0) << S(grid.objectName());
    }
}

// Every ValueBox must keep a font no smaller than the minimum, have room for its whole text and
// report that it shows all of it.
void ExpectNoBoxCut(QWidget& screen)
{
    for (ValueBox* box : screen.findChildren<ValueBox*>()) {
        SCOPED_TRACE(S(box->objectName()) + " \"" + S(box->text()) + "\"");
        EXPECT_GE(box->font().pointSizeF(), ValueBox::MinimumPointSize);
        EXPECT_GE(box->contentsRect().width(), QFontMetrics(box->font()).horizontalAdvance(box->text()));
        EXPECT_TRUE(box->showsWholeText());
    }
}

// selectAll makes the keys replace the field's text instead of being added to it.
void Type(QLineEdit* field, const QString& keys)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Geometry and font are saved before any calculation, so the test can check that the box returns
// to them.
TEST_F(DesktopRulesTest, LargeAmountsOnMortgageTablesAreShownWhole)
{
    QWidget& screen = open<MortgageTablesScreen>();
    auto* grid = FindControl<Grid>(&screen, "scheduleGrid");
    auto* totalPaid = FindControl<ValueBox>(&screen, "totalPaidValue");
    const QRect placed = totalPaid->geometry();
    const QFont placedFont = totalPaid->font();

    // The default loan fits the given widths: no column grows.
    QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
    grid->fitColumnsToText();
    for (int c = 0; c < grid->cols(); ++c)
        EXPECT_EQ(grid->columnWidth(c), grid->givenColumnWidth(c)) << c;
    EXPECT_EQ(totalPaid->font().pointSizeF(), placedFont.pointSizeF());

    // A principal of 900 billion pushes the total paid to more than 13 digits. Only its leading
    // digits are checked.
    Type(FindControl<QLineEdit>(&screen, "principalField"), QStringLiteral("900000000000"));
    QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(messages.asked.empty());
    EXPECT_TRUE(totalPaid->spokenValue().startsWith(QStringLiteral("$2,453,490,209,5"))) << S(totalPaid->text());
    ExpectNoCellCut(*grid);
    ExpectNoBoxCut(screen);
    // The box stepped its font down or grew to the left; its right edge stays where it was.
    EXPECT_TRUE(totalPaid->font().pointSizeF() < placedFont.pointSizeF() || totalPaid->width() > placed.width());
    EXPECT_EQ(totalPaid->geometry().right(), placed.right());

    // Back to a small loan: the box and the columns return to their own font, place and widths.
    Type(FindControl<QLineEdit>(&screen, "principalField"), QStringLiteral("1000"));
    QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
    EXPECT_EQ(totalPaid->geometry(), placed);
    EXPECT_EQ(totalPaid->font().pointSizeF(), placedFont.pointSizeF());
    grid->fitColumnsToText();
    for (int c = 0; c < grid->cols(); ++c)
        EXPECT_EQ(grid->columnWidth(c), grid->givenColumnWidth(c)) << c;
}

// A 40-pixel box at x 400 has right() = 400 + 40 − 1 = 439. The long amount is too wide even at
// the minimum font, so the box widens leftward while right() stays 439. clear() then restores the
// original rectangle.
TEST_F(DesktopRulesTest, ABoxTooNarrowEvenAtTheSmallestFontGrowsToTheLeft)
{
    QWidget parent;
    parent.resize(600, 100);
    ValueBox box(QStringLiteral("Caption"), &parent);
    box.setGeometry(400, 10, 40, 20);
    box.setText(QStringLiteral("$123,456,789,012,345.67"));
    EXPECT_EQ(box.font().pointSizeF(), ValueBox::MinimumPointSize);
    EXPECT_EQ(box.geometry().right(), 439);
    EXPECT_GT(box.width(), 40);
    EXPECT_TRUE(box.showsWholeText());
    box.clear();
    EXPECT_EQ(box.geometry(), QRect(400, 10, 40, 20));
}

// A principal of 87,654,321 with weekly payments must appear in row 1. It must be shown uncut in
// both grids and in every result box.
TEST_F(DesktopRulesTest, LargeAmountsOnComparisonsAreShownWhole)
{
    QWidget& screen = open<ComparisonsScreen>();
    Type(FindControl<QLineEdit>(&screen, "principalField"), QStringLiteral("87654321"));
    auto* frequency = FindControl<QComboBox>(&screen, "frequencyList");
    const int weekly = frequency->findText(QStringLiteral("      1 Week"));
    ASSERT_GE(weekly, 0);
    frequency->setCurrentIndex(weekly);
    emit frequency->activated(weekly);
    QTest::mouseClick(FindControl<QPushButton>(&screen, "calculateButton"), Qt::LeftButton);
    ASSERT_TRUE(messages.asked.empty());
    auto* grid = FindControl<Grid>(&screen, "comparisonGrid");
    bool principalShown = false;
    for (int c = 0; c < grid->cols(); ++c)
        principalShown = principalShown || grid->text(1, c).contains(QStringLiteral("87,654,321"));
    EXPECT_TRUE(principalShown);
    ExpectNoCellCut(*grid);
    ExpectNoCellCut(*FindControl<Grid>(&screen, "appliedPaymentsGrid"));
    ExpectNoBoxCut(screen);
}

TEST_F(DesktopRulesTest, EntryFormShowsAllEightDigitsOfAnAmount)
{
    AdditionalPaymentsDialog& form = openEntryForm();
    auto* year = FindControl<QLineEdit>(&form, "yearField");
    auto* amount = FindControl<QLineEdit>(&form, "amountField");
    year->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(year, QStringLiteral("4"));
    QTest::keyClick(year, Qt::Key_Return);
    QTest::keyClicks(amount, QStringLiteral("98765432"));
    QTest::keyClick(amount, Qt::Key_Return);
    auto* grid = FindControl<Grid>(&form, "paymentsGrid");
    EXPECT_TRUE(grid->text(4, 1).contains(QStringLiteral("98,765,432.00"))) << S(grid->text(4, 1));
    ExpectNoCellCut(*grid);
}

} // namespace
