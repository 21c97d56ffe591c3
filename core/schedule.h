#pragma once

// The amortization schedule behind the Mortgage Tables screen's Calculate.

#include "core/currency.h"
#include "core/rates.h"

#include <string>
#include <string_view>

struct SharedState;

enum class ScheduleOutcome {
    Completed,
    TermLimit,        // "Wrong entry, 40 Years limit." titled with the screen's caption
    ArithmeticFailure // "Wrong entry, try again" titled "Help"
};

// How far a calculation got: a caller shows the fields whose values became available before a
// failure, so the user sees every value that was worked out before it stopped.
enum class ScheduleStage {
    None,
    RatesKnown,
    PaymentKnown,
    LoopDone,
    Finished
};

struct ScheduleInputs
{
    std::string compoundText;  // shown text of the compounding list
    std::string frequencyText; // shown text of the frequency list
    int tableView = 1;         // 1 Annual Totals, 2 All
};

struct ScheduleResult
{
    ScheduleOutcome outcome = ScheduleOutcome::Completed;
    ScheduleStage stage = ScheduleStage::None;

    FrequencyClass frequencyClass = FrequencyClass::Monthly;
    std::string daysText;
    double periodicRate = 0.0;
    double payment = 0.0;
    int lastRow = 0; // L
    float yearsToFinalPayment = 0.0f;
    int appliedAdditionalCount = 0;
    int appliedYears[46] = {};  // appliedYears[y] != 0 when year y's payment was applied
    double interestTotal = 0.0; // interest of the stored payments, summed unrounded
    Currency totalPaid;
    double baselineTotal = 0.0;
    Currency interestSavings;
};

// Reads LoanInputs, the rate factor and AdditionalPayments from `state`; writes ScheduleTable,
// AnnualTable (Annual Totals view only), PaymentsPerYear, YearsToFinalPayment and TableRowCount.
// Never throws: failures come back as the outcome, with what was produced before them.
ScheduleResult ComputeSchedule(SharedState& state, const ScheduleInputs& inputs);
