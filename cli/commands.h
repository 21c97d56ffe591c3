#pragma once

// The two calculations of the command line: they drive the core exactly as the Mortgage Tables
// and Mortgage Comparisons screens do for the same entries, and write the result as the printed
// report's text, CSV or JSON.

#include "cli/loan_options.h"

#include <string>
#include <vector>

// Exit status of the program.
enum ExitStatus {
    ExitSuccess = 0,
    ExitRefused = 1,
    ExitBadOptions = 2
};

struct OutputOptions
{
    OutputFormat format = OutputFormat::Text;
    std::string symbol = "$";
    int linesPerPage = 59;
};

struct CommandResult
{
    int status = ExitSuccess;
    std::string output;  // for standard output
    std::string message; // for standard error, one line without its line end
};

struct PlanRequest;

// `view`: 0 every payment, 1 one row per calendar year.
CommandResult RunPlan(const PlanRequest& request, int view, const OutputOptions& output);

// `loan` must have passed CheckLoan.
CommandResult RunTable(const LoanOptions& loan, TableView view, const OutputOptions& output);
CommandResult RunCompare(const std::vector<LoanOptions>& rows, const OutputOptions& output);
