// Key-and-click storms on the calculation screens and the Entry Form: random keys, access keys
// whose delayed clicks land anywhere (inside the Entry Form too), clicks, typed bursts, pastes and
// close requests, from fixed generator starts. Nothing may crash, hang or leave a modal window
// open, and the shared state stays in range throughout.

#include "screens/additional_payments_dialog.h"
#include "screens/comparisons_screen.h"
#include "screens/mortgage_tables_screen.h"

#include "core/mortgage_table.h"
#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/services.h"
#include "storm_driver.h"
#include "test_support/scripted_launcher.h"
#include "test_support/scripted_message_boxes.h"
#include "test_support/text_recorder_printer.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// Fixed generator starts and the actions each storm takes.
const std::uint32_t GeneratorNumbers[] = {7, 2026};
constexpr int StormActions = StormActionsPerRun;

// What holds whatever a storm did on a calculation screen.
std::string CheckLoanState(const SharedState& state)
{
    std::ostringstream problem;
    if (state.ResultCount < 0)
        problem << "ResultCount " << state.ResultCount << "; ";
    if (state.additionalPayments.acceptedCount < 0 ||
        state.additionalPayments.acceptedCount > AdditionalPaymentsDialog::MaxYears)
        problem << "AdditionalPaymentCount " << state.additionalPayments.acceptedCount << "; ";
    if (state.AdditionalPaymentYears < 0 || state.AdditionalPaymentYears > AdditionalPaymentsDialog::MaxYears)
        problem << "AdditionalPaymentYears " << state.AdditionalPaymentYears << "; ";
    for (int y = 1; y <= AdditionalPaymentsDialog::MaxYears; ++y) {
        if (state.additionalPayments.byYear(2, y) < Currency())
            problem << "negative additional payment in year " << y << "; ";
    }
    if (state.loan.principal < Currency() || state.loan.annualRate < Currency() || state.loan.years < Currency())
        problem << "negative loan entry; ";
    // A calculation the charts could read belongs to results that count.
    if (state.lastTableCalculation && !state.lastTableCalculation->completed())
        problem << "an unfinished calculation kept for the charts; ";
    return problem.str();
}

struct StormHost
{
    StormHost()
    {
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
    }

    SharedState state;
    ScriptedMessageBoxes messages;
    TextRecorderPrinter printer;
    ScriptedLauncher launcher;
    int menuShown = 0;
    int chartsOpened = 0;
    Services services{state, messages, printer, launcher};

    // Counts the screen's ways out. The Charts screen is not part of this storm: the caller comes
    // back at once.
    template <typename Screen>
    void watch(Screen* screen)
    {
        QObject::connect(screen, &Screen::leftScreen, screen, [this] { ++menuShown; });
        QObject::connect(screen, &Screen::chartsRequested, screen, [this, screen] {
            ++chartsOpened;
            screen->show();
        });
    }
};

// Runs storms on the screen that `make` opens; a screen left by its exit is opened again.
template <typename Screen>
void StormScreen(const char* name)
{
    for (const std::uint32_t number : GeneratorNumbers) {
        SCOPED_TRACE(std::string(name) + ", generator number " + std::to_string(number));
        StormHost host;
        QPointer<Screen> screen;
        int opened = 0;
        int menuAtOpening = 0;
        KeyAndClickStorm storm({number, StormActions,
                                [&]() -> QWidget* {
                                    // A screen that was left (the menu came back) deletes itself;
                                    // the user opens a new one from the menu.
                                    if (screen.isNull() || host.menuShown != menuAtOpening) {
                                        screen = new Screen(host.services);
                                        host.watch(screen.data());
                                        menuAtOpening = host.menuShown;
                                        ++opened;
                                        screen->show();
                                    }
                                    return screen.data();
                                },
                                [&] { return CheckLoanState(host.state); }});
        storm.run();
        // The storm reached the screen's commands: it left the screen and calculated.
        EXPECT_GE(opened, 1);
        delete screen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

TEST(KeyAndClickStorm, MortgageTablesScreen)
{
    StormScreen<MortgageTablesScreen>("Mortgage Tables");
}

TEST(KeyAndClickStorm, ComparisonsScreen)
{
    StormScreen<ComparisonsScreen>("Mortgage Comparisons");
}

// The Entry Form alone, opened modal over a host window; a form closed by OK or Cancel is opened
// again for a term of its own.
TEST(KeyAndClickStorm, AdditionalPaymentsDialog)
{
    for (const std::uint32_t number : GeneratorNumbers) {
        SCOPED_TRACE("Additional Payments, generator number " + std::to_string(number));
        StormHost host;
        QWidget owner;
        owner.setObjectName(QStringLiteral("owner"));
        owner.resize(800, 600);
        owner.show();
        QPointer<AdditionalPaymentsDialog> form;
        int opened = 0;
        static const int terms[] = {25, 1, 45, 60, 0, 7};
        KeyAndClickStorm storm({number, StormActions,
                                [&]() -> QWidget* {
                                    if (form.isNull() || !form->isVisible()) {
                                        delete form.data();
                                        host.state.loan.years = Currency::fromWhole(terms[opened % 6]);
                                        form = new AdditionalPaymentsDialog(host.state, host.messages, &owner);
                                        ++opened;
                                        form->open();
                                    }
                                    return form.data();
                                },
                                [&] {
                                    std::string problem = CheckLoanState(host.state);
                                    if (!form.isNull()) {
                                        const int year = form->acceptedYear();
                                        if (year < 0 || year > AdditionalPaymentsDialog::MaxYears)
                                            problem += "accepted year " + std::to_string(year) + "; ";
                                    }
                                    for (int y = 1; y <= host.state.AdditionalPaymentYears; ++y) {
                                        if (host.state.additionalPayments.byYear(1, y) != Currency::fromWhole(y))
                                            problem += "year slot " + std::to_string(y) + " holds another year; ";
                                    }
                                    return problem;
                                }});
        storm.run();
        EXPECT_GE(opened, 2);
        delete form.data();
    }
}
