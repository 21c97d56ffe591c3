#pragma once

// The option texts of `norvane-cli plan` read into a plan request: the loan (the table command's
// options, plus months and the first payment date) and the dated events. A text that cannot be
// read throws OptionError naming the option; a readable entry the plan cannot take (a day that
// does not exist, an event outside the amortization) is left for the plan to refuse.

#include "cli/loan_options.h"
#include "core/plan.h"

#include <string>
#include <vector>

struct PlanOptions
{
    LoanOptions loan;
    std::string months = "0";
    std::string firstPayment; // empty: the first day of next month
    std::vector<std::string> lumps;
    std::vector<std::string> extras;
    std::vector<std::string> paymentChanges;
    std::vector<std::string> renewals;
};

// "YYYY-MM-DD" with four, two and two digits (the day is not checked against the calendar).
CivilDate ReadDateText(const std::string& text, std::string_view option);

// The request for these options; `today` gives the default first payment date.
PlanRequest ReadPlanRequest(const PlanOptions& options, const CivilDate& today);

// The first day of the month after `today`.
CivilDate FirstOfNextMonth(const CivilDate& today);

// 0 every payment, 1 one row per calendar year.
int PlanViewOf(const std::string& name);
