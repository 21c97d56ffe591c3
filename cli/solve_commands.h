#pragma once

// The searches of the command line: solve for one unknown of a loan, or match a lender's figures
// to the conventions that make them. They run the core's searches (core/solve.h) and write the
// answer as text, CSV or JSON with every amount as exact decimal text.

#include "cli/commands.h"
#include "cli/loan_options.h"
#include "core/solve.h"

#include <string>

// What `norvane-cli match` reads, as given on the command line.
struct MatchOptions
{
    std::string principal;
    std::string rate;
    std::string years;
    std::string payment;
    std::string balanceAfter;  // "N:AMOUNT", or empty
    std::string firstInterest; // empty when not given
};

// `loan` must have passed CheckLoan. `given` is the text of the unknown's own option: the budget
// (Principal), the years of the deadline (Payment, ExtraWithEveryPayment) or the payment (Rate,
// Years). Throws OptionError when `given` cannot be read.
CommandResult RunSolve(SolveFor unknown, const LoanOptions& loan, const std::string& given,
                       const OutputOptions& output);

// Throws OptionError when an option cannot be read.
CommandResult RunMatch(const MatchOptions& match, const OutputOptions& output);
