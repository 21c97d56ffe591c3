// Runs the built norvane-cli as a separate process and checks what it prints against what the core
// computes for the same entries, the way the screens drive it.

#include "core/comparison.h"
#include "core/csv.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/plain_text_report.h"
#include "core/plan.h"
#include "core/rates.h"
#include "core/report_texts.h"
#include "core/schedule.h"
#include "core/settings_codec.h"
#include "core/shared_state.h"

#include "cli_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One input covers each quoting rule: a quoted comma, doubled quotes inside a quoted field, a CR
// LF kept inside quotes, an empty middle field, and a bare CR LF, which makes a record of one
// empty field.
TEST(NorvaneCliTest, CsvReaderFollowsTheRules)
{
    // Tracing "\"say \"\"hi\"\"\"": each doubled quote adds one quote to the field and the last
    // single quote closes it, giving say "hi".
    const auto records = ReadCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",,x\r\n\r\n");
    const std::vector<std::vector<std::string>> expected = {
        {"a", "b,c", "say \"hi\""}, {"two\r\nlines", "", "x"}, {""}};
    EXPECT_EQ(records, expected);
}

// Every amount check, for CSV fields and for JSON numbers alike, compares against this two-place
// text. PlainNumber gets an empty symbol because the value was masked without one.
std::string Cents(Currency value)
{
    return PlainNumber(FormatMask(value, "####,,###.00"), "");
}

// The amount as a JSON reader sees it, against the stored amount, to the cent.
void ExpectCents(const nlohmann::json& value, Currency expected, const std::string& what)
{
    // ASSERT_TRUE only leaves this helper, so the caller's loop goes on. The tolerance of 1e-7 is
    // far below a cent, so the number must read back as the cent text of the stored amount.
    ASSERT_TRUE(value.is_number()) << what;
    EXPECT_NEAR(value.get<double>(), std::stod(Cents(expected)), 0.0000001) << what;
}

// These are the padded texts the screens list, in list order. CompoundingOf checks each position
// against them, so a change in the core's list order fails before any figures are compared.
const std::vector<std::string> CompoundTexts = {"      Monthly", "    Bimonthly", "    Quarterly", "   Semiannual",
                                                "       Annual"};
// These are the --compounding words at the same positions as CompoundTexts. For example, position
// 3 is "semiannual" here and "   Semiannual" on the screen.
const std::vector<std::string> CompoundNames = {"monthly", "bimonthly", "quarterly", "semiannual", "annual"};
// These are the shown frequency texts, position by position. FrequencyOf checks them the same way
// CompoundingOf checks compounding.
const std::vector<std::string> FrequencyTexts = {"      Monthly", "  Semimonthly",  "      2 Weeks",
                                                 "      1 Week",  " Biweekly(Acc)", "   Weekly(Acc)"};
// These are the --frequency words paired by position with FrequencyTexts. Position 2 "biweekly" is
// the screen's "      2 Weeks", and position 4 "biweekly-acc" is " Biweekly(Acc)".
const std::vector<std::string> FrequencyNames = {"monthly", "semimonthly",  "biweekly",
                                                 "weekly",  "biweekly-acc", "weekly-acc"};
// These are the --days words indexed by the rate-factor row that RateFactorAt takes. Row 1, "365",
// is what most cases use; row 6 is "360".
const std::vector<std::string> DaysNames = {"365.25", "365", "364", "363", "362", "361", "360"};

// One set of Mortgage Tables entries feeds both sides of each test. TableArgs turns it into CLI
// options and ComputeExpected turns it into a core request.
struct TableCase
{
    const char* name;
    double principal;
    double rate;
    int years;
    // This is a position in CompoundNames and CompoundTexts, and also the argument to
    // CompoundingAt.
    int compound;  // index into the compounding list
    // This is a position in FrequencyNames and FrequencyTexts, and also the argument to
    // PaymentFrequencyAt.
    int frequency; // index into the frequency list
    // This is a position in DaysNames, and also the argument to RateFactorAt.
    int days;      // rate-factor row
    TableView view;
    // These are year and amount pairs. Each becomes one --extra option and one row of the
    // request's additional payments.
    std::vector<std::pair<int, double>> extras;
};

constexpr TableView ViewAll = TableView::All;
constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;

// The cases cover every compounding and frequency position, several day rows and both views. The
// extras include one larger than the principal in year 1 and one that leaves only 1000 of 100000
// after year one.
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

// The format argument is the --format word: text, csv or json in these tests. The numbers go
// through the same "0.########" mask that the JSON input texts are later checked against.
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
    // Each pair becomes its own option with "year:amount" text. For example, {4, 2500.5} gives
    // "--extra" followed by "4:" and the masked amount.
    for (const auto& [year, amount] : c.extras) {
        args.push_back("--extra");
        args.push_back(std::to_string(year) + ":" + FormatMask(amount, "0.########"));
    }
    return args;
}

// The list positions of the cases are those of the lists the screens show.
Compounding CompoundingOf(int position)
{
    // CompoundingAt's result is dereferenced unchecked, so positions must stay inside the list.
    // The EXPECT ties the CLI word at this position to the text the screen shows there.
    const Compounding value = *CompoundingAt(position);
    EXPECT_EQ(ShownText(value), CompoundTexts[static_cast<std::size_t>(position)]);
    return value;
}

PaymentFrequency FrequencyOf(int position)
{
    // This works as CompoundingOf does, for frequencies: it dereferences unchecked and checks the
    // shown text at the same position.
    const PaymentFrequency value = *PaymentFrequencyAt(position);
    EXPECT_EQ(ShownText(value), FrequencyTexts[static_cast<std::size_t>(position)]);
    return value;
}

// The Mortgage Tables screen's Calculate for the same entries.
struct Expected
{
    // This is the core's whole calculation, including the request it was made from. Its
    // schedule(col, row) supplies every row figure that the CSV and JSON tests check.
    TableCalculation calculation;
    // This is a copy of calculation.result, kept for shorter access to the summary figures.
    ScheduleResult result;
    // These are the years whose extra was both applied and positive, in ascending order. That is
    // the order in which the CSV's Additional Payment records and the JSON's appliedPayments are
    // checked.
    std::vector<int> listed;
};

// The additional payments are filled the way the screen's grid holds them. Column 1 of a year's
// row holds the year number, column 2 holds the amount, and acceptedCount counts the pairs. The
// table is then calculated with "$", as the CLI does by default.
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
    // Years 1 to YearRows are scanned. A year is listed only when appliedYears marks it and its
    // amount is above zero, so an extra that the schedule never reaches is left out.
    for (int y = 1; y <= YearRows; ++y)
        if (e.result.appliedYears[y] != 0 && request.additionalPayments.amount(y) > Currency())
            e.listed.push_back(y);
}

// The CLI's text output must equal the core's report byte for byte, plus one newline after it.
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
            // Only the All view is sure to run past one page, so the form-feed break between pages
            // and a second page heading are checked only there.
            if (c.view == ViewAll) {
                EXPECT_NE(run.out.find("\n\f\n"), std::string::npos);
                EXPECT_NE(run.out.find("Page 2"), std::string::npos);
            }
        }
    }
}

// The CSV layout is a header, one record per schedule row, a Total: record, one record per listed
// extra, then seven result records.
TEST(NorvaneCliTest, TableCsvReadsBackToTheCalculatedTable)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.name);
        Expected e;
        ComputeExpected(c, e);
        ASSERT_EQ(e.result.outcome, ScheduleOutcome::Completed);
        // lastRow is the number of filled schedule rows: payments in the All view, years in the
        // Annual Totals view.
        const int rows = e.calculation.result.lastRow;
        const bool all = c.view == ViewAll;

        const CliRun run = RunCli(TableArgs(c, "csv"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto records = ReadCsv(run.out);
        const std::size_t listed = e.listed.size();
        // For example, a run of 25 rows with no listed extras needs 1 + 25 + 1 + 0 + 7 = 34
        // records.
        ASSERT_EQ(records.size(), 1u + static_cast<std::size_t>(rows) + 1u + listed + 7u);

        // The All view has payment number and year ahead of the five amounts, giving 7 fields.
        // Annual Totals has only the year, giving 6.
        const std::size_t width = all ? 7 : 6;
        EXPECT_EQ(records[0].size(), width);
        EXPECT_EQ(records[0][0], all ? "Payment No." : "Year Number");
        for (int i = 1; i <= rows; ++i) {
            const auto& record = records[static_cast<std::size_t>(i)];
            ASSERT_EQ(record.size(), width) << "row " << i;
            EXPECT_EQ(std::stoi(record[0]), i);
            if (all) {
                // The year of payment i is (i - 1) / paymentsPerYear + 1. With 12 payments a year,
                // payment 12 is in year 1 and payment 13 is in year 2.
                EXPECT_EQ(std::stoi(record[1]), (i - 1) / e.result.paymentsPerYear + 1);
            }
            // The field index is width - 7 + col. At width 7, schedule column 2 sits at field 2;
            // at width 6 it sits at field 1, right after the year.
            for (int col = 2; col <= 6; ++col)
                EXPECT_EQ(record[width - 7 + static_cast<std::size_t>(col)], Cents(e.calculation.schedule(col, i)))
                    << "row " << i << " column " << col;
        }
        // The totals record follows the last row. Its columns 4 to 6 (balance and the two
        // cumulative amounts) must equal the last row's, so only those are checked.
        const auto& totals = records[static_cast<std::size_t>(rows) + 1];
        ASSERT_EQ(totals.size(), width);
        EXPECT_EQ(totals[0], "Total:");
        for (int col = 4; col <= 6; ++col)
            EXPECT_EQ(totals[width - 7 + static_cast<std::size_t>(col)], Cents(e.calculation.schedule(col, rows)));
        // Each extra record has three fields, whatever the width: the label, the year and the
        // amount in cents.
        for (std::size_t j = 0; j < listed; ++j) {
            const std::vector<std::string> expected = {
                "Additional Payment", std::to_string(e.listed[j]),
                Cents(e.calculation.request.additionalPayments.amount(e.listed[j]))};
            EXPECT_EQ(records[static_cast<std::size_t>(rows) + 2 + j], expected);
        }
        // The result records start right after the extra records. Each label is paired with the
        // text the CSV must hold, built with the same masks the CLI uses.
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

// The JSON must echo the inputs, give the results within rounding of the core's values, and give
// rows, totals and applied payments to the cent.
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
        // The inputs are echoed as given, so the parsed double equals the double the case started
        // from.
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
        // Half a unit in the eighth decimal allows for the eight places that the CSV's
        // "0.########" factor keeps.
        EXPECT_NEAR(results.at("interestRateFactor").get<double>(), e.result.periodicRate, 0.5e-8);
        EXPECT_EQ(results.at("paymentsPerYear").get<int>(), e.result.paymentsPerYear);
        // The years and the payment are written to two places, so they can differ from the core's
        // double by up to half a cent. The small extra allows for double rounding.
        EXPECT_NEAR(results.at("yearsToFinalPayment").get<double>(), e.result.yearsToFinalPayment, 0.005 + 1e-6);
        EXPECT_NEAR(results.at("payment").get<double>(), e.result.payment, 0.005 + 1e-9);
        ExpectCents(results.at("totalPaid"), e.result.totalPaid, "total paid");
        ExpectCents(results.at("interestSavings"), e.result.interestSavings, "interest savings");

        const auto& table = doc.at("rows");
        ASSERT_EQ(table.size(), static_cast<std::size_t>(rows));
        // The names are indexed by schedule column. Columns 0 and 1 are never looked up, since the
        // loop runs from 2 to 6.
        const char* const names[] = {
            "", "", "interest", "principal", "balance", "cumulativeInterest", "cumulativePrincipal"};
        for (int i = 1; i <= rows; ++i) {
            const auto& row = table[static_cast<std::size_t>(i - 1)];
            // In the All view a row is keyed by "payment" and also carries its "year". In Annual
            // Totals it is keyed by "year" alone.
            EXPECT_EQ(row.at(all ? "payment" : "year").get<int>(), i);
            if (all) {
                EXPECT_EQ(row.at("year").get<int>(), (i - 1) / e.result.paymentsPerYear + 1);
            }
            for (int col = 2; col <= 6; ++col)
                ExpectCents(row.at(names[col]), e.calculation.schedule(col, i),
                            "row " + std::to_string(i) + " " + names[col]);
        }
        // JSON totals are checked only for balance and cumulative interest, each against the last
        // schedule row.
        ExpectCents(doc.at("totals").at("balance"), e.calculation.schedule(4, rows), "total balance");
        ExpectCents(doc.at("totals").at("cumulativeInterest"), e.calculation.schedule(5, rows), "total interest");
        const auto& applied = doc.at("appliedPayments");
        // The JSON's applied payments must match, in order and in count, the years listed by
        // ComputeExpected.
        ASSERT_EQ(applied.size(), e.listed.size());
        for (std::size_t j = 0; j < e.listed.size(); ++j) {
            EXPECT_EQ(applied[j].at("year").get<int>(), e.listed[j]);
            ExpectCents(applied[j].at("amount"), e.calculation.request.additionalPayments.amount(e.listed[j]),
                        "applied amount");
        }
    }
}

// The text of every number in a JSON document, by its JSON pointer ("/rows/0/interest"), as the
// document writes it: what a reader that keeps decimal text (or a decimal type) gets.
class JsonNumberTexts : public nlohmann::json_sax<nlohmann::json>
{
public:
    // Each number's text is stored under its JSON pointer. A pointer reached twice keeps the later
    // text.
    std::map<std::string, std::string> texts;

    // Values that are not numbers record nothing. They only move the enclosing array's index on,
    // so later elements keep their right positions.
    bool null() override { return next(); }
    bool boolean(bool) override { return next(); }
    // Integer tokens are rebuilt with std::to_string, which gives the same digits as the token.
    bool number_integer(number_integer_t value) override { return add(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(std::to_string(value)); }
    // The parser passes the token text of a floating value, so digits are kept as written, with no
    // trip through a double.
    bool number_float(number_float_t, const string_t& text) override { return add(text); }
    bool string(string_t&) override { return next(); }
    bool binary(binary_t&) override { return next(); }
    bool start_object(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    // The key is held on the current object's level until the next key replaces it. The value that
    // follows is recorded under it.
    bool key(string_t& name) override
    {
        m_levels.back().key = name;
        return true;
    }
    // Failing here stops the parse, so sax_parse returns false and the EXPECT in NumberTexts fails
    // too.
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override
    {
        ADD_FAILURE() << "JSON error at " << at << ": " << e.what();
        return false;
    }

private:
    // A Level is one open container. For arrays, index counts the elements already finished. For
    // objects, key is the last key read.
    struct Level
    {
        bool array = false;
        int index = 0;
        std::string key;
    };
    // The pointer joins every open level in turn. Inside {"rows":[{"interest":1.5}]} the levels
    // are the root keyed "rows", the array at index 0 and the row keyed "interest", giving
    // "/rows/0/interest".
    std::string pointer() const
    {
        std::string text;
        for (const Level& level : m_levels)
            text += "/" + (level.array ? std::to_string(level.index) : level.key);
        return text;
    }
    // This runs after each finished value. At the top level, or inside an object, it changes
    // nothing.
    bool next()
    {
        if (!m_levels.empty() && m_levels.back().array)
            ++m_levels.back().index;
        return true;
    }
    bool add(const std::string& text)
    {
        texts[pointer()] = text;
        return next();
    }
    // Arrays start counting at element 0, and objects start with no key.
    bool open(bool array)
    {
        m_levels.push_back({array, 0, {}});
        return true;
    }
    // A finished container counts as one element of its parent. After /rows/0 closes, the next row
    // opens as /rows/1.
    bool close()
    {
        m_levels.pop_back();
        return next();
    }
    std::vector<Level> m_levels;
};

// A parse failure is reported through the EXPECT, and whatever texts were gathered before it are
// still returned.
std::map<std::string, std::string> NumberTexts(const std::string& json)
{
    JsonNumberTexts reader;
    EXPECT_TRUE(nlohmann::json::sax_parse(json, &reader));
    return reader.texts;
}

// Every amount, rate and year figure of the JSON is a number written with exactly the digits of
// the CSV, at every size the program takes: a double would keep 15 to 17 significant digits
// and write 715150246173810.13 as 715150246173810.1.
TEST(NorvaneCliTest, JsonAmountsAreTheExactDigitsOfTheCsv)
{
    // These sizes go from a trillion down to one cent, where a double could no longer carry every
    // digit of the CSV text.
    const std::vector<TableCase> cases = {
        {"a trillion at 99 %", 1000000000000, 99, 29, 2, 0, 0, ViewAnnualTotals, {{2, 123456789012.34}}},
        {"864 billion savings", 864195570801.63, 60.32, 37, 0, 0, 2, ViewAll, {}},
        {"default annual", 100000, 10, 25, 0, 0, 1, ViewAnnualTotals, {}},
        {"a cent", 0.01, 10, 25, 0, 1, 1, ViewAll, {}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun csv = RunCli(TableArgs(c, "csv"));
        const CliRun json = RunCli(TableArgs(c, "json"));
        ASSERT_EQ(csv.status, 0) << csv.err;
        ASSERT_EQ(json.status, 0) << json.err;
        const auto records = ReadCsv(csv.out);
        const auto numbers = NumberTexts(json.out);
        const bool all = c.view == ViewAll;
        // This is the field index of the interest column: 2 in the All view, after payment and
        // year, and 1 in Annual Totals.
        const std::size_t amountsFrom = all ? 2 : 1;
        const char* const names[] = {"interest", "principal", "balance", "cumulativeInterest", "cumulativePrincipal"};
        // Record r maps to JSON row r - 1, because record 0 is the header. The walk stops at the
        // Total: record.
        std::size_t r = 1;
        for (; records[r][0] != "Total:"; ++r)
            for (std::size_t col = 0; col < 5; ++col) {
                const std::string at = "/rows/" + std::to_string(r - 1) + "/" + names[col];
                ASSERT_EQ(numbers.count(at), 1u) << at;
                EXPECT_EQ(numbers.at(at), records[r][amountsFrom + col]) << at;
            }
        // names[2] to names[4] are balance, cumulativeInterest and cumulativePrincipal. Each is
        // checked against its field in the Total: record.
        for (std::size_t col = 2; col < 5; ++col)
            EXPECT_EQ(numbers.at(std::string("/totals/") + names[col]), records[r][amountsFrom + col]) << names[col];
        std::size_t applied = 0;
        // The increment steps past Total:. Each following Additional Payment record's amount, in
        // field 2, must match the JSON's applied payment at the same index.
        for (++r; records[r][0] == "Additional Payment"; ++r, ++applied)
            EXPECT_EQ(numbers.at("/appliedPayments/" + std::to_string(applied) + "/amount"), records[r][2]);
        // The names line up with the result records: record r is "Days in year", whose value is
        // text in the JSON, so index 0 is skipped. Index 1 is the factor at r + 1, and so on to
        // interestSavings at r + 6.
        const char* const results[] = {"",        "interestRateFactor", "paymentsPerYear", "yearsToFinalPayment",
                                       "payment", "totalPaid",          "interestSavings"};
        for (std::size_t i = 1; i < 7; ++i)
            EXPECT_EQ(numbers.at(std::string("/results/") + results[i]), records[r + i][1]) << results[i];
        // The echoed inputs must be the same masked text that TableArgs passed on the command
        // line.
        EXPECT_EQ(numbers.at("/inputs/principal"), PlainNumber(FormatMask(c.principal, "0.########"), ""));
        EXPECT_EQ(numbers.at("/inputs/rate"), PlainNumber(FormatMask(c.rate, "0.########"), ""));
    }
    // The issue's figures, as a reader sees them.
    const auto trillion = NumberTexts(RunCli(TableArgs(cases[0], "json")).out);
    EXPECT_EQ(trillion.at("/inputs/extra/0/amount"), "123456789012.34");
    const auto savings = NumberTexts(RunCli(TableArgs(cases[1], "json")).out);
    EXPECT_EQ(savings.at("/results/interestSavings"), "4689599693447.72");

    // The inputs as given, written as JSON numbers: no leading zeros, a digit before the point.
    const CliRun given = RunCli({"compare", "--row", "principal=007.50,rate=.5,extra=1:5.", "--format", "json"});
    ASSERT_EQ(given.status, 0) << given.err;
    const auto inputs = NumberTexts(given.out);
    EXPECT_EQ(inputs.at("/inputs/0/principal"), "7.50");
    EXPECT_EQ(inputs.at("/inputs/0/rate"), "0.5");
    EXPECT_EQ(inputs.at("/inputs/0/extra/0/amount"), "5");
}

// One comparison row: the --row text, and the same entries spelled out for the core's request.
// compound, frequency and days are list positions, as in TableCase.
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

// Twelve rows are exactly the row limit. An empty option takes every default, which the other
// fields spell out as 100000, 10, 25, monthly, monthly and days row 1.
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
    // This holds each row's eight cells as the screen's grid would show them, in row order.
    std::vector<std::array<std::string, 8>> cells;
    std::vector<std::string> args = {"compare"};
    for (const CompareRow& r : TwelveRows) {
        // Each row gets its own request, but all of them share one ComparisonState. Rows and
        // applied-payment groups therefore build up in order, as when Calculate is pressed row
        // after row.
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
        // Stopping on a refused row keeps cells at twelve entries, which the loops below rely on.
        ASSERT_EQ(row.outcome, ComparisonOutcome::RowAdded) << r.option;
        cells.push_back(row.cells);
        args.push_back("--row");
        args.push_back(r.option);
    }
    // The last row's extra is given in the row text too.
    args.back() += ",extra=2:1000";

    // The lambda works on a copy, so args stays without --format for the text runs further down.
    CliRun run = RunCli([&] {
        auto a = args;
        a.insert(a.end(), {"--format", "csv"});
        return a;
    }());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = ReadCsv(run.out);
    // Record 0 is the header and records 1 to 12 are the rows. Any records after them are applied
    // payments.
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
        // Field 5 is "1" exactly when the shown cell starts with '*'. In the JSON it becomes
        // additionalPaymentsApplied.
        EXPECT_EQ(record[5], shown[2].starts_with('*') ? "1" : "0");
        // Shown cells 3 to 7 map to fields 6 to 10. The JSON checks below treat fields 7 to 10 as
        // principal, rate, payment and total interest.
        for (std::size_t col = 3; col <= 7; ++col)
            EXPECT_EQ(record[col + 3], PlainNumber(shown[col], "$")) << "row " << r + 1 << " cell " << col;
    }
    // The applied payments, group by group, as the lower grid lists them.
    std::vector<std::vector<std::string>> applied;
    // In each group up to GroupIndex, entry 0 of the years holds the group's row number. Entries
    // from 1 until the first empty one each give one record of label, row, year and amount.
    for (int g = 0; g < comparison.GroupIndex; ++g) {
        const auto& years = comparison.AppliedYearText[static_cast<std::size_t>(g)];
        const auto& amounts = comparison.AppliedAmountText[static_cast<std::size_t>(g)];
        for (std::size_t line = 1; line < years.size() && !years[line].empty(); ++line)
            applied.push_back({"Additional Payment", PlainNumber(years[0], ""), PlainNumber(years[line], ""),
                               PlainNumber(amounts[line], "")});
    }
    // Rows 4, 7, 9, 10 and 12 carry extras, so at least one group must be listed.
    EXPECT_FALSE(applied.empty());
    // The CSV must list the applied payments right after the twelve rows, in group order.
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
    // The parsed document checks types and values, while NumberTexts checks the exact digits of
    // the same output.
    const auto numbers = NumberTexts(run.out);
    ASSERT_EQ(doc.at("rows").size(), 12u);
    for (std::size_t r = 0; r < 12; ++r) {
        const auto& row = doc.at("rows")[r];
        const auto& record = records[r + 1];
        EXPECT_EQ(row.at("row").get<int>(), static_cast<int>(r + 1));
        EXPECT_EQ(row.at("compounding"), record[1]);
        EXPECT_EQ(row.at("frequency"), record[2]);
        // The JSON double must equal the CSV text read as a double.
        EXPECT_DOUBLE_EQ(row.at("retiredAtEndOfYear").get<double>(), std::stod(record[4]));
        EXPECT_EQ(row.at("additionalPaymentsApplied").get<bool>(), record[5] == "1");
        EXPECT_DOUBLE_EQ(row.at("payment").get<double>(), std::stod(record[9]));
        EXPECT_DOUBLE_EQ(row.at("totalInterest").get<double>(), std::stod(record[10]));
        // The numbers' own digits are the CSV's.
        const std::string at = "/rows/" + std::to_string(r) + "/";
        EXPECT_EQ(numbers.at(at + "retiredAtEndOfYear"), record[4]);
        EXPECT_EQ(numbers.at(at + "principal"), record[7]);
        EXPECT_EQ(numbers.at(at + "rate"), record[8]);
        EXPECT_EQ(numbers.at(at + "payment"), record[9]);
        EXPECT_EQ(numbers.at(at + "totalInterest"), record[10]);
        // This counts the applied payment records whose row field is r + 1. The JSON row must hold
        // that many applied payments.
        std::size_t count = 0;
        for (const auto& a : applied)
            if (std::stoul(a[1]) == r + 1)
                ++count;
        EXPECT_EQ(row.at("appliedPayments").size(), count);
    }
}

struct ErrorCase
{
    // The name is printed through SCOPED_TRACE to tell the cases apart.
    const char* name;
    std::vector<std::string> args;
    // This is the expected exit status: 0 for success, 1 for an entry the core refuses, 2 for
    // option text that cannot be read.
    int status;
    std::string message; // standard error holds it (exactly, when `exact`)
    // When exact is set, the whole of standard error must equal the message; otherwise it need
    // only contain it.
    bool exact;
};

TEST(NorvaneCliTest, RefusalsSpeakLikeTheScreens)
{
    // Thirteen empty rows, each taking every default, which is one past the limit.
    std::vector<std::string> thirteen = {"compare", "--format", "csv"};
    for (int i = 0; i < 13; ++i)
        thirteen.insert(thirteen.end(), {"--row", ""});
    // Dropping the last "--row" and "" leaves twelve rows, which must succeed with nothing on
    // standard error.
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
        // Every refusal must write nothing to standard output, so no partial CSV or report is left
        // behind.
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
        }
    }
}

// The version line must be exact, and each help form must exit 0 and print usage.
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
    // The table help must name every option the table command takes.
    run = RunCli({"table", "--help"});
    for (const char* option : {"--principal", "--rate", "--years", "--compounding", "--frequency", "--days", "--view",
                               "--extra", "--symbol", "--lines-per-page", "--format"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(NorvaneCliTest, TextIsTheDefaultFormat)
{
    // With no options, the table takes the default entries and the default format.
    const CliRun implicit = RunCli({"table"});
    const CliRun text = RunCli({"table", "--format", "text"});
    ASSERT_EQ(implicit.status, 0) << implicit.err;
    EXPECT_EQ(implicit.out, text.out);
    // This is a figure from the default table as shown with its "$" symbol.
    EXPECT_NE(implicit.out.find("$908.70"), std::string::npos);
}

TEST(NorvaneCliTest, SymbolIsPassedOverInCsv)
{
    // A symbol of several bytes and the Annual Totals view: the amounts stay plain.
    const CliRun euro = RunCli({"table", "--symbol", "\xE2\x82\xAC", "--format", "csv"});
    // The CSV output with a multi-byte symbol must be byte for byte the dollar run's, so the
    // symbol never reaches the CSV.
    const CliRun dollar = RunCli({"table", "--format", "csv"});
    ASSERT_EQ(euro.status, 0) << euro.err;
    EXPECT_EQ(euro.out, dollar.out);
}

// The plan command: JSON with the engine's exact amounts and ISO dates; refusals exit 1 with the
// engine's message, unreadable option texts exit 2.
TEST(NorvaneCliTest, PlanJsonCarriesTheEnginesExactRowsAndRefusalsExit)
{
    // The plan command's options, with a lump sum, an extra each payment with the lower-payment
    // effect, a renewal and a payment change, written as CLI texts.
    const CliRun run = RunCli({"plan", "--first-payment", "2025-01-31", "--frequency", "biweekly", "--lump",
                               "2026-06-01:10000", "--extra-each", "2027-01-01::50:lower", "--renew", "2030-01-01:6.5",
                               "--payment-change", "2032-01-01:+5%", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);

    // The same plan is built directly for the core. "biweekly" is PaymentFrequency::TwoWeeks,
    // matching the "2 Weeks" position in the lists above.
    PlanRequest request;
    request.frequency = PaymentFrequency::TwoWeeks;
    request.firstPayment = {2025, 1, 31};
    PlanEvent lump;
    lump.kind = PlanEventKind::LumpSum;
    lump.date = {2026, 6, 1};
    lump.amount = Currency::fromWhole(10000);
    PlanEvent extra;
    extra.kind = PlanEventKind::ExtraEachPayment;
    extra.date = {2027, 1, 1};
    extra.amount = Currency::fromWhole(50);
    extra.effect = PrepaymentEffect::LowerPayment;
    PlanEvent change;
    change.kind = PlanEventKind::PaymentChange;
    change.date = {2032, 1, 1};
    change.byPercent = true;
    change.percent = Currency::fromWhole(5);
    PlanEvent renewal;
    renewal.kind = PlanEventKind::Renewal;
    renewal.date = {2030, 1, 1};
    renewal.rate = Currency::fromDouble(6.5);
    request.events = {lump, extra, change, renewal};
    const PlanResult plan = ComputePlan(request);
    ASSERT_EQ(plan.outcome, PlanOutcome::Completed);

    // Every row's date and amounts must equal what IsoDate and ExactDecimal give for the core's
    // row at the same index.
    const auto& rows = document["rows"];
    ASSERT_EQ(rows.size(), plan.rows.size());
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        ASSERT_EQ(rows[i]["date"], IsoDate(plan.rows[i].date));
        ASSERT_EQ(rows[i]["balance"], ExactDecimal(plan.rows[i].balance));
        ASSERT_EQ(rows[i]["interest"], ExactDecimal(plan.rows[i].interest));
        ASSERT_EQ(rows[i]["extra"], ExactDecimal(plan.rows[i].extra));
    }
    EXPECT_EQ(document["results"]["mortgageFree"], IsoDate(plan.mortgageFree));
    EXPECT_EQ(document["results"]["interestSaved"], ExactDecimal(plan.interestSaved));
    // There is one renewal, and its stress list's third entry has its rate checked as four-decimal
    // text.
    ASSERT_EQ(document["renewals"].size(), 1u);
    EXPECT_EQ(document["renewals"][0]["stress"][2]["rate"], "9.5000");

    // A lump sum dated before the first payment is refused by the engine: exit 1 with its message.
    const CliRun refused = RunCli({"plan", "--first-payment", "2025-01-01", "--lump", "2024-12-01:100"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Event 1 (lump sum on 2024-12-01) comes before the first payment (2025-01-01).\n");
    // The date text is readable, but 2025 has no 29 February, so the engine refuses it with 1.
    // "June:100" cannot be read as a date and gives 2, as does --view, which these plan checks
    // treat as unreadable.
    EXPECT_EQ(RunCli({"plan", "--first-payment", "2025-02-29"}).status, 1);
    EXPECT_EQ(RunCli({"plan", "--lump", "June:100"}).status, 2);
    EXPECT_EQ(RunCli({"plan", "--view", "annual"}).status, 2);
}

// Found from outside: bytes that are not UTF-8 ended the program with an uncaught exception
// (status 134), and a digit or a point as the symbol changed figures ("No. of payments each year"
// read 2 with "1"). --symbol takes what the Personalize screen's symbol box takes, or refuses
// with status 2 and a message, writing nothing.
TEST(NorvaneCliTest, SymbolFollowsTheSymbolBoxRule)
{
    // These include byte sequences that are not UTF-8, digits, the point, the comma, signs, a
    // space, a tab and control characters, along with some multi-byte entries. Each must be
    // refused in every format.
    const std::string refused[] = {"\xC0\xAF",
                                   "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80",
                                   "\xF8\x88\x80\x80",
                                   "\xC3",
                                   "1",
                                   "2",
                                   ".",
                                   ",",
                                   "-",
                                   "+",
                                   " ",
                                   "\t",
                                   "\x01",
                                   "\x1B",
                                   "\x7F",
                                   "\xC2\xA0",
                                   "\xE2\x82\xB9"};
    for (const std::string& symbol : refused) {
        SCOPED_TRACE(::testing::PrintToString(symbol));
        for (const char* format : {"json", "text", "csv"}) {
            SCOPED_TRACE(format);
            const CliRun table = RunCli({"table", "--format", format, "--symbol", symbol});
            EXPECT_EQ(table.status, 2) << table.err;
            EXPECT_EQ(table.out, "");
            // rfind with position 0 finds the prefix only at the very start, so standard error
            // must begin with it.
            EXPECT_EQ(table.err.rfind("norvane-cli: --symbol: ", 0), 0u) << table.err;
        }
        // Compare must refuse the symbol with status 2 and write nothing, whatever the row holds.
        const CliRun compare = RunCli({"compare", "--row", "rate=10000", "--format", "json", "--symbol", symbol});
        EXPECT_EQ(compare.status, 2) << compare.err;
        EXPECT_EQ(compare.out, "");
        // The message shows bytes that are not UTF-8 and control characters as \xNN.
        EXPECT_TRUE(IsValidUtf8(compare.err)) << compare.err;
        // Exactly one byte below 0x20 may appear, the closing newline, so every control byte in
        // the symbol must have been written escaped.
        EXPECT_EQ(std::count_if(compare.err.begin(), compare.err.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  1)
            << compare.err;
    }
    // A control byte in the symbol is quoted in the message as the four characters \x01.
    EXPECT_NE(RunCli({"table", "--symbol", "\x01"}).err.find("\"\\x01\""), std::string::npos);

    // Every symbol the box takes gives the same figures as "$".
    const CliRun dollar = RunCli({"table", "--format", "json"});
    ASSERT_EQ(dollar.status, 0) << dollar.err;
    // These include the empty symbol and multi-byte symbols, and each is accepted.
    for (const std::string symbol : {"", "\xC2\xA3", "\xE2\x82\xAC", "#"}) {
        SCOPED_TRACE(::testing::PrintToString(symbol));
        const CliRun run = RunCli({"table", "--format", "json", "--symbol", symbol});
        ASSERT_EQ(run.status, 0) << run.err;
        // The symbol is the only part allowed to differ, so it is removed from the top level and
        // from the inputs before the documents are compared.
        const auto withoutSymbol = [](nlohmann::json document) {
            document.erase("symbol");
            document["inputs"].erase("symbol");
            return document;
        };
        EXPECT_EQ(withoutSymbol(nlohmann::json::parse(run.out)), withoutSymbol(nlohmann::json::parse(dollar.out)));
    }
}

} // namespace
