#pragma once

// The loan a command line describes, and the reading of the option texts into it. Any text that
// cannot be read throws OptionError with a message naming the option.

#include "core/choices.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class OptionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ExtraPayment
{
    int year = 0;
    std::string amount; // as given: digits with at most one decimal point
};

// One loan, with every choice given by its command-line name.
struct LoanOptions
{
    std::string principal = "100000";
    std::string rate = "10";
    std::string years = "25";
    std::string compounding = "monthly";
    std::string frequency = "monthly";
    std::string days = "365";
    std::vector<ExtraPayment> extras;
};

enum class OutputFormat {
    Text,
    Csv,
    Json
};

// The command-line names (the core's stable words) of the compounding choices and payment
// frequencies in their list order, and of the rate-factor rows (365.25 down to 360 days).
std::vector<std::string> CompoundingNames();
std::vector<std::string> FrequencyNames();
std::vector<std::string> DaysNames();

// The choice a name gives. Throw OptionError naming `option` for a name that is not in the list.
Compounding CompoundingOf(const std::string& name, std::string_view option);
PaymentFrequency FrequencyOf(const std::string& name, std::string_view option);
RateFactor RateFactorOf(const std::string& days, std::string_view option);
OutputFormat FormatOf(const std::string& name);
TableView TableViewOf(const std::string& name);

// An amount or rate: digits with at most one decimal point ("100000", "7.5", ".5").
double ReadAmount(const std::string& text, std::string_view option);
// A whole number of years.
double ReadWholeNumber(const std::string& text, std::string_view option);

// "YEAR:AMOUNT".
ExtraPayment ReadExtra(const std::string& text, std::string_view option);

// A compared variant: "key=value,key=value" with the keys principal, rate, years, compounding,
// frequency, days and extra ("YEAR:AMOUNT;YEAR:AMOUNT"). Keys left out keep the defaults.
// Errors name `where` ("--row 3").
LoanOptions ReadRow(const std::string& text, std::string_view where);

// Checks every text of the loan (numbers, names, additional-payment years within the term).
void CheckLoan(const LoanOptions& loan, std::string_view where);

// The currency symbol: empty or one character of the symbol box of the Personalize screen
// (IsCurrencySymbolText).
void CheckSymbol(const std::string& symbol);
