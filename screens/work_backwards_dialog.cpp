/*
 * Runs two searches on the loan the main screen passed in, each in its own group box. In the solve
 * part, five radio buttons pick the unknown, the given field is read as a whole number of years or
 * as an amount, and Solve fills the answer and the carry-back text; Use this emits answerChosen
 * and accepts. In the match part, the lender's payment, an optional pair of payment count and
 * balance, and an optional first interest go to MatchLender; the list shows exact and nearest
 * conventions, and Use these settings emits conventionChosen for the current row. Choosing a
 * different unknown clears any answer and carry-back. Keys typed in the fields pass through
 * eventFilter: Enter starts the search, edit keys go to the field, and characters are filtered.
 */
#include "screens/work_backwards_dialog.h"

#include "core/format.h"
#include "platform/command_button.h"
#include "platform/filtered_line_edit.h"
#include "platform/message_boxes.h"
#include "platform/modal_guard.h"
#include "platform/twips.h"
#include "screens/form_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

// Used as the window title and as the title of messages about search failures.
constexpr const char* Caption = "Work Backwards";

// Whole numbers the dialog reads are held below this, so a long row of digits stays an int and
// is refused by the searches as past their limits.
constexpr double LargestWholeNumber = 1e6;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Removes every '&' access-key marker, so "Lender's pay&ment" gives the accessible name "Lender's
// payment".
QString WithoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const TwipsPlace& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(WithoutAccessKey(text).trimmed());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PlaceControl(label, place);
    return label;
}

// A white box of computed texts, wrapped, read from the top; selectable so a figure can be copied.
QLabel* MakeResultText(QWidget* parent, const char* name, const char* accessibleName, const TwipsPlace& place)
{
    auto* box = new QLabel(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QString::fromLatin1(accessibleName));
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setMargin(3);
    // Selectable by mouse only, so a figure can be dragged over and copied but never edited.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setFont(SansFont(8.25, false));
    SetBackground(box, Colours::White);
    PlaceControl(box, place);
    return box;
}

// With no context menu, editing commands reach a field only through keys, and eventFilter routes
// those.
FilteredLineEdit* MakeField(QWidget* parent, MessageBoxes& messages, TypedCharacters kind, const char* name,
                            const QString& accessibleName, int maxLength, const TwipsPlace& place)
{
    auto* field = new FilteredLineEdit(messages, FilteredLineEdit::Coverage::EnteredText, parent);
    field->setCharacterRule(TypedCharacterRule(kind));
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(accessibleName);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Callers pass 14 for amounts and 4 for the payment count.
    field->setMaxLength(maxLength);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    MakeYellow(field);
    PlaceControl(field, place);
    return field;
}

// The given figure's caption for each unknown, in the order of the options.
const char* GivenCaption(SolveFor unknown)
{
    // Rate and Years break out of the switch and share the payment caption below it.
    switch (unknown) {
    case SolveFor::Principal:
        return "&Given budget per payment";
    case SolveFor::Payment:
    case SolveFor::ExtraWithEveryPayment:
        return "&Given years to end by";
    case SolveFor::Rate:
    case SolveFor::Years:
        break;
    }
    return "&Given payment";
}

// What to type when the given figure is missing.
const char* MissingGivenMessage(SolveFor unknown)
{
    switch (unknown) {
    case SolveFor::Principal:
        return "Type the budget for each payment.";
    case SolveFor::Payment:
    case SolveFor::ExtraWithEveryPayment:
        return "Type the number of years the loan is to end by.";
    case SolveFor::Rate:
    case SolveFor::Years:
        break;
    }
    return "Type the payment.";
}

bool IsEnter(const QKeyEvent* event)
{
    // Takes both the main Return key and the keypad Enter; Shift is not excluded, so Shift+Enter
    // also counts.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
}

// An amount typed into a field: the leading number, as a Currency; nothing when it does not fit.
std::optional<Currency> AmountIn(const QLineEdit* field)
{
    // Currency::fromDouble throws ArithmeticError for a value it cannot hold, and that becomes an
    // empty result, which callers report as a wrong entry.
    const double value = ReadLeadingNumber(field->text().toStdString());
    try {
        return Currency::fromDouble(value);
    } catch (const ArithmeticError&) {
        return std::nullopt;
    }
}

// A whole number typed into a field; nothing when it has a fraction.
std::optional<int> WholeNumberIn(const QLineEdit* field)
{
    // The clamp keeps the cast within int range: "99999999" reads as 1000000, which the searches
    // then refuse. A value such as 2.5 has a fraction and gives nothing.
    const double value = std::min(ReadLeadingNumber(field->text().toStdString()), LargestWholeNumber);
    if (value != std::floor(value))
        return std::nullopt;
    return static_cast<int>(value);
}

// Each match row stores its index across exact followed by nearest; heading rows store nothing
// here.
constexpr int MatchRole = Qt::UserRole;

} // namespace

// Both parts are built before the tab order, since the order names their widgets.
WorkBackwardsDialog::WorkBackwardsDialog(const WorkBackwardsEntries& entries, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), m_entries(entries), m_messages(messages)
{
    setObjectName(QStringLiteral("WorkBackwardsDialog"));
    ApplyWindowRules(this, QString::fromLatin1(Caption), 420, 600, 8760, 6360);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Places the window at the top-left of the same twips rectangle given to ApplyWindowRules.
    move(TwipsRect(420, 600, 8760, 6360).topLeft());
    SetBackground(this, Colours::Grey);
    setFont(SansFont(8.25, true));

    m_loanCaption =
        MakeCaptionBox(this, "loanCaption", QStringLiteral(" Loan as entered on the screen."), {60, 60, 1500, 540});
    m_loanValue = MakeResultText(this, "loanValue", "Loan as entered on the screen", {1560, 60, 7140, 540});
    m_loanValue->setText(Q(LoanEntriesText(m_entries)));

    buildSolvePart();
    buildMatchPart();

    m_commandBar = new QLabel(this);
    m_commandBar->setObjectName(QStringLiteral("commandBar"));
    m_commandBar->setAccessibleName(QStringLiteral("Commands"));
    m_commandBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceControl(m_commandBar, {0, 5940, 8760, 420});
    m_closeButton = MakeCommandButton(this, "closeButton", "&Close", {7245, 6000, 1335, 315}, 9.75);
    m_closeButton->raise();

    // Each control is chained to the next in this list, so a control left out of it gets no place
    // in the tab order.
    QWidget* order[] = {m_unknownOptions[0],  m_unknownOptions[1], m_unknownOptions[2], m_unknownOptions[3],
                        m_unknownOptions[4],  m_givenField,        m_solveButton,       m_useAnswerButton,
                        m_lenderPaymentField, m_balanceCountField, m_balanceField,      m_firstInterestField,
                        m_matchButton,        m_matchList,         m_useSettingsButton, m_closeButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // A click that lands while a message box asked from this dialog runs is dropped.
    ConnectCommand(m_solveButton, this, [this] { onSolveClicked(); });
    ConnectCommand(m_useAnswerButton, this, [this] { onUseAnswerClicked(); });
    ConnectCommand(m_matchButton, this, [this] { onMatchClicked(); });
    ConnectCommand(m_useSettingsButton, this, [this] { onUseSettingsClicked(); });
    ConnectCommand(m_closeButton, this, [this] {
        m_closeButton->setFocus(Qt::ShortcutFocusReason);
        reject();
    });

    // Checking the first option emits idToggled, which reaches onUnknownChosen and sets the
    // caption for Principal.
    m_unknownOptions[0]->setChecked(true);
    onUnknownChosen();
    m_givenField->setFocus(Qt::OtherFocusReason);
}

void WorkBackwardsDialog::buildSolvePart()
{
    m_solveGroup = new QGroupBox(QStringLiteral("Solve for"), this);
    m_solveGroup->setObjectName(QStringLiteral("solveGroup"));
    m_solveGroup->setAccessibleName(QStringLiteral("Solve for"));
    PlaceControl(m_solveGroup, {60, 660, 4260, 5220});

    struct Option
    {
        const char* name;
        const char* caption;
    };
    // The order fixes the button ids 0 to 4, and chosenUnknown maps those ids to SolveFor in the
    // same order; the two lists must change together.
    static const Option options[] = {
        {"solveForPrincipalOption", "Largest &principal for a budget"},
        {"solveForPaymentOption", "Pa&yment to end by N years"},
        {"solveForExtraOption", "E&xtra with every payment to end by N years"},
        {"solveForRateOption", "Annual &rate implied by a payment"},
        {"solveForYearsOption", "Ye&ars implied by a payment"},
    };
    m_unknownButtons = new QButtonGroup(this);
    // m_unknownOptions must have exactly as many slots as options, or the loop reads past the
    // array.
    for (std::size_t i = 0; i < m_unknownOptions.size(); ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(options[i].caption), m_solveGroup);
        option->setObjectName(QString::fromLatin1(options[i].name));
        option->setAccessibleName(WithoutAccessKey(option->text()));
        PlaceControl(option, {120, 270 + static_cast<int>(i) * 285, 4020, 255});
        m_unknownButtons->addButton(option, static_cast<int>(i));
        m_unknownOptions[i] = option;
    }
    // idToggled fires both for the button that loses the check and for the one that gains it; only
    // the newly checked one resets the part.
    connect(m_unknownButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            onUnknownChosen();
    });

    m_givenCaption = MakeLabel(m_solveGroup, "givenCaption", QString(), {120, 1740, 2280, 270});
    // The field takes a decimal point even when years are asked for; WholeNumberIn then refuses a
    // fraction.
    m_givenField = MakeField(m_solveGroup, m_messages, TypedCharacters::Decimal, "givenField", QString(), 14,
                             {2460, 1725, 1680, 300});
    m_givenCaption->setBuddy(m_givenField);
    // The dialog filters this field's keys, and m_inputs lists the fields whose edit keys
    // eventFilter hands to handleEditKey.
    m_givenField->installEventFilter(this);
    m_inputs.push_back(m_givenField);

    m_solveButton = MakeCommandButton(m_solveGroup, "solveButton", "&Solve", {120, 2100, 1200, 330}, 8.25);
    m_answerValue = MakeResultText(m_solveGroup, "answerValue", "Answer", {120, 2490, 4020, 2160});
    m_useAnswerButton = MakeCommandButton(m_solveGroup, "useAnswerButton", "&Use this", {120, 4740, 1200, 330}, 8.25);
    m_carryBackValue = new QLabel(m_solveGroup);
    m_carryBackValue->setObjectName(QStringLiteral("carryBackValue"));
    m_carryBackValue->setAccessibleName(QStringLiteral("What Use this sets"));
    m_carryBackValue->setWordWrap(true);
    m_carryBackValue->setFont(SansFont(8.25, false));
    m_carryBackValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PlaceControl(m_carryBackValue, {1380, 4680, 2760, 450});
}

void WorkBackwardsDialog::buildMatchPart()
{
    m_matchGroup = new QGroupBox(QStringLiteral("Match my lender"), this);
    m_matchGroup->setObjectName(QStringLiteral("matchGroup"));
    m_matchGroup->setAccessibleName(QStringLiteral("Match my lender"));
    PlaceControl(m_matchGroup, {4380, 660, 4320, 5220});

    m_lenderPaymentCaption =
        MakeLabel(m_matchGroup, "lenderPaymentCaption", QStringLiteral("Lender's pay&ment"), {120, 270, 2400, 270});
    m_lenderPaymentField = MakeField(m_matchGroup, m_messages, TypedCharacters::Decimal, "lenderPaymentField",
                                     QStringLiteral("Lender's payment"), 14, {2580, 255, 1620, 300});
    m_balanceCaption =
        MakeLabel(m_matchGroup, "balanceCaption", QStringLiteral("Balance a&fter"), {120, 630, 1080, 270});
    m_balanceCountField = MakeField(m_matchGroup, m_messages, TypedCharacters::WholeNumber, "balanceCountField",
                                    QStringLiteral("Balance after this many payments"), 4, {1200, 615, 540, 300});
    m_balancePaymentsCaption =
        MakeLabel(m_matchGroup, "balancePaymentsCaption", QStringLiteral("payments"), {1800, 630, 780, 270});
    m_balanceField = MakeField(m_matchGroup, m_messages, TypedCharacters::Decimal, "balanceField",
                               QStringLiteral("Lender's balance"), 14, {2580, 615, 1620, 300});
    m_firstInterestCaption = MakeLabel(m_matchGroup, "firstInterestCaption",
                                       QStringLiteral("First payment's &interest"), {120, 990, 2400, 270});
    m_firstInterestField = MakeField(m_matchGroup, m_messages, TypedCharacters::Decimal, "firstInterestField",
                                     QStringLiteral("First payment's interest"), 14, {2580, 975, 1620, 300});
    m_lenderPaymentCaption->setBuddy(m_lenderPaymentField);
    m_balanceCaption->setBuddy(m_balanceCountField);
    m_firstInterestCaption->setBuddy(m_firstInterestField);

    for (FilteredLineEdit* field : {m_lenderPaymentField, m_balanceCountField, m_balanceField, m_firstInterestField}) {
        field->installEventFilter(this);
        m_inputs.push_back(field);
    }

    m_matchButton = MakeCommandButton(m_matchGroup, "matchButton", "Matc&h", {120, 1350, 1200, 330}, 8.25);
    m_matchList = new QListWidget(m_matchGroup);
    m_matchList->setObjectName(QStringLiteral("matchList"));
    m_matchList->setAccessibleName(QStringLiteral("Conventions that match"));
    m_matchList->setFont(SansFont(8.25, false));
    m_matchList->setWordWrap(true);
    m_matchList->setFrameStyle(QFrame::Box | QFrame::Plain);
    MakeWhiteCells(m_matchList);
    PlaceControl(m_matchList, {120, 1740, 4080, 1800});
    m_explanationValue = MakeResultText(m_matchGroup, "explanationValue", "Best match", {120, 3600, 4080, 1050});
    m_useSettingsButton =
        MakeCommandButton(m_matchGroup, "useSettingsButton", "Use these se&ttings", {120, 4740, 1800, 330}, 8.25);
    // Stays off until showMatch lists at least one match.
    m_useSettingsButton->setEnabled(false);
}

SolveFor WorkBackwardsDialog::chosenUnknown() const
{
    static const SolveFor unknowns[] = {SolveFor::Principal, SolveFor::Payment, SolveFor::ExtraWithEveryPayment,
                                        SolveFor::Rate, SolveFor::Years};
    // checkedId is -1 when no button is checked, which falls back to Principal.
    const int id = m_unknownButtons->checkedId();
    return id >= 0 && id < static_cast<int>(std::size(unknowns)) ? unknowns[id] : SolveFor::Principal;
}

void WorkBackwardsDialog::onUnknownChosen()
{
    const QString caption = QString::fromLatin1(GivenCaption(chosenUnknown()));
    m_givenCaption->setText(caption);
    m_givenCaption->setAccessibleName(WithoutAccessKey(caption));
    m_givenField->setAccessibleName(WithoutAccessKey(caption));
    // What the given figure meant has changed: the answer shown no longer belongs to it.
    m_answer.reset();
    m_carryBack.reset();
    m_answerValue->clear();
    m_carryBackValue->clear();
    m_useAnswerButton->setEnabled(false);
}

void WorkBackwardsDialog::refuse(const QString& text, const QString& title, QLineEdit* field)
{
    m_messages.show(text, title, MessageButtons::Ok);
    // With a null field only the message shows and the focus stays where it was.
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

void WorkBackwardsDialog::onSolveClicked()
{
    // Focus moves to the button, as a click would, before the search runs.
    m_solveButton->setFocus(Qt::ShortcutFocusReason);
    solve();
}

void WorkBackwardsDialog::solve()
{
    const SolveFor unknown = chosenUnknown();
    onUnknownChosen();
    if (m_givenField->text().trimmed().isEmpty()) {
        refuse(QString::fromLatin1(MissingGivenMessage(unknown)), QStringLiteral("Help"), m_givenField);
        return;
    }

    const SolveLoan& loan = m_entries.loan;
    SolveResult result;
    Currency given;
    int givenYears = 0;
    // Payment and Extra read the given figure as whole years; the deadline is built from those
    // years alone.
    if (unknown == SolveFor::Payment || unknown == SolveFor::ExtraWithEveryPayment) {
        const std::optional<int> years = WholeNumberIn(m_givenField);
        if (!years) {
            refuse(QStringLiteral("Type a whole number of years."), QStringLiteral("Help"), m_givenField);
            return;
        }
        givenYears = *years;
        const EndBy deadline{givenYears, 0};
        result =
            unknown == SolveFor::Payment ? SolvePayment(loan, deadline) : SolveExtraWithEveryPayment(loan, deadline);
    } else {
        const std::optional<Currency> amount = AmountIn(m_givenField);
        if (!amount) {
            refuse(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), m_givenField);
            return;
        }
        given = *amount;
        switch (unknown) {
        case SolveFor::Principal:
            result = SolvePrincipal(loan, given);
            break;
        case SolveFor::Rate:
            result = SolveRate(loan, given);
            break;
        // Only Years reaches this default, because Payment and Extra take the other branch.
        default:
            result = SolveYears(loan, given);
            break;
        }
    }

    // A failure shows the search's own message under the dialog's caption.
    if (result.outcome != SolveOutcome::Solved) {
        refuse(Q(result.message), QString::fromLatin1(Caption), m_givenField);
        return;
    }
    QStringList lines;
    for (const std::string& line : AnswerLines(result, m_entries.currencySymbol))
        lines << Q(line);
    m_answerValue->setText(lines.join(QLatin1Char('\n')));
    // The answer is kept even when nothing can be carried back; Use this then stays disabled, as
    // onUnknownChosen left it.
    m_answer = result;
    // Only one of given and givenYears was filled; the other keeps its default.
    const WorkBackwardsAnswer answer = AnswerToCarryBack(result, given, givenYears);
    const std::string carry = CarryBackText(answer, m_entries);
    // An empty text means the main screen has no field for this answer.
    if (carry.empty()) {
        m_carryBackValue->setText(QStringLiteral("This screen has no entry for this answer."));
        return;
    }
    m_carryBack = answer;
    m_carryBackValue->setText(Q(carry));
    m_useAnswerButton->setEnabled(true);
}

void WorkBackwardsDialog::onUseAnswerClicked()
{
    m_useAnswerButton->setFocus(Qt::ShortcutFocusReason);
    if (!m_carryBack)
        return;
    // The answer is emitted before accept, while the dialog is still open.
    const WorkBackwardsAnswer answer = *m_carryBack;
    emit answerChosen(answer);
    accept();
}

void WorkBackwardsDialog::onMatchClicked()
{
    m_matchButton->setFocus(Qt::ShortcutFocusReason);
    match();
}

void WorkBackwardsDialog::match()
{
    // The lender's figures start from the loan entered on the screen; the fields add only what the
    // lender reports.
    LenderFigures lender;
    lender.principal = m_entries.loan.principal;
    lender.annualRatePercent = m_entries.loan.annualRatePercent;
    lender.years = m_entries.loan.years;

    if (m_lenderPaymentField->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Type the lender's payment."), QStringLiteral("Help"), m_lenderPaymentField);
        return;
    }
    const std::optional<Currency> payment = AmountIn(m_lenderPaymentField);
    if (!payment) {
        refuse(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), m_lenderPaymentField);
        return;
    }
    lender.payment = *payment;

    const bool countGiven = !m_balanceCountField->text().trimmed().isEmpty();
    const bool balanceGiven = !m_balanceField->text().trimmed().isEmpty();
    // The count and the balance go together; the focus goes to whichever of them is empty.
    if (countGiven != balanceGiven) {
        refuse(QStringLiteral("Type both the number of payments and the balance after them, or neither."),
               QStringLiteral("Help"), countGiven ? m_balanceField : m_balanceCountField);
        return;
    }
    if (countGiven) {
        const std::optional<int> count = WholeNumberIn(m_balanceCountField);
        const std::optional<Currency> balance = AmountIn(m_balanceField);
        // A fraction and a count under 1 both get this message.
        if (!count || *count < 1) {
            refuse(QStringLiteral("The balance must follow at least one payment."), QStringLiteral("Help"),
                   m_balanceCountField);
            return;
        }
        if (!balance) {
            refuse(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), m_balanceField);
            return;
        }
        lender.balanceAfterPayments = *count;
        lender.balance = *balance;
    }
    // The first interest is optional; hasFirstInterest tells the search whether it was given.
    if (!m_firstInterestField->text().trimmed().isEmpty()) {
        const std::optional<Currency> interest = AmountIn(m_firstInterestField);
        if (!interest) {
            refuse(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), m_firstInterestField);
            return;
        }
        lender.hasFirstInterest = true;
        lender.firstInterest = *interest;
    }

    const MatchResult result = MatchLender(lender);
    // With nothing found, the previous result is cleared, so Use these settings cannot act on an
    // old list.
    if (result.exact.empty() && result.nearest.empty()) {
        m_match.reset();
        m_matchList->clear();
        m_explanationValue->clear();
        m_useSettingsButton->setEnabled(false);
        refuse(Q(result.message), QString::fromLatin1(Caption), m_lenderPaymentField);
        return;
    }
    // Stored before the list is filled, because chosenMatch reads rows back through m_match.
    m_match = result;
    showMatch(result, lender);
}

void WorkBackwardsDialog::showMatch(const MatchResult& result, const LenderFigures& lender)
{
    m_matchList->clear();
    // Headings are enabled but cannot be selected, and they store no index.
    auto heading = [this](const QString& text) {
        auto* item = new QListWidgetItem(text, m_matchList);
        QFont font = m_matchList->font();
        font.setBold(true);
        item->setFont(font);
        item->setFlags(Qt::ItemIsEnabled);
    };
    // Exact matches are numbered from 0 and nearest ones continue after them: 2 exact and 3
    // nearest give 0 and 1, then 2, 3 and 4.
    auto add = [&](const ConventionMatch& match, int index) {
        auto* item = new QListWidgetItem(Q(MatchLine(match, lender, m_entries.currencySymbol)), m_matchList);
        item->setData(MatchRole, index);
    };
    // Row 0 is always a heading, so the first match is always row 1.
    if (!result.exact.empty()) {
        heading(QStringLiteral("Exact matches:"));
        for (std::size_t i = 0; i < result.exact.size(); ++i)
            add(result.exact[i], static_cast<int>(i));
    } else {
        // With no exact match, the search's message heads the list in their place.
        heading(Q(result.message));
    }
    if (!result.nearest.empty()) {
        heading(QStringLiteral("Nearest:"));
        for (std::size_t i = 0; i < result.nearest.size(); ++i)
            add(result.nearest[i], static_cast<int>(result.exact.size() + i));
    }
    // The best match is chosen to start with: the first one listed.
    m_matchList->setCurrentRow(1);
    m_explanationValue->setText(Q(result.explanation));
    m_useSettingsButton->setEnabled(true);
}

// A heading or an empty current row gives null. Index 3 with two exact matches gives nearest[1];
// the subtraction is reached only when the index is at least the exact count.
const ConventionMatch* WorkBackwardsDialog::chosenMatch() const
{
    if (!m_match)
        return nullptr;
    const QListWidgetItem* item = m_matchList->currentItem();
    if (item == nullptr || !item->data(MatchRole).isValid())
        return nullptr;
    const auto index = static_cast<std::size_t>(item->data(MatchRole).toInt());
    if (index < m_match->exact.size())
        return &m_match->exact[index];
    if (index - m_match->exact.size() < m_match->nearest.size())
        return &m_match->nearest[index - m_match->exact.size()];
    return nullptr;
}

void WorkBackwardsDialog::onUseSettingsClicked()
{
    m_useSettingsButton->setFocus(Qt::ShortcutFocusReason);
    const ConventionMatch* chosen = chosenMatch();
    // The message has no field to focus, so the focus goes to the list here instead.
    if (chosen == nullptr) {
        refuse(QStringLiteral("Choose a convention in the list first."), QStringLiteral("Help"), nullptr);
        m_matchList->setFocus(Qt::OtherFocusReason);
        return;
    }
    const ConventionMatch match = *chosen;
    // The screen takes the compounding and the frequency, and the days in a year where it has a
    // list of its own; a rate factor it does not take or a rounding that differs from the
    // program's is only told, never changed behind the user's back.
    const int factorAfterwards =
        m_entries.takesRateFactor ? match.convention.rateFactorRow : m_entries.loan.convention.rateFactorRow;
    const std::string notice = ConventionNotice(match, factorAfterwards);
    // An empty notice means there is nothing to tell before the convention is applied.
    if (!notice.empty())
        m_messages.show(Q(notice), QString::fromLatin1(Caption), MessageButtons::Ok);
    emit conventionChosen(match.convention);
    accept();
}

bool WorkBackwardsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in line edits are handled here. The order is Escape, Enter, edit keys, then
    // typed characters.
    if (event->type() == QEvent::KeyPress) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (field != nullptr) {
            // Escape reaches the dialog, which closes.
            if (key->key() == Qt::Key_Escape)
                return false;
            // Enter runs the part's search and keeps the dialog open.
            if (IsEnter(key)) {
                // Enter in the given field solves; Enter in any of the four match fields runs the
                // match.
                if (field == m_givenField)
                    solve();
                else
                    match();
                return true;
            }
            // Select all, copy, cut, paste, undo and redo; a paste goes through the field's key filter.
            for (FilteredLineEdit* input : m_inputs)
                if (input == field && input->handleEditKey(key))
                    return true;
            const int code = TypedCharacterCode(key);
            // A key that types no character passes on to the field.
            if (code < 0)
                return false;
            // The count field takes whole numbers only and the others take decimals; a result of 0
            // eats the key, and anything else lets it through to the field.
            const int passed = field == m_balanceCountField ? FilterWholeNumberKey(code, m_messages)
                                                            : FilterDecimalKey(code, m_messages);
            return passed == 0;
        }
    }
    return QDialog::eventFilter(watched, event);
}
