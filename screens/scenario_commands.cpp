#include "screens/scenario_commands.h"

#include "core/choices.h"
#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/command_button.h"
#include "platform/csv_file.h"
#include "platform/file_dialogs.h"
#include "platform/message_boxes.h"
#include "platform/modal_guard.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "screens/comparisons_screen.h"
#include "screens/entry_fields.h"
#include "screens/form_controls.h"
#include "screens/mortgage_planner_screen.h"
#include "screens/mortgage_tables_screen.h"
#include "screens/plan_event_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

// The bar sits below the screen's command bar, which ends 6360 twips down; the screen grows by it.
constexpr int BarTop = 6360;
constexpr int BarHeight = 420;
constexpr int ScreenWidth = 9480;
// The Mortgage Planner's window has room in its left-hand column under Work Backwards
// (120, 7035, 1680 x 330): the two buttons go there, in its size and type, the window unchanged.
constexpr TwipsPlace PlannerSavePlace{120, 7485, 1680, 330};
constexpr TwipsPlace PlannerOpenPlace{120, 7935, 1680, 330};

QString FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString KindText(ScenarioKind kind)
{
    const std::string_view word = ScenarioKindWord(kind);
    return QString::fromLatin1(word.data(), static_cast<int>(word.size()));
}

// What keeps a file that was read from being shown: a plan's first payment outside the dates the
// planner's date field holds. Empty when it can be shown.
QString ShowingFault(const Scenario& scenario, const QString& name)
{
    if (scenario.kind != ScenarioKind::Plan)
        return {};
    const QDate first = ToQDate(scenario.plan.firstPayment);
    if (first.isValid() && first >= PlannerFirstDate && first <= PlannerLastDate)
        return {};
    return QStringLiteral("%1: plan: \"firstPayment\" is %2; it must be %3 to %4")
        .arg(name, QString::fromStdString(IsoDate(scenario.plan.firstPayment)), PlannerFirstDate.toString(Qt::ISODate),
             PlannerLastDate.toString(Qt::ISODate));
}

} // namespace

QString ScenarioFileFilter()
{
    return QStringLiteral("Norvane scenarios (*.norvane);;All files (*)");
}

QString ScenarioStartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

ScenarioCommands::ScenarioCommands(QWidget* screen, Services& services, ScenarioScreen which)
    : QObject(screen), m_screen(screen), m_services(services), m_which(which)
{
    setObjectName(QStringLiteral("scenarioCommands"));
    m_entry = screen->findChild<EntryFields*>();
    m_calculateButton = screen->findChild<QPushButton*>(QStringLiteral("calculateButton"));

    if (m_which == ScenarioScreen::MortgagePlanner) {
        m_saveButton =
            MakeCommandButton(screen, "saveScenarioButton", QStringLiteral("Sa&ve..."), PlannerSavePlace, 8.25);
        m_openButton =
            MakeCommandButton(screen, "openScenarioButton", QStringLiteral("&Open..."), PlannerOpenPlace, 8.25);
        // In the column's order: Work Backwards, Save, Open, then the events.
        if (auto* workBackwards = screen->findChild<QPushButton*>(QStringLiteral("workBackwardsButton")))
            QWidget::setTabOrder(workBackwards, m_saveButton);
    } else if (auto* workBackwards = screen->findChild<QPushButton*>(QStringLiteral("workBackwardsButton"))) {
        // Mortgage Tables already has a bar below its commands, holding Work Backwards at its left
        // (225 to 2340 twips): Save and Open follow it there, in the order of the tab chain.
        m_saveButton =
            MakeCommandButton(screen, "saveScenarioButton", QStringLiteral("Sa&ve..."), {2505, 6420, 1545, 325});
        m_openButton =
            MakeCommandButton(screen, "openScenarioButton", QStringLiteral("&Open..."), {4215, 6420, 1455, 325});
        QWidget::setTabOrder(workBackwards, m_saveButton);
    } else {
        const QRect grown = TwipsRect(0, 0, ScreenWidth, BarTop + BarHeight);
        screen->setFixedSize(grown.size());
        m_bar = new QLabel(screen);
        m_bar->setObjectName(QStringLiteral("fileCommandBar"));
        m_bar->setAccessibleName(QStringLiteral("File commands"));
        m_bar->setFrameStyle(QFrame::Box | QFrame::Plain);
        PlaceControl(m_bar, {0, BarTop, ScreenWidth, BarHeight});
        m_saveButton =
            MakeCommandButton(screen, "saveScenarioButton", QStringLiteral("Sa&ve..."), {225, 6420, 1545, 325});
        m_openButton =
            MakeCommandButton(screen, "openScenarioButton", QStringLiteral("&Open..."), {2205, 6420, 1455, 325});
        QWidget::setTabOrder(m_calculateButton, m_saveButton);
    }
    m_saveButton->setToolTip(QStringLiteral("Save these entries to a file (Ctrl+S)"));
    m_openButton->setToolTip(QStringLiteral("Open a saved file and calculate it (Ctrl+O)"));
    QWidget::setTabOrder(m_saveButton, m_openButton);

    // A command landing while the Entry Form or a message box runs is dropped.
    ConnectCommand(m_saveButton, this, [this] { onSaveClicked(); });
    ConnectCommand(m_openButton, this, [this] { onOpenClicked(); });
    auto* saveKey = new QShortcut(QKeySequence::Save, screen);
    auto* openKey = new QShortcut(QKeySequence::Open, screen);
    connect(saveKey, &QShortcut::activated, m_saveButton, &QPushButton::click);
    connect(openKey, &QShortcut::activated, m_openButton, &QPushButton::click);

    // Connected after the screen's own command, so it runs once the calculation is done. The
    // planner's Save reads its entries and events as they are shown, so it needs no record of it.
    if (m_calculateButton && m_which != ScenarioScreen::MortgagePlanner)
        connect(m_calculateButton, &QPushButton::clicked, this, [this] { afterCalculate(); });
}

ScenarioCommands* ScenarioCommands::of(QWidget* screen)
{
    return screen ? screen->findChild<ScenarioCommands*>(QStringLiteral("scenarioCommands")) : nullptr;
}

QString ScenarioCommands::caption() const
{
    switch (m_which) {
    case ScenarioScreen::MortgageTables:
        return QStringLiteral("Mortgage Tables");
    case ScenarioScreen::MortgageComparisons:
        return QStringLiteral("Mortgage Comparisons");
    case ScenarioScreen::MortgagePlanner:
        break;
    }
    return QStringLiteral("Mortgage Planner");
}

void ScenarioCommands::tell(const QString& text) const
{
    m_services.messages.show(text, caption(), MessageButtons::Ok);
}

void ScenarioCommands::afterCalculate()
{
    const SharedState& state = m_services.state;
    if (m_which == ScenarioScreen::MortgageTables) {
        m_calculatedRateFactor = state.rateFactor;
        return;
    }
    auto* comparisons = qobject_cast<ComparisonsScreen*>(m_screen);
    if (!comparisons)
        return;
    const auto rows = static_cast<std::size_t>(comparisons->comparisonState().RowsCompared);
    if (rows < m_rows.size())
        m_rows.clear();
    if (rows > m_rows.size())
        m_rows.push_back(shownLoan(state.rateFactor));
}

ScenarioLoan ScenarioCommands::shownLoan(RateFactor rateFactor) const
{
    const SharedState& state = m_services.state;
    ScenarioLoan loan;
    loan.principal = state.loan.principal;
    loan.annualRate = state.loan.annualRate;
    // A term that is not a whole number of years in range is left for the file's reader to refuse.
    const double years = state.loan.years.toDouble();
    loan.years = std::isfinite(years) && years >= 0 && years <= 1e6 ? static_cast<int>(std::lround(years)) : 1000000;
    if (Currency::fromWhole(loan.years) != state.loan.years)
        loan.years = -1;
    loan.compounding = m_entry->compounding().value_or(Compounding::Monthly);
    loan.frequency = m_entry->frequency().value_or(PaymentFrequency::Monthly);
    loan.rateFactor = rateFactor;
    // The payments of the term's years: those beyond it take no part in a calculation.
    for (int y = 1; y <= std::min(loan.years, YearRows); ++y)
        if (state.additionalPayments.amount(y) > Currency())
            loan.additionalPayments.push_back({y, state.additionalPayments.amount(y)});
    return loan;
}

Scenario ScenarioCommands::scenarioToSave(const QString& path) const
{
    const SharedState& state = m_services.state;
    Scenario scenario;
    scenario.title =
        m_path.isEmpty() || QFileInfo(m_path) != QFileInfo(path) ? ScenarioTitleFromPath(path.toStdString()) : m_title;
    if (m_which == ScenarioScreen::MortgageTables) {
        scenario.kind = ScenarioKind::Table;
        // The rate factor of the figures on show; with none on show, the one the next Calculate uses.
        const RateFactor rateFactor =
            state.ResultCount != 0 && m_calculatedRateFactor ? *m_calculatedRateFactor : state.rateFactor;
        scenario.loan = shownLoan(rateFactor);
        if (const auto* tables = qobject_cast<const MortgageTablesScreen*>(m_screen))
            scenario.view = tables->view();
    } else if (m_which == ScenarioScreen::MortgagePlanner) {
        scenario.kind = ScenarioKind::Plan;
        if (const auto* planner = qobject_cast<const MortgagePlannerScreen*>(m_screen))
            if (const std::optional<PlanRequest> request = planner->currentRequest())
                scenario.plan = *request;
    } else {
        scenario.kind = ScenarioKind::Comparison;
        scenario.rows = m_rows;
    }
    return scenario;
}

bool ScenarioCommands::saveFile(const QString& path)
{
    const QString name = FileName(path);
    if (m_which == ScenarioScreen::MortgageComparisons && m_rows.empty()) {
        tell(QStringLiteral("There are no compared rows to save. Calculate."));
        return false;
    }
    const auto* planner = qobject_cast<const MortgagePlannerScreen*>(m_screen);
    if ((m_entry && m_entry->hasUnreadableEntry()) || (planner && !planner->currentRequest())) {
        m_services.messages.show(QStringLiteral("Wrong entry, try again"), QStringLiteral("Help"), MessageButtons::Ok);
        return false;
    }
    const Scenario scenario = scenarioToSave(path);
    const std::string text = ScenarioText(scenario);
    // What could not be opened again is not saved (a term beyond 40 years, an amount of 0).
    try {
        ReadScenario(text, name.toStdString());
    } catch (const ScenarioError& e) {
        tell(QString::fromStdString(e.what()) + QStringLiteral(" (nothing was saved)"));
        return false;
    }
    const FileWriteResult result = WriteWholeFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (!result.written) {
        tell(QStringLiteral("The file %1 could not be saved: %2").arg(QDir::toNativeSeparators(path), result.reason));
        return false;
    }
    setFile(path, scenario.title);
    return true;
}

bool ScenarioCommands::openFile(const QString& path)
{
    const QString name = FileName(path);
    Scenario scenario;
    try {
        scenario = ReadScenarioFile(QFile::encodeName(path).toStdString(), name.toStdString());
    } catch (const ScenarioError& e) {
        tell(QString::fromStdString(e.what()));
        return false;
    }
    const ScenarioKind kind = m_which == ScenarioScreen::MortgageTables        ? ScenarioKind::Table
                              : m_which == ScenarioScreen::MortgageComparisons ? ScenarioKind::Comparison
                                                                               : ScenarioKind::Plan;
    if (scenario.kind != kind) {
        const QString where = scenario.kind == ScenarioKind::Table ? QStringLiteral("the Mortgage Tables screen")
                              : scenario.kind == ScenarioKind::Comparison
                                  ? QStringLiteral("the Mortgage Comparisons screen")
                                  : QStringLiteral("the Mortgage Planner screen");
        tell(QStringLiteral("%1 holds a %2; open it with %3.").arg(name, KindText(scenario.kind), where));
        return false;
    }
    if (const QString fault = ShowingFault(scenario, name); !fault.isEmpty()) {
        tell(fault);
        return false;
    }
    show(scenario, path);
    return true;
}

void ScenarioCommands::fillEntries(const ScenarioLoan& loan)
{
    SharedState& state = m_services.state;
    // Each typed field is given the exact amount and read as if the user had typed it and left it,
    // so it shows in its usual form; the stored value is then the file's exactly.
    const auto fill = [&](EntryFields::Field field, QWidget* control, Currency value, Currency& stored) {
        const QString text = QString::fromStdString(ScenarioAmountText(value));
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(text);
        else if (auto* list = qobject_cast<QComboBox*>(control))
            list->setEditText(text);
        m_entry->setInputChanged(true);
        m_entry->normaliseField(field);
        stored = value;
    };
    fill(EntryFields::Field::Principal, m_entry->principalField(), loan.principal, state.loan.principal);
    fill(EntryFields::Field::Rate, m_screen->findChild<QComboBox*>(QStringLiteral("rateList")), loan.annualRate,
         state.loan.annualRate);
    fill(EntryFields::Field::Term, m_screen->findChild<QComboBox*>(QStringLiteral("termList")),
         Currency::fromWhole(loan.years), state.loan.years);
    m_screen->findChild<QComboBox*>(QStringLiteral("compoundingList"))->setCurrentIndex(PositionOf(loan.compounding));
    m_entry->frequencyList()->setCurrentIndex(PositionOf(loan.frequency));

    // What OK on the Entry Form leaves: the term's years numbered, their amounts and the count.
    ClearAdditionalPayments(state);
    const int offered = std::min(loan.years, YearRows);
    state.AdditionalPaymentYears = offered;
    for (int y = 1; y <= offered; ++y)
        state.additionalPayments.byYear(1, y) = Currency::fromWhole(y);
    for (const ScenarioPayment& payment : loan.additionalPayments)
        state.additionalPayments.byYear(2, payment.year) = payment.amount;
    state.additionalPayments.acceptedCount = static_cast<int>(loan.additionalPayments.size());
    m_entry->setInputChanged(false);
}

void ScenarioCommands::calculateWith(const ScenarioLoan& loan)
{
    // The file's rate factor for this calculation only: the Personalize setting comes back after.
    SharedState& state = m_services.state;
    const RateFactor setting = state.rateFactor;
    state.rateFactor = loan.rateFactor;
    ApplyRateFactor(state);
    m_calculateButton->click();
    state.rateFactor = setting;
    ApplyRateFactor(state);
}

void ScenarioCommands::show(const Scenario& scenario, const QString& path)
{
    SharedState& state = m_services.state;
    const RateFactor setting = state.rateFactor;
    std::vector<RateFactor> factors;
    if (m_which == ScenarioScreen::MortgagePlanner) {
        // The planner's days list is its own: it takes the file's, the Personalize setting is not
        // involved.
        if (auto* planner = qobject_cast<MortgagePlannerScreen*>(m_screen))
            planner->showPlan(scenario.plan);
        setFile(path, scenario.title);
        return;
    }
    if (m_which == ScenarioScreen::MortgageTables) {
        fillEntries(scenario.loan);
        auto* option =
            m_screen->findChild<QRadioButton*>(scenario.view == TableView::All ? QStringLiteral("allPaymentsOption")
                                                                               : QStringLiteral("annualTotalsOption"));
        option->setChecked(true);
        calculateWith(scenario.loan);
        factors.push_back(scenario.loan.rateFactor);
    } else {
        emit startingNewComparison();
        m_rows.clear();
        for (const ScenarioLoan& row : scenario.rows) {
            fillEntries(row);
            calculateWith(row);
            factors.push_back(row.rateFactor);
        }
    }
    setFile(path, scenario.title);

    std::sort(factors.begin(), factors.end());
    factors.erase(std::unique(factors.begin(), factors.end()), factors.end());
    if (factors.size() == 1 && factors.front() == setting)
        return;
    // Told, never changed silently: the figures use the file's days in a year, the setting stays.
    QStringList days;
    for (const RateFactor factor : factors)
        days << QString::fromLatin1(Word(factor).data());
    const QString setDays = QString::fromLatin1(Word(setting).data());
    tell(QStringLiteral("%1 was saved with %2 days in a year; it is calculated with them. Your Personalize "
                        "setting, %3 days, is unchanged and is used for the next Calculate.")
             .arg(FileName(path), days.join(QStringLiteral(" and ")), setDays));
}

void ScenarioCommands::setFile(const QString& path, const std::string& title)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_title = title;
    m_screen->setWindowTitle(FileName(path) + QStringLiteral(" - ") + caption());
}

void ScenarioCommands::onSaveClicked()
{
    // The field being left is stored first, whichever way the command was given.
    m_saveButton->setFocus(Qt::ShortcutFocusReason);
    if (!m_services.files)
        return;
    const QString suggested =
        m_path.isEmpty() ? QDir(ScenarioStartFolder()).filePath(caption() + QStringLiteral(".norvane")) : m_path;
    QString path = m_services.files->saveFileName(QStringLiteral("Save"), suggested, ScenarioFileFilter());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".norvane");
    saveFile(path);
}

void ScenarioCommands::onOpenClicked()
{
    m_openButton->setFocus(Qt::ShortcutFocusReason);
    if (!m_services.files)
        return;
    const QString start = m_path.isEmpty() ? ScenarioStartFolder() : QFileInfo(m_path).absolutePath();
    const QString path = m_services.files->openFileName(QStringLiteral("Open"), start, ScenarioFileFilter());
    if (!path.isEmpty())
        openFile(path);
}

bool OpenScenarioOnItsScreen(Services& services, const QString& path, const std::function<QWidget*()>& openTables,
                             const std::function<QWidget*()>& openComparisons,
                             const std::function<QWidget*()>& openPlanner)
{
    const QString name = FileName(path);
    Scenario scenario;
    try {
        scenario = ReadScenarioFile(QFile::encodeName(path).toStdString(), name.toStdString());
    } catch (const ScenarioError& e) {
        services.messages.show(QString::fromStdString(e.what()), QStringLiteral("Norvane"), MessageButtons::Ok);
        return false;
    }
    if (const QString fault = ShowingFault(scenario, name); !fault.isEmpty()) {
        services.messages.show(fault, QStringLiteral("Norvane"), MessageButtons::Ok);
        return false;
    }
    QWidget* screen = scenario.kind == ScenarioKind::Table        ? openTables()
                      : scenario.kind == ScenarioKind::Comparison ? openComparisons()
                                                                  : openPlanner();
    if (ScenarioCommands* commands = ScenarioCommands::of(screen))
        commands->show(scenario, path);
    return true;
}
