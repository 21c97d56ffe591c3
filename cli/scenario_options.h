#pragma once

// norvane-cli and scenario files: a saved loan, comparison or plan as the option texts the
// commands read (so options given on the line can replace any of them), and the options as a
// scenario to save. A file that cannot be read or saved throws ScenarioError naming it.

#include "cli/loan_options.h"
#include "cli/plan_options.h"
#include "core/scenario.h"

#include <string>
#include <vector>

// The file at `path`, which must hold a scenario of `kind` (the command that takes it is named in
// the message otherwise).
Scenario ReadScenarioForCommand(const std::string& path, ScenarioKind kind);

// A saved loan as the option texts of `table` or of one `--row`.
LoanOptions LoanOptionsOf(const ScenarioLoan& loan);
// Loan options that passed CheckLoan as a loan to save: the amounts as the calculation stores them
// (rounded to four decimals), the additional payments by year with the last amount given for a
// year, years without an amount left out. Throws ScenarioError for an amount too large to store.
ScenarioLoan ScenarioLoanOf(const LoanOptions& loan, const std::string& path);

// A saved plan's loan as the option texts of `plan` (its events stay in the request).
void FillPlanLoanOptions(PlanOptions& options, const PlanRequest& plan);

// Saves `scenario` to `path` whole or not at all. A scenario the reader would refuse (a term
// beyond 40 years, an amount of 0) is not written: the message says why.
void SaveScenarioForCommand(const std::string& path, const Scenario& scenario);
