// norvane-cli: the mortgage table and the comparison of the Norvane screens, and the searches that
// work a loan backwards, on the command line.

#include "cli/commands.h"
#include "cli/loan_options.h"
#include "cli/plan_options.h"
#include "cli/scenario_options.h"
#include "cli/solve_commands.h"

#include "core/choices.h"
#include "core/shared_state.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Option texts kept as given; ReadOutput reads and checks them after parsing, so a bad value
// becomes an OptionError naming the option rather than a parse error. The defaults show in the
// help through capture_default_str.
struct CommonOptions
{
    std::string symbol = "$";
    std::string linesPerPage = "59";
    std::string format = "text";
};

// Each command binds its own CommonOptions, except that all five solve subcommands share
// solveCommon. Only one subcommand is ever parsed, so the instances never overwrite each other's
// values.
void AddCommonOptions(CLI::App& command, CommonOptions& common)
{
    command.add_option("--symbol", common.symbol, "Currency symbol put in front of amounts")
        ->type_name("CHAR")
        ->capture_default_str();
    command.add_option("--lines-per-page", common.linesPerPage, "Printable lines per report page")
        ->type_name("LINES")
        ->capture_default_str();
    command.add_option("--format", common.format, "Output: text (the printed report), csv or json")
        ->type_name("FORMAT")
        ->capture_default_str();
}

// Reads the format first, then the symbol, then the page length, so the first bad text is the one
// reported. The page length must be whole and within 1 to 32767 before it is cast to int: "60"
// gives 60, while "0" and "40000" throw.
OutputOptions ReadOutput(const CommonOptions& common)
{
    OutputOptions output;
    output.format = FormatOf(common.format);
    CheckSymbol(common.symbol);
    output.symbol = common.symbol;
    const double lines = ReadWholeNumber(common.linesPerPage, "--lines-per-page");
    if (lines < 1 || lines > 32767)
        throw OptionError("--lines-per-page: \"" + common.linesPerPage + "\" is not between 1 and 32767");
    output.linesPerPage = static_cast<int>(lines);
    return output;
}

// Writes the output bytes by size, so the text goes out unchanged. Any message goes to stderr on
// its own line. If stdout cannot be flushed, the result's status is replaced by ExitRefused.
int Finish(const CommandResult& result)
{
    std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    if (!result.message.empty())
        std::cerr << result.message << '\n';
    return std::fflush(stdout) == 0 ? result.status : ExitRefused;
}

// Today in the local time zone, for the default first payment date.
CivilDate Today()
{
    // localtime_r fills a std::tm whose year counts from 1900 and whose month counts from 0. That
    // is why 1900 and 1 are added to give a calendar year and month.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Puts a bar only between names: {"monthly","weekly"} gives "monthly|weekly", and an empty list
// gives "".
std::string Join(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : "|") + name;
    return list;
}

// The loan's entries, as the table command and every solve command take them.
void AddLoanOptions(CLI::App& command, LoanOptions& loan)
{
    // Binds straight into the LoanOptions passed in. The table and every solve subcommand pass the
    // same `loan`, and whichever subcommand was parsed fills it. The help lists are built from the
    // same name lists that CompoundingOf, FrequencyOf and RateFactorOf are documented to accept.
    command.add_option("--principal", loan.principal, "Principal amount of the mortgage")
        ->type_name("NUMBER")
        ->capture_default_str();
    command.add_option("--rate", loan.rate, "Annual interest rate in percent")
        ->type_name("NUMBER")
        ->capture_default_str();
    command.add_option("--years", loan.years, "Amortization period in whole years (at most 40)")
        ->type_name("YEARS")
        ->capture_default_str();
    command.add_option("--compounding", loan.compounding, "Interest compounding: " + Join(CompoundingNames()))
        ->type_name("NAME")
        ->capture_default_str();
    command.add_option("--frequency", loan.frequency, "Frequency and type of each payment: " + Join(FrequencyNames()))
        ->type_name("NAME")
        ->capture_default_str();
    command.add_option("--days", loan.days, "Rate factor, days in a year: " + Join(DaysNames()))
        ->type_name("DAYS")
        ->capture_default_str();
}

// allow_extra_args(false) makes each --extra take exactly one value, so two payments need "--extra
// 5:1000 --extra 10:500". The texts stay raw until main reads them with ReadExtra.
void AddExtraOption(CLI::App& command, std::vector<std::string>& extras)
{
    command
        .add_option("--extra", extras,
                    "Additional payment YEAR:AMOUNT, added at the start of that year; "
                    "repeatable")
        ->type_name("YEAR:AMOUNT")
        ->allow_extra_args(false);
}

// The output options of the searches: the format and the currency symbol of the text.
void AddSearchOutputOptions(CLI::App& command, CommonOptions& common)
{
    // Gives no --lines-per-page, so ReadOutput for solve and match always reads the default "59".
    command.add_option("--symbol", common.symbol, "Currency symbol put in front of amounts in text")
        ->type_name("CHAR")
        ->capture_default_str();
    command.add_option("--format", common.format, "Output: text, csv or json")
        ->type_name("FORMAT")
        ->capture_default_str();
}

// The scenario file options every calculating command takes.
struct ScenarioFileOptions
{
    // Empty means --scenario was not given; the file named here is read before the options are
    // applied.
    std::string open;
    // Empty means nothing is saved. Otherwise the resolved entries are written to this file before
    // the calculation runs.
    std::string save;
    // Empty unless --title is given; NewScenario then takes the opened file's title or derives one
    // from the save path.
    std::string title;
};

// `what` is spliced into the help of --scenario and --save-scenario, so each command can say what
// its file holds.
void AddScenarioOptions(CLI::App& command, ScenarioFileOptions& files, const char* what)
{
    command
        .add_option("--scenario", files.open,
                    std::string("Calculate the ") + what + " saved in FILE; options given here replace its values")
        ->type_name("FILE");
    command
        .add_option("--save-scenario", files.save,
                    std::string("Save the ") + what + " these options describe to FILE (.norvane), then calculate")
        ->type_name("FILE");
    command.add_option("--title", files.title, "Title of the saved file (default: the opened file's, or FILE's name)")
        ->type_name("TEXT");
}

// The loan options the line did not give take the saved loan's values.
void FillLoanFromScenario(const CLI::App& command, LoanOptions& loan, const ScenarioLoan& saved)
{
    // For each of the six loan options, a count of zero means the line did not give it, so the
    // file's value replaces the built-in default. Options that were given keep the line's value.
    // For example, a file with rate 6 and a line with --years 20 gives rate 6 and years 20. Extras
    // are not in this table; the caller handles them.
    const LoanOptions fromFile = LoanOptionsOf(saved);
    const std::pair<const char*, std::string LoanOptions::*> fields[] = {
        {"--principal", &LoanOptions::principal}, {"--rate", &LoanOptions::rate},
        {"--years", &LoanOptions::years},         {"--compounding", &LoanOptions::compounding},
        {"--frequency", &LoanOptions::frequency}, {"--days", &LoanOptions::days},
    };
    for (const auto& [option, field] : fields)
        if (command.count(option) == 0)
            loan.*field = fromFile.*field;
}

// Title rule: an explicit --title wins. If there is no --title but a file was opened, the opened
// file's title is kept, even when it is empty. With neither, the title comes from the
// --save-scenario path.
Scenario NewScenario(ScenarioKind kind, const ScenarioFileOptions& files, const std::string& openedTitle)
{
    Scenario scenario;
    scenario.kind = kind;
    scenario.title = !files.title.empty() || files.open.empty() ? files.title : openedTitle;
    if (scenario.title.empty() && files.open.empty())
        scenario.title = ScenarioTitleFromPath(files.save);
    return scenario;
}

} // namespace

int main(int argc, char** argv)
{
    // Each subcommand binds its own variables below; after parsing, main tests which one was
    // parsed.
    CLI::App app{"Norvane mortgage calculator: the amortization table and the comparison of loans, "
                 "with the same results as the Norvane screens, and the loan worked backwards."};
    app.name("norvane-cli");
    app.set_version_flag("--version", std::string("norvane-cli ") + NORVANE_VERSION);
    // Exactly one top-level subcommand must be given. That is what lets the dispatch after parsing
    // fall through to compare.
    app.require_subcommand(1);

    // Shared by table and every solve subcommand; the extras stay as texts and are read only after
    // any scenario file has supplied its values.
    LoanOptions loan;
    std::vector<std::string> extras;
    // Kept as text and read by TableViewOf after the loan has been checked.
    std::string view = "annual";
    CommonOptions tableCommon;
    CLI::App* table = app.add_subcommand("table", "Amortization table of one loan (Mortgage Tables)");
    AddLoanOptions(*table, loan);
    table->add_option("--view", view, "annual (one row per year) or all (every payment)")
        ->type_name("VIEW")
        ->capture_default_str();
    AddExtraOption(*table, extras);
    AddCommonOptions(*table, tableCommon);
    ScenarioFileOptions tableFiles;
    AddScenarioOptions(*table, tableFiles, "loan");

    // Each --row occurrence is one compared variant, read later by ReadRow.
    std::vector<std::string> rowTexts;
    CommonOptions compareCommon;
    CLI::App* compare = app.add_subcommand("compare", "Comparison of up to twelve loans (Mortgage Comparisons)");
    compare
        ->add_option("--row", rowTexts,
                     "One variant: principal=...,rate=...,years=...,compounding=...,frequency=...,days=...,"
                     "extra=YEAR:AMOUNT;YEAR:AMOUNT (keys left out take the table defaults); repeatable")
        ->type_name("KEY=VALUE,...")
        ->allow_extra_args(false);
    AddCommonOptions(*compare, compareCommon);
    ScenarioFileOptions compareFiles;
    AddScenarioOptions(*compare, compareFiles, "comparison (rows given with --row replace its rows)");

    // solve: one unknown of the loan, the other entries as for the table.
    struct SolveCommand
    {
        // The searched unknown passed to RunSolve.
        SolveFor unknown;
        const char* name;
        const char* description;
        // The one required option of this search. Its text lands in solveGiven, whatever its name.
        const char* option;
        const char* optionHelp;
        const char* typeName;
        // Set when the subcommand is registered, and used after parsing to find the one that ran.
        CLI::App* command = nullptr;
    };
    // Two searches share --by-years and two share --payment. The option names differ only for the
    // user, because every value goes into the one solveGiven string.
    std::vector<SolveCommand> solves = {
        {SolveFor::Principal, "principal", "The largest principal whose payment fits a budget", "--budget",
         "The most each regular payment may be", "AMOUNT"},
        {SolveFor::Payment, "payment", "The smallest payment that ends the loan within a number of years", "--by-years",
         "Years within which the loan must end", "YEARS"},
        {SolveFor::ExtraWithEveryPayment, "extra",
         "The smallest extra with every regular payment that ends the loan within a number of years", "--by-years",
         "Years within which the loan must end", "YEARS"},
        {SolveFor::Rate, "rate", "The annual rate, to 4 decimals, whose payment rounds to a given payment", "--payment",
         "The regular payment", "AMOUNT"},
        {SolveFor::Years, "years", "The payments and years a given payment takes to retire the loan", "--payment",
         "The regular payment", "AMOUNT"},
    };
    // One string serves all five searches; this holds because `solve` requires exactly one of
    // them.
    std::string solveGiven;
    CommonOptions solveCommon;
    CLI::App* solve = app.add_subcommand("solve", "Work a loan backwards: solve for one unknown");
    solve->require_subcommand(1);
    for (SolveCommand& each : solves) {
        each.command = solve->add_subcommand(each.name, each.description);
        // required() makes the parser refuse a search without its given value before any
        // calculation.
        each.command->add_option(each.option, solveGiven, each.optionHelp)->type_name(each.typeName)->required();
        AddLoanOptions(*each.command, loan);
        AddExtraOption(*each.command, extras);
        AddSearchOutputOptions(*each.command, solveCommon);
    }

    // Bound without defaults: principal, rate, years and payment must be given, and the two
    // optional checks stay as the parser leaves them.
    MatchOptions matchOptions;
    CommonOptions matchCommon;
    CLI::App* match = app.add_subcommand(
        "match", "Find the compounding, frequency, days in a year and rounding of a lender's payment");
    match->add_option("--principal", matchOptions.principal, "Principal amount of the mortgage")
        ->type_name("NUMBER")
        ->required();
    match->add_option("--rate", matchOptions.rate, "Annual interest rate in percent")->type_name("NUMBER")->required();
    match->add_option("--years", matchOptions.years, "Amortization period in whole years (at most 40)")
        ->type_name("YEARS")
        ->required();
    match->add_option("--payment", matchOptions.payment, "The lender's regular payment")
        ->type_name("AMOUNT")
        ->required();
    match->add_option("--balance-after", matchOptions.balanceAfter, "The lender's balance after N payments")
        ->type_name("N:AMOUNT");
    match->add_option("--first-interest", matchOptions.firstInterest, "The interest of the lender's first payment")
        ->type_name("AMOUNT");
    AddSearchOutputOptions(*match, matchCommon);
    // The plan binds its loan fields to planOptions.loan, which is separate from the table's
    // `loan`, and adds --months and --first-payment. Its view, format and symbol are plain strings
    // read inline later.
    PlanOptions planOptions;
    std::string planView = "all";
    std::string planFormat = "text";
    std::string planSymbol = "$";
    CLI::App* plan = app.add_subcommand("plan", "A dated plan with prepayments, payment changes and renewals "
                                                "(Mortgage Planner)");
    LoanOptions& planLoan = planOptions.loan;
    plan->add_option("--principal", planLoan.principal, "Principal amount of the mortgage")
        ->type_name("NUMBER")
        ->capture_default_str();
    plan->add_option("--rate", planLoan.rate, "Annual interest rate in percent")
        ->type_name("NUMBER")
        ->capture_default_str();
    plan->add_option("--years", planLoan.years, "Amortization period in whole years")
        ->type_name("YEARS")
        ->capture_default_str();
    plan->add_option("--months", planOptions.months,
                     "Amortization months beyond the years (0 to 11; at most 40 years in all)")
        ->type_name("MONTHS")
        ->capture_default_str();
    plan->add_option("--compounding", planLoan.compounding, "Interest compounding: " + Join(CompoundingNames()))
        ->type_name("NAME")
        ->capture_default_str();
    plan->add_option("--frequency", planLoan.frequency, "Frequency and type of each payment: " + Join(FrequencyNames()))
        ->type_name("NAME")
        ->capture_default_str();
    plan->add_option("--days", planLoan.days, "Rate factor, days in a year: " + Join(DaysNames()))
        ->type_name("DAYS")
        ->capture_default_str();
    plan->add_option("--first-payment", planOptions.firstPayment,
                     "Date of the first payment (default: the first day of next month)")
        ->type_name("YYYY-MM-DD");
    plan->add_option("--lump", planOptions.lumps,
                     "Lump sum paid with the first payment on or after DATE; \":lower\" lowers the payment "
                     "instead of shortening the term; repeatable")
        ->type_name("DATE:AMOUNT[:lower]")
        ->allow_extra_args(false);
    plan->add_option("--extra-each", planOptions.extras,
                     "AMOUNT added to every payment from FROM to TO (TO empty: to the end); repeatable")
        ->type_name("FROM:TO:AMOUNT[:lower]")
        ->allow_extra_args(false);
    plan->add_option("--payment-change", planOptions.paymentChanges,
                     "From DATE the regular payment becomes AMOUNT or rises by PCT percent; repeatable")
        ->type_name("DATE:AMOUNT|DATE:+PCT%")
        ->allow_extra_args(false);
    plan->add_option("--renew", planOptions.renewals,
                     "From DATE the annual rate is RATE; the payment is re-calculated over the remaining "
                     "amortization unless \":keep-payment\" is given; repeatable")
        ->type_name("DATE:RATE[:keep-payment]")
        ->allow_extra_args(false);
    plan->add_option("--view", planView, "all (every payment) or yearly (one row per calendar year)")
        ->type_name("VIEW")
        ->capture_default_str();
    plan->add_option("--symbol", planSymbol, "Currency symbol put in front of amounts")
        ->type_name("CHAR")
        ->capture_default_str();
    plan->add_option("--format", planFormat, "Output: text, csv or json")->type_name("FORMAT")->capture_default_str();
    ScenarioFileOptions planFiles;
    AddScenarioOptions(*plan, planFiles, "plan (events given here replace its events)");

    try {
        // A parse error leaves the bound variables unused, since each catch below returns at once.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CLI11 prints the help and returns its exit code.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Any other parse failure prints CLI11's message and a pointer to --help, and exits with
        // ExitBadOptions.
        std::cerr << "norvane-cli: " << e.what() << "\nRun with --help for more information.\n";
        return ExitBadOptions;
    }

    // Checks plan, then table, then each search, then match. Anything left must be compare,
    // because exactly one subcommand was required.
    try {
        if (plan->parsed()) {
            // The plan reads its output options inline and has no page length, so linesPerPage
            // stays at the value OutputOptions starts with.
            OutputOptions output;
            output.format = FormatOf(planFormat);
            CheckSymbol(planSymbol);
            output.symbol = planSymbol;
            const int view = PlanViewOf(planView);
            Scenario saved;
            if (!planFiles.open.empty()) {
                saved = ReadScenarioForCommand(planFiles.open, ScenarioKind::Plan);
                // The saved plan's entries are filled into a copy of the options. Only the options
                // the line did not give are then copied back, so every given option, including
                // --months and --first-payment, overrides the file.
                PlanOptions fromFile = planOptions;
                FillPlanLoanOptions(fromFile, saved.plan);
                const std::pair<const char*, std::pair<std::string*, const std::string*>> fields[] = {
                    {"--principal", {&planLoan.principal, &fromFile.loan.principal}},
                    {"--rate", {&planLoan.rate, &fromFile.loan.rate}},
                    {"--years", {&planLoan.years, &fromFile.loan.years}},
                    {"--months", {&planOptions.months, &fromFile.months}},
                    {"--compounding", {&planLoan.compounding, &fromFile.loan.compounding}},
                    {"--frequency", {&planLoan.frequency, &fromFile.loan.frequency}},
                    {"--days", {&planLoan.days, &fromFile.loan.days}},
                    {"--first-payment", {&planOptions.firstPayment, &fromFile.firstPayment}},
                };
                for (const auto& [option, values] : fields)
                    if (plan->count(option) == 0)
                        *values.first = *values.second;
            }
            // Today is passed in so that an absent --first-payment becomes the first day of next
            // month.
            PlanRequest request = ReadPlanRequest(planOptions, Today());
            // Any one event option replaces all of the saved events. With none given, the saved
            // file's events are used unchanged.
            const bool eventsGiven = plan->count("--lump") + plan->count("--extra-each") +
                                         plan->count("--payment-change") + plan->count("--renew") >
                                     0;
            if (!planFiles.open.empty() && !eventsGiven)
                request.events = saved.plan.events;
            // Saves the request as resolved. A plan saved without --first-payment therefore stores
            // the date computed from today, and the file is written before the plan is calculated.
            if (!planFiles.save.empty()) {
                Scenario scenario = NewScenario(ScenarioKind::Plan, planFiles, saved.title);
                scenario.plan = request;
                SaveScenarioForCommand(planFiles.save, scenario);
            }
            return Finish(RunPlan(request, view, output));
        }
        if (table->parsed()) {
            // The output options are read first, so a bad --format or --symbol is reported before
            // any scenario file is opened.
            const OutputOptions output = ReadOutput(tableCommon);
            Scenario saved;
            if (!tableFiles.open.empty()) {
                saved = ReadScenarioForCommand(tableFiles.open, ScenarioKind::Table);
                FillLoanFromScenario(*table, loan, saved.loan);
                // Saved extras are taken only when the line gives no --extra. Given --extra values
                // replace the saved ones rather than adding to them, because `loan.extras` starts
                // empty.
                if (table->count("--extra") == 0)
                    loan.extras = LoanOptionsOf(saved.loan).extras;
                // The saved view is turned back into its text so that TableViewOf below reads it
                // like a line value.
                if (table->count("--view") == 0)
                    view = std::string(Word(saved.view));
            }
            for (const std::string& extra : extras)
                loan.extras.push_back(ReadExtra(extra, "--extra"));
            // The empty `where` gives messages without a row prefix. This runs after the file and
            // line values are merged, so the merged loan is what gets checked.
            CheckLoan(loan, "");
            const TableView tableView = TableViewOf(view);
            if (!tableFiles.save.empty()) {
                Scenario scenario = NewScenario(ScenarioKind::Table, tableFiles, saved.title);
                // Saved only after CheckLoan and TableViewOf have passed, so a refused loan is
                // never written.
                scenario.loan = ScenarioLoanOf(loan, tableFiles.save);
                scenario.view = tableView;
                SaveScenarioForCommand(tableFiles.save, scenario);
            }
            return Finish(RunTable(loan, tableView, output));
        }
        for (const SolveCommand& each : solves) {
            if (!each.command->parsed())
                continue;
            // Searches take no scenario file. The loan is the line's options and built-in
            // defaults, plus any --extra texts.
            const OutputOptions output = ReadOutput(solveCommon);
            for (const std::string& extra : extras)
                loan.extras.push_back(ReadExtra(extra, "--extra"));
            CheckLoan(loan, "");
            // solveGiven reaches RunSolve as raw text; the search reads it.
            return Finish(RunSolve(each.unknown, loan, solveGiven, output));
        }
        if (match->parsed())
            return Finish(RunMatch(matchOptions, ReadOutput(matchCommon)));
        const OutputOptions output = ReadOutput(compareCommon);
        std::vector<LoanOptions> loans;
        Scenario saved;
        // Rows from the file are used only when no --row is given. One --row replaces every saved
        // row, and having neither --row nor --scenario is refused.
        if (!compareFiles.open.empty()) {
            saved = ReadScenarioForCommand(compareFiles.open, ScenarioKind::Comparison);
            if (rowTexts.empty())
                for (const ScenarioLoan& row : saved.rows)
                    loans.push_back(LoanOptionsOf(row));
        } else if (rowTexts.empty()) {
            throw OptionError("compare: --row or --scenario is required");
        }
        for (std::size_t i = 0; i < rowTexts.size(); ++i) {
            // Rows are numbered from 1 in messages, so a bad second row reports "--row 2".
            const std::string where = "--row " + std::to_string(i + 1);
            loans.push_back(ReadRow(rowTexts[i], where));
            CheckLoan(loans.back(), where);
        }
        // Writes each compared row to the file before the comparison is calculated.
        if (!compareFiles.save.empty()) {
            Scenario scenario = NewScenario(ScenarioKind::Comparison, compareFiles, saved.title);
            for (const LoanOptions& row : loans)
                scenario.rows.push_back(ScenarioLoanOf(row, compareFiles.save));
            SaveScenarioForCommand(compareFiles.save, scenario);
        }
        return Finish(RunCompare(loans, output));
    } catch (const OptionError& e) {
        std::cerr << "norvane-cli: " << e.what() << '\n';
        return ExitBadOptions;
    } catch (const ScenarioError& e) {
        std::cerr << "norvane-cli: " << e.what() << '\n';
        return ExitRefused;
    }
}
