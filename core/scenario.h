#pragma once

// Scenario files (".norvane"): a Mortgage Tables loan, a Mortgage Comparisons session or a dated
// plan, kept as one small JSON document a user can save, open again and hand to norvane-cli.
//
// The format, version 1 (UTF-8 JSON, at most 1 MiB):
//
//   {
//     "format": "norvane-scenario",
//     "version": 1,
//     "kind": "table" | "comparison" | "plan",
//     "title": "free text",
//     "loan": LOAN plus "view": "annual" | "all"            (kind "table")
//     "rows": [LOAN, ...]                                   (kind "comparison", 1 to 12 in row order)
//     "plan": PLAN                                          (kind "plan")
//   }
//
//   LOAN: "principal" and "annualRate" (percent) as exact decimal strings ("250000", "7.125": digits
//   with at most one point and four decimals), "years" (1 to 40), "compounding", "frequency" and
//   "rateFactor" as the words norvane-cli takes for --compounding, --frequency and --days, and
//   "additionalPayments": [{"year": 3, "amount": "5000"}, ...] (years within the term, each once,
//   amounts above 0).
//
//   PLAN: "principal", "annualRate", "years" (0 to 40), "months" (0 to 11; 1 month to 40 years in
//   all), "compounding", "frequency", "rateFactor", "firstPayment" ("YYYY-MM-DD") and "events":
//   [{"kind": "lump" | "extra-each" | "payment-change" | "renewal", "date": "YYYY-MM-DD", ...}] with
//   "amount" and "effect" ("shorten-term" | "lower-payment") for a lump sum; "until" (a date or
//   null), "amount" and "effect" for an extra with every payment; "amount" or "percent" for a
//   payment change; "rate" and "keepPayment" (true | false) for a renewal.
//
// A reader of version 1 refuses a newer version, unknown keys and values outside these ranges, with
// a message that names the file and what is wrong.

#include "core/choices.h"
#include "core/currency.h"
#include "core/plan.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view ScenarioFormatName = "norvane-scenario";
inline constexpr int ScenarioFormatVersion = 1;
inline constexpr std::string_view ScenarioExtension = ".norvane";
inline constexpr std::size_t ScenarioSizeLimit = 1024 * 1024;
// The longest amortization the screens and norvane-cli calculate.
inline constexpr int ScenarioYearLimit = 40;
// The rows of the Mortgage Comparisons screen.
inline constexpr int ScenarioRowLimit = 12;

// A file that cannot be read or written; the message names the file and the fault.
class ScenarioError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class ScenarioKind {
    Table,
    Comparison,
    Plan
};

struct ScenarioPayment
{
    int year = 0;
    Currency amount;

    friend bool operator==(const ScenarioPayment&, const ScenarioPayment&) = default;
};

// One loan of Mortgage Tables, or one row of Mortgage Comparisons.
struct ScenarioLoan
{
    Currency principal = Currency::fromWhole(100000);
    Currency annualRate = Currency::fromWhole(10); // percent
    int years = 25;
    Compounding compounding = Compounding::Monthly;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    RateFactor rateFactor = RateFactor::Days365;
    // By year, ascending; amounts above 0.
    std::vector<ScenarioPayment> additionalPayments;

    friend bool operator==(const ScenarioLoan&, const ScenarioLoan&) = default;
};

struct Scenario
{
    ScenarioKind kind = ScenarioKind::Table;
    std::string title;
    ScenarioLoan loan; // Table
    TableView view = TableView::AnnualTotals;
    std::vector<ScenarioLoan> rows; // Comparison
    PlanRequest plan;               // Plan: its loan and events (not stressTest or currencySymbol)
};

// The file's text: the JSON document, two-blank indents, ending in a line feed. The same scenario
// always gives the same bytes.
std::string ScenarioText(const Scenario& scenario);

// Reads a file's bytes. `fileName` is what messages call the file. Throws ScenarioError.
Scenario ReadScenario(std::string_view content, std::string_view fileName);

// Reads the file at `path` (at most ScenarioSizeLimit bytes) and then as ReadScenario.
Scenario ReadScenarioFile(const std::string& path, std::string_view fileName);

// Replaces the file at `path` with `content` whole or not at all: the text goes to a temporary
// file in the same folder, which is flushed to the disk and renamed over the old file. On any
// failure the old file stays as it was, the temporary is removed and ScenarioError says why.
void WriteScenarioFile(const std::string& path, std::string_view content, std::string_view fileName);

// An amount as its exact, shortest decimal text: "100000", "7.125", "0.5".
std::string ScenarioAmountText(Currency amount);
// Digits with at most one point and four decimals; nothing for any other text or one too large.
std::optional<Currency> ReadScenarioAmount(std::string_view text);

// The title a new file gets: its name without the folder and without ".norvane".
std::string ScenarioTitleFromPath(std::string_view path);

// The words a message or a file uses for a kind.
std::string_view ScenarioKindWord(ScenarioKind kind);
