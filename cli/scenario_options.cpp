/*
 * Converts between saved scenarios and the option texts the commands read. A saved loan becomes
 * LoanOptions, or fills PlanOptions for a plan, and options given on the line become a
 * ScenarioLoan to save. Amounts travel as ScenarioAmountText and choices as their Word, the same
 * words the parsers accept. Saving writes the text only after ReadScenario has accepted it.
 */
#include "cli/scenario_options.h"

#include "core/choices.h"
#include "core/format.h"

#include <algorithm>
#include <map>

Scenario ReadScenarioForCommand(const std::string& path, ScenarioKind kind)
{
    Scenario scenario = ReadScenarioFile(path, path);
    if (scenario.kind != kind) {
        // Indexed by the file's kind, so this list must follow the order of ScenarioKind's
        // enumerators.
        static const char* const commands[] = {"table", "compare", "plan"};
        throw ScenarioError(path + ": the file holds a " + std::string(ScenarioKindWord(scenario.kind)) +
                            "; open it with norvane-cli " + commands[static_cast<int>(scenario.kind)]);
    }
    return scenario;
}

LoanOptions LoanOptionsOf(const ScenarioLoan& loan)
{
    LoanOptions options;
    options.principal = ScenarioAmountText(loan.principal);
    options.rate = ScenarioAmountText(loan.annualRate);
    options.years = std::to_string(loan.years);
    options.compounding = std::string(Word(loan.compounding));
    options.frequency = std::string(Word(loan.frequency));
    options.days = std::string(Word(loan.rateFactor));
    // Each saved payment becomes one extra entry, kept in the saved order; ScenarioLoanOf folds
    // them back by year.
    for (const ScenarioPayment& payment : loan.additionalPayments)
        options.extras.push_back({payment.year, ScenarioAmountText(payment.amount)});
    return options;
}

ScenarioLoan ScenarioLoanOf(const LoanOptions& options, const std::string& path)
{
    try {
        ScenarioLoan loan;
        // A too-large amount makes the conversion throw ArithmeticError, which is caught below and
        // turned into ScenarioError naming the file.
        loan.principal = Currency::fromDouble(ReadLeadingNumber(options.principal));
        loan.annualRate = Currency::fromDouble(ReadLeadingNumber(options.rate));
        const double years = ReadLeadingNumber(options.years);
        // Clamped before the cast so the int conversion stays in range: 1e9 becomes 1000000, and a
        // fraction is dropped, so 2.9 becomes 2.
        loan.years = years > 1e6 ? 1000000 : static_cast<int>(years);
        // Dereferenced unchecked: the options must have passed CheckLoan, so each word parses.
        loan.compounding = *ParseCompounding(options.compounding);
        loan.frequency = *ParsePaymentFrequency(options.frequency);
        loan.rateFactor = *ParseRateFactor(options.days);
        // As on the Entry Form: a later amount for a year replaces an earlier one.
        std::map<int, Currency> byYear;
        // The map keeps the last amount for a year and sorts by year: year 3 given 500 and then 0
        // ends as 0, which the next loop leaves out.
        for (const ExtraPayment& extra : options.extras)
            byYear[extra.year] = Currency::fromDouble(ReadLeadingNumber(extra.amount));
        for (const auto& [year, amount] : byYear)
            if (amount > Currency())
                loan.additionalPayments.push_back({year, amount});
        return loan;
    } catch (const ArithmeticError&) {
        throw ScenarioError(path + ": the loan cannot be saved: an amount is too large");
    }
}

void FillPlanLoanOptions(PlanOptions& options, const PlanRequest& plan)
{
    // The same texts LoanOptionsOf gives, plus months and the first payment date; the plan's
    // events are not touched here.
    options.loan.principal = ScenarioAmountText(plan.principal);
    options.loan.rate = ScenarioAmountText(plan.annualRate);
    options.loan.years = std::to_string(plan.years);
    options.months = std::to_string(plan.months);
    options.loan.compounding = std::string(Word(plan.compounding));
    options.loan.frequency = std::string(Word(plan.frequency));
    options.loan.days = std::string(Word(plan.rateFactor));
    options.firstPayment = IsoDate(plan.firstPayment);
}

void SaveScenarioForCommand(const std::string& path, const Scenario& scenario)
{
    const std::string text = ScenarioText(scenario);
    // What cannot be opened again is not saved: the reader's limits are those of the calculations.
    try {
        // Parsing the exact text that would be written applies the limits a later open would; its
        // message gains " (nothing was saved)".
        ReadScenario(text, path);
    } catch (const ScenarioError& e) {
        throw ScenarioError(std::string(e.what()) + " (nothing was saved)");
    }
    // Reached only when the read-back succeeded.
    WriteScenarioFile(path, text, path);
}
