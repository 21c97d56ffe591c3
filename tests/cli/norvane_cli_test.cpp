// Runs the built norvane-cli as a separate process and checks what it prints against what the core
// computes for the same entries, the way the screens drive it.

#include "core/comparison.h"
#include "core/csv.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/plain_text_report.h"
#include "core/rates.h"
#include "core/report_texts.h"
#include "core/shared_state.h"

#include "cli_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(NorvaneCliTest, CsvReaderFollowsTheRules)
{
    const auto records = ReadCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",,x\r\n\r\n");
    const std::vector<std::vector<std::string>> expected = {
        {"a", "b,c", "say \"hi\""}, {"two\r\nlines", "", "x"}, {""}};
    EXPECT_EQ(records, expected);
}

std::string Cents(Currency value)
{
    return PlainNumber(FormatMask(value, "####,,###.00"), "");
}

// The amount as a JSON reader sees it, against the stored amount, to the cent.
void ExpectCents(const nlohmann::json& value, Currency expected, const std::string& what)
{
    ASSERT_TRUE(value.is_number()) << what;
    EXPECT_NEAR(value.get<double>(), std::stod(Cents(expected)), 0.0000001) << what;
}

const std::vector<std::string> CompoundTexts = {"      Monthly", "    Bimonthly", "    Quarterly", "   Semiannual",
                                                "       Annual"};
const std::vector<std::string> CompoundNames = {"monthly", "bimonthly", "quarterly", "semiannual", "annual"};
const std::vector<std::string> FrequencyTexts = {"      Monthly", "  Semimonthly",  "      2 Weeks",
                                                 "      1 Week",  " Biweekly(Acc)", "   Weekly(Acc)"};
const std::vector<std::string> FrequencyNames = {"monthly", "semimonthly",  "biweekly",
                                                 "weekly",  "biweekly-acc", "weekly-acc"};
const std::vector<std::string> DaysNames = {"365.25", "365", "364", "363", "362", "361", "360"};

struct TableCase
{
    const char* name;
    double principal;
    double rate;
    int years;
    int compound;  // index into the compounding list
    int frequency; // index into the frequency list
    int days;      // rate-factor row
    TableView view;
    std::vector<std::pair<int, double>> extras;
};

constexpr TableView ViewAll = TableView::All;
constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;

const std::vector<TableCase> TableCases = {
    {"default annual", 100000, 10, 25, 0, 0, 1, ViewAnnualTotals, {}},
    {"default all", 100000, 10, 25, 0, 0, 1, ViewAll, {}},
    {"bimonthly semimonthly extras", 150000, 7.25, 20, 1, 1, 1, ViewAll, {{1, 10000}, {4, 2500.5}}},
    {"quarterly 2 weeks 360 days", 80000, 6.5, 30, 2, 2, 6, ViewAnnualTotals, {}},
    {"semiannual 1 week 364 days", 250000, 5.75, 25, 3, 3, 2, ViewAll, {{2, 5000}}},
    {"annual biweekly acc 365.25 days", 100000, 10, 25, 4, 4, 0, ViewAnnualTotals, {{3, 5000}, {5, 5000}}},
    {"monthly weekly acc 361 days", 320000.5, 4.125, 40, 0, 5, 5, ViewAll, {{1, 1000000}, {10, 20000}}},
    {"semiannual monthly paid in year one", 100000, 10, 25, 3, 0, 1, ViewAnnualTotals, {{1, 99000}}},
};

std::vector<std::string> TableArgs(const TableCase& c, const std::string& format)
{
    std::vector<std::string> args = {"table",
                                     "--principal",
                                     FormatMask(c.principal, "0.########"),
                                     "--rate",
                                     FormatMask(c.rate, "0.########"),
                                     "--years",
                                     std::to_string(c.years),
                                     "--compounding",
                                     CompoundNames[static_cast<std::size_t>(c.compound)],
                                     "--frequency",
                                     FrequencyNames[static_cast<std::size_t>(c.frequency)],
                                     "--days",
                                     DaysNames[static_cast<std::size_t>(c.days)],
                                     "--view",
                                     c.view == ViewAll ? "all" : "annual",
                                     "--format",
                                     format};
    for (const auto& [year, amount] : c.extras) {
        args.push_back("--extra");
        args.push_back(std::to_string(year) + ":" + FormatMask(amount, "0.########"));
    }
    return args;
}

// The list positions of the cases are those of the lists the screens show.
Compounding CompoundingOf(int position)
{
    const Compounding value = *CompoundingAt(position);
    EXPECT_EQ(ShownText(value), CompoundTexts[static_cast<std::size_t>(position)]);
    return value;
}

PaymentFrequency FrequencyOf(int position)
{
    const PaymentFrequency value = *PaymentFrequencyAt(position);
    EXPECT_EQ(ShownText(value), FrequencyTexts[static_cast<std::size_t>(position)]);
    return value;
}

// The Mortgage Tables screen's Calculate for the same entries.
struct Expected
{
    TableCalculation calculation;
    ScheduleResult result;
    std::vector<int> listed;
};

void ComputeExpected(const TableCase& c, Expected& e)
{
    TableRequest request;
    request.principal = Currency::fromDouble(c.principal);
    request.annualRate = Currency::fromDouble(c.rate);
    request.years = Currency::fromWhole(c.years);
    request.compounding = CompoundingOf(c.compound);
    request.frequency = FrequencyOf(c.frequency);
    request.rateFactor = *RateFactorAt(c.days);
    request.view = c.view;
    for (const auto& [year, amount] : c.extras) {
        request.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
        request.additionalPayments.byYear(2, year) = Currency::fromDouble(amount);
        ++request.additionalPayments.acceptedCount;
    }
    e.calculation = CalculateMortgageTable(request, "$");
    e.result = e.calculation.result;
    for (int y = 1; y <= YearRows; ++y)
        if (e.result.appliedYears[y] != 0 && request.additionalPayments.amount(y) > Currency())
            e.listed.push_back(y);
}

TEST(NorvaneCliTest, TableTextIsTheRecordedReport)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.name);
        Expected e;
        ComputeExpected(c, e);
        ASSERT_EQ(e.result.outcome, ScheduleOutcome::Completed);
        // A short page as well as the default one, so the page changes are compared too.
        for (const int lines : {59, 23}) {
            PlainTextReport report;
            WriteMortgageTableReport(e.calculation, lines, report);

            auto args = TableArgs(c, "text");
            args.insert(args.end(), {"--lines-per-page", std::to_string(lines)});
            const CliRun run = RunCli(args);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, report.text() + "\n") << lines << " lines a page";
            if (c.view == ViewAll) {
                EXPECT_NE(run.out.find("\n\f\n"), std::string::npos);
                EXPECT_NE(run.out.find("Page 2"), std::string::npos);
            }
        }
    }
}

TEST(NorvaneCliTest, TableCsvReadsBackToTheCalculatedTable)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.name);
        Expected e;
        ComputeExpected(c, e);
        ASSERT_EQ(e.result.outcome, ScheduleOutcome::Completed);
        const int rows = e.calculation.result.lastRow;
        const bool all = c.view == ViewAll;

        const CliRun run = RunCli(TableArgs(c, "csv"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto records = ReadCsv(run.out);
        const std::size_t listed = e.listed.size();
        ASSERT_EQ(records.size(), 1u + static_cast<std::size_t>(rows) + 1u + listed + 7u);

        const std::size_t width = all ? 7 : 6;
        EXPECT_EQ(records[0].size(), width);
        EXPECT_EQ(records[0][0], all ? "Payment No." : "Year Number");
        for (int i = 1; i <= rows; ++i) {
            const auto& record = records[static_cast<std::size_t>(i)];
            ASSERT_EQ(record.size(), width) << "row " << i;
            EXPECT_EQ(std::stoi(record[0]), i);
            if (all) {
                EXPECT_EQ(std::stoi(record[1]), (i - 1) / e.result.paymentsPerYear + 1);
            }
            for (int col = 2; col <= 6; ++col)
                EXPECT_EQ(record[width - 7 + static_cast<std::size_t>(col)], Cents(e.calculation.schedule(col, i)))
                    << "row " << i << " column " << col;
        }
        const auto& totals = records[static_cast<std::size_t>(rows) + 1];
        ASSERT_EQ(totals.size(), width);
        EXPECT_EQ(totals[0], "Total:");
        for (int col = 4; col <= 6; ++col)
            EXPECT_EQ(totals[width - 7 + static_cast<std::size_t>(col)], Cents(e.calculation.schedule(col, rows)));
        for (std::size_t j = 0; j < listed; ++j) {
            const std::vector<std::string> expected = {
                "Additional Payment", std::to_string(e.listed[j]),
                Cents(e.calculation.request.additionalPayments.amount(e.listed[j]))};
            EXPECT_EQ(records[static_cast<std::size_t>(rows) + 2 + j], expected);
        }
        const std::size_t results = static_cast<std::size_t>(rows) + 2 + listed;
        const std::vector<std::vector<std::string>> expectedResults = {
            {"Days in year", e.result.daysText},
            {"Interest rate factor", FormatMask(e.result.periodicRate, "0.########")},
            {"No. of payments each year", std::to_string(e.result.paymentsPerYear)},
            {"No. of years to final payment", PlainNumber(FormatMask(e.result.yearsToFinalPayment, "###.00"), "")},
            {"Principal+Interest payment", PlainNumber(FormatMask(e.result.payment, "###,,###.00"), "")},
            {"Total paid over life of mortgage", Cents(e.result.totalPaid)},
            {"Total interest savings", Cents(e.result.interestSavings)},
        };
        for (std::size_t j = 0; j < expectedResults.size(); ++j)
            EXPECT_EQ(records[results + j], expectedResults[j]);
    }
}

TEST(NorvaneCliTest, TableJsonHoldsTheInputsResultsRowsAndAppliedPayments)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.name);
        Expected e;
        ComputeExpected(c, e);
        const int rows = e.calculation.result.lastRow;
        const bool all = c.view == ViewAll;

        const CliRun run = RunCli(TableArgs(c, "json"));
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json doc = nlohmann::json::parse(run.out);

        const auto& inputs = doc.at("inputs");
        EXPECT_DOUBLE_EQ(inputs.at("principal").get<double>(), c.principal);
        EXPECT_DOUBLE_EQ(inputs.at("rate").get<double>(), c.rate);
        EXPECT_EQ(inputs.at("years").get<int>(), c.years);
        EXPECT_EQ(inputs.at("compounding"), CompoundNames[static_cast<std::size_t>(c.compound)]);
        EXPECT_EQ(inputs.at("frequency"), FrequencyNames[static_cast<std::size_t>(c.frequency)]);
        EXPECT_EQ(inputs.at("days"), DaysNames[static_cast<std::size_t>(c.days)]);
        EXPECT_EQ(inputs.at("view"), all ? "all" : "annual");
        ASSERT_EQ(inputs.at("extra").size(), c.extras.size());

        const auto& results = doc.at("results");
        EXPECT_EQ(results.at("daysInYear"), e.result.daysText);
        EXPECT_NEAR(results.at("interestRateFactor").get<double>(), e.result.periodicRate, 0.5e-8);
        EXPECT_EQ(results.at("paymentsPerYear").get<int>(), e.result.paymentsPerYear);
        EXPECT_NEAR(results.at("yearsToFinalPayment").get<double>(), e.result.yearsToFinalPayment, 0.005 + 1e-6);
        EXPECT_NEAR(results.at("payment").get<double>(), e.result.payment, 0.005 + 1e-9);
        ExpectCents(results.at("totalPaid"), e.result.totalPaid, "total paid");
        ExpectCents(results.at("interestSavings"), e.result.interestSavings, "interest savings");

        const auto& table = doc.at("rows");
        ASSERT_EQ(table.size(), static_cast<std::size_t>(rows));
        const char* const names[] = {
            "", "", "interest", "principal", "balance", "cumulativeInterest", "cumulativePrincipal"};
        for (int i = 1; i <= rows; ++i) {
            const auto& row = table[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(row.at(all ? "payment" : "year").get<int>(), i);
            if (all) {
                EXPECT_EQ(row.at("year").get<int>(), (i - 1) / e.result.paymentsPerYear + 1);
            }
            for (int col = 2; col <= 6; ++col)
                ExpectCents(row.at(names[col]), e.calculation.schedule(col, i),
                            "row " + std::to_string(i) + " " + names[col]);
        }
        ExpectCents(doc.at("totals").at("balance"), e.calculation.schedule(4, rows), "total balance");
        ExpectCents(doc.at("totals").at("cumulativeInterest"), e.calculation.schedule(5, rows), "total interest");
        const auto& applied = doc.at("appliedPayments");
        ASSERT_EQ(applied.size(), e.listed.size());
        for (std::size_t j = 0; j < e.listed.size(); ++j) {
            EXPECT_EQ(applied[j].at("year").get<int>(), e.listed[j]);
            ExpectCents(applied[j].at("amount"), e.calculation.request.additionalPayments.amount(e.listed[j]),
                        "applied amount");
        }
    }
}

struct CompareRow
{
    std::string option; // as given to --row
    double principal;
    double rate;
    int years;
    int compound;
    int frequency;
    int days;
    std::vector<std::pair<int, double>> extras;
};

const std::vector<CompareRow> TwelveRows = {
    {"", 100000, 10, 25, 0, 0, 1, {}},
    {"compounding=semiannual", 100000, 10, 25, 3, 0, 1, {}},
    {"frequency=biweekly-acc", 100000, 10, 25, 0, 4, 1, {}},
    {"extra=1:10000;5:5000", 100000, 10, 25, 0, 0, 1, {{1, 10000}, {5, 5000}}},
    {"frequency=biweekly,days=360", 100000, 10, 25, 0, 2, 6, {}},
    {"principal=250000,rate=5.5,years=30,compounding=quarterly,frequency=weekly", 250000, 5.5, 30, 2, 3, 1, {}},
    {"rate=7.125,frequency=semimonthly,compounding=bimonthly,extra=3:2500.50",
     100000,
     7.125,
     25,
     1,
     1,
     1,
     {{3, 2500.5}}},
    {"years=40,compounding=annual,frequency=weekly-acc,days=365.25", 100000, 10, 40, 4, 5, 0, {}},
    {"extra=1:100000", 100000, 10, 25, 0, 0, 1, {{1, 100000}}},
    {"extra=1:99000", 100000, 10, 25, 0, 0, 1, {{1, 99000}}},
    {"principal=0", 0, 10, 25, 0, 0, 1, {}},
    {"principal=75000.75,rate=12,years=15,days=362,frequency=weekly", 75000.75, 12, 15, 0, 3, 4, {{2, 1000}}},
};

TEST(NorvaneCliTest, TwelveRowComparisonMatchesTheComparisonRows)
{
    // The Mortgage Comparisons screen's Calculate, row after row, with the same entries.
    ComparisonState comparison;
    std::vector<std::array<std::string, 8>> cells;
    std::vector<std::string> args = {"compare"};
    for (const CompareRow& r : TwelveRows) {
        ComparisonRequest request;
        request.rateFactor = *RateFactorAt(r.days);
        request.principal = Currency::fromDouble(r.principal);
        request.annualRate = Currency::fromDouble(r.rate);
        request.years = Currency::fromWhole(r.years);
        request.compounding = CompoundingOf(r.compound);
        request.frequency = FrequencyOf(r.frequency);
        for (const auto& [year, amount] : r.extras) {
            request.additionalPayments.byYear(1, year) = Currency::fromWhole(year);
            request.additionalPayments.byYear(2, year) = Currency::fromDouble(amount);
        }
        const ComparisonRow row = CalculateComparisonRow(request, "$", comparison);
        ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded) << r.option;
        cells.push_back(row.cells);
        args.push_back("--row");
        args.push_back(r.option);
    }
    // The last row's extra is given in the row text too.
    args.back() += ",extra=2:1000";

    CliRun run = RunCli([&] {
        auto a = args;
        a.insert(a.end(), {"--format", "csv"});
        return a;
    }());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = ReadCsv(run.out);
    ASSERT_GE(records.size(), 13u);
    for (std::size_t r = 0; r < 12; ++r) {
        const auto& record = records[r + 1];
        const auto& shown = cells[r];
        ASSERT_EQ(record.size(), 11u);
        EXPECT_EQ(record[0], std::to_string(r + 1));
        // "01 M 1m  " is the row, the compounding initial and the frequency code.
        EXPECT_EQ(FormatMask(std::stoi(record[0]), "00") + " " + record[1] + " " + record[2],
                  shown[0].substr(0, shown[0].find_last_not_of(' ') + 1));
        EXPECT_EQ(record[3], PlainNumber(shown[1], "$"));
        EXPECT_EQ(record[4], PlainNumber(shown[2], "$"));
        EXPECT_EQ(record[5], shown[2].starts_with('*') ? "1" : "0");
        for (std::size_t col = 3; col <= 7; ++col)
            EXPECT_EQ(record[col + 3], PlainNumber(shown[col], "$")) << "row " << r + 1 << " cell " << col;
    }
    // The applied payments, group by group, as the lower grid lists them.
    std::vector<std::vector<std::string>> applied;
    for (int g = 0; g < comparison.GroupIndex; ++g) {
        const auto& years = comparison.AppliedYearText[static_cast<std::size_t>(g)];
        const auto& amounts = comparison.AppliedAmountText[static_cast<std::size_t>(g)];
        for (std::size_t line = 1; line < years.size() && !years[line].empty(); ++line)
            applied.push_back({"Additional Payment", PlainNumber(years[0], ""), PlainNumber(years[line], ""),
                               PlainNumber(amounts[line], "")});
    }
    EXPECT_FALSE(applied.empty());
    EXPECT_EQ(std::vector<std::vector<std::string>>(records.begin() + 13, records.end()), applied);

    // The comparison report as the core writes it for the same rows, on the default page and on a
    // short one.
    for (const int lines : {59, 20}) {
        PlainTextReport report;
        WriteComparisonReport(comparison, lines, report);
        auto a = args;
        a.insert(a.end(), {"--lines-per-page", std::to_string(lines)});
        const CliRun text = RunCli(a);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.out, report.text() + "\n") << lines << " lines a page";
    }

    run = RunCli([&] {
        auto a = args;
        a.insert(a.end(), {"--format", "json"});
        return a;
    }());
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    ASSERT_EQ(doc.at("rows").size(), 12u);
    for (std::size_t r = 0; r < 12; ++r) {
        const auto& row = doc.at("rows")[r];
        const auto& record = records[r + 1];
        EXPECT_EQ(row.at("row").get<int>(), static_cast<int>(r + 1));
        EXPECT_EQ(row.at("compounding"), record[1]);
        EXPECT_EQ(row.at("frequency"), record[2]);
        EXPECT_DOUBLE_EQ(row.at("retiredAtEndOfYear").get<double>(), std::stod(record[4]));
        EXPECT_EQ(row.at("additionalPaymentsApplied").get<bool>(), record[5] == "1");
        EXPECT_DOUBLE_EQ(row.at("payment").get<double>(), std::stod(record[9]));
        EXPECT_DOUBLE_EQ(row.at("totalInterest").get<double>(), std::stod(record[10]));
        std::size_t count = 0;
        for (const auto& a : applied)
            if (std::stoul(a[1]) == r + 1)
                ++count;
        EXPECT_EQ(row.at("appliedPayments").size(), count);
    }
}

struct ErrorCase
{
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message; // standard error holds it (exactly, when `exact`)
    bool exact;
};

TEST(NorvaneCliTest, RefusalsSpeakLikeTheScreens)
{
    std::vector<std::string> thirteen = {"compare", "--format", "csv"};
    for (int i = 0; i < 13; ++i)
        thirteen.insert(thirteen.end(), {"--row", ""});
    std::vector<std::string> twelve(thirteen.begin(), thirteen.end() - 2);

    const std::vector<ErrorCase> cases = {
        {"41 years", {"table", "--years", "41", "--format", "csv"}, 1, "Wrong entry, 40 Years limit.\n", true},
        {"41 years json", {"table", "--years", "41", "--format", "json"}, 1, "Wrong entry, 40 Years limit.\n", true},
        {"rate 0", {"table", "--rate", "0", "--format", "csv"}, 1, "Wrong entry, try again\n", true},
        {"term 0", {"table", "--years", "0", "--format", "csv"}, 1, "Wrong entry, try again\n", true},
        {"term far beyond the limit with an extra",
         {"table", "--years", "100000000000000", "--extra", "1:5", "--format", "csv"},
         1,
         "Wrong entry, 40 Years limit.\n",
         true},
        {"term too large to hold",
         {"table", "--years", std::string(30, '9'), "--format", "csv"},
         1,
         "Wrong entry, try again\n",
         true},
        {"principal too large",
         {"table", "--principal", std::string(400, '9'), "--format", "csv"},
         1,
         "Wrong entry, try again\n",
         true},
        {"compare 41 years",
         {"compare", "--row", "years=41", "--format", "csv"},
         1,
         "Wrong entry, 40 Years limit.\n",
         true},
        {"compare rate 0",
         {"compare", "--row", "", "--row", "rate=0", "--format", "csv"},
         1,
         "Wrong entry, try again\n",
         true},
        {"thirteen rows", thirteen, 1, "12 row limit.\n", true},
        {"twelve rows", twelve, 0, "", true},
        {"no subcommand", {}, 2, "", false},
        {"unknown option", {"table", "--bogus"}, 2, "--bogus", false},
        {"unreadable principal", {"table", "--principal", "1e5"}, 2, "--principal", false},
        {"negative rate", {"table", "--rate", "-1"}, 2, "--rate", false},
        {"fractional years", {"table", "--years", "2.5"}, 2, "--years", false},
        {"unknown compounding", {"table", "--compounding", "daily"}, 2, "--compounding", false},
        {"unknown frequency", {"table", "--frequency", "2 Weeks"}, 2, "--frequency", false},
        {"unknown days", {"table", "--days", "366"}, 2, "--days", false},
        {"unknown view", {"table", "--view", "some"}, 2, "--view", false},
        {"unknown format", {"table", "--format", "xml"}, 2, "--format", false},
        {"extra without colon", {"table", "--extra", "1000"}, 2, "--extra", false},
        {"extra beyond the term", {"table", "--years", "10", "--extra", "11:1000"}, 2, "--extra", false},
        {"extra year 0", {"table", "--extra", "0:1000"}, 2, "--extra", false},
        {"zero lines per page", {"table", "--lines-per-page", "0"}, 2, "--lines-per-page", false},
        {"long symbol", {"table", "--symbol", "USD"}, 2, "--symbol", false},
        {"compare without rows", {"compare"}, 2, "--row", false},
        {"unknown row key", {"compare", "--row", "amount=5"}, 2, "--row 1", false},
        {"bad row value", {"compare", "--row", "", "--row", "rate=x"}, 2, "--row 2 rate", false},
        {"bad row extra", {"compare", "--row", "extra=5"}, 2, "--row 1 extra", false},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.exact)
            EXPECT_EQ(run.err, c.message);
        else
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(NorvaneCliTest, HelpAndVersion)
{
    CliRun run = RunCli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("norvane-cli ") + NORVANE_VERSION + "\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"table", "--help"}, {"compare", "--help"}}) {
        run = RunCli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage: norvane-cli"), std::string::npos) << run.out;
    }
    run = RunCli({"table", "--help"});
    for (const char* option : {"--principal", "--rate", "--years", "--compounding", "--frequency", "--days", "--view",
                               "--extra", "--symbol", "--lines-per-page", "--format"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(NorvaneCliTest, TextIsTheDefaultFormat)
{
    const CliRun implicit = RunCli({"table"});
    const CliRun text = RunCli({"table", "--format", "text"});
    ASSERT_EQ(implicit.status, 0) << implicit.err;
    EXPECT_EQ(implicit.out, text.out);
    EXPECT_NE(implicit.out.find("$908.70"), std::string::npos);
}

TEST(NorvaneCliTest, SymbolIsPassedOverInCsv)
{
    // A symbol of several bytes and the Annual Totals view: the amounts stay plain.
    const CliRun euro = RunCli({"table", "--symbol", "\xE2\x82\xAC", "--format", "csv"});
    const CliRun dollar = RunCli({"table", "--format", "csv"});
    ASSERT_EQ(euro.status, 0) << euro.err;
    EXPECT_EQ(euro.out, dollar.out);
}

} // namespace
