// Runs the built norvane-cli's solve and match commands as a separate process and checks what
// they print against the core's searches for the same entries.

#include "core/solve.h"

#include "cli_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Every test relies on norvane-cli's defaults for options not given equalling this
// value-initialised SolveLoan, since the core results are computed from it.
SolveLoan DefaultLoan()
{
    return SolveLoan{}; // 100,000 at 10 % over 25 years, compounded and paid monthly, 365 days
}

// The figure with `key` of a core result, as exact decimal text.
std::string Plain(const SolveResult& result, const std::string& key)
{
    // Returns the first figure with that key; a missing key records a non-fatal failure and gives
    // an empty string, so the remaining checks still run.
    for (const SolveFigure& figure : result.figures)
        if (figure.key == key)
            return figure.plain;
    ADD_FAILURE() << "no figure " << key;
    return {};
}

TEST(SolveCliTest, EverySolveAgreesWithTheCoreInEveryFormat)
{
    SolveLoan canadian = DefaultLoan();
    canadian.convention = {3, 2, 2}; // semiannual, biweekly, 364 days
    canadian.annualRatePercent = Currency::fromDouble(5.25);
    // Year 3 gets an extra 5000, the same as "--extra 3:5000" below.
    canadian.additionalPayments[3] = Currency::fromWhole(5000);
    // These options must describe exactly the loan held in canadian, so the CLI and the core solve
    // the same loan.
    const std::vector<std::string> loanArgs = {"--rate",   "5.25",   "--compounding", "semiannual", "--frequency",
                                               "biweekly", "--days", "364",           "--extra",    "3:5000"};
    struct Case
    {
        std::vector<std::string> command;
        SolveResult core;
        // The result holding the answer; for a solve of years it is numberOfPayments.
        std::string answerKey;
    };
    const std::vector<Case> cases = {
        {{"solve", "principal", "--budget", "700.50"},
         SolvePrincipal(canadian, Currency::fromDouble(700.50)),
         "principal"},
        {{"solve", "payment", "--by-years", "18"}, SolvePayment(canadian, EndBy{18, 0}), "payment"},
        {{"solve", "extra", "--by-years", "12"}, SolveExtraWithEveryPayment(canadian, EndBy{12, 0}), "extra"},
        {{"solve", "rate", "--payment", "400"}, SolveRate(canadian, Currency::fromWhole(400)), "rate"},
        {{"solve", "years", "--payment", "650.25"},
         SolveYears(canadian, Currency::fromDouble(650.25)),
         "numberOfPayments"},
    };
    for (const Case& c : cases) {
        // Requiring the core to solve first keeps a core failure from showing up as a mismatch
        // with the CLI.
        ASSERT_EQ(c.core.outcome, SolveOutcome::Solved) << c.command[1] << ": " << c.core.message;
        std::vector<std::string> args = c.command;
        args.insert(args.end(), loanArgs.begin(), loanArgs.end());

        std::vector<std::string> json = args;
        json.insert(json.end(), {"--format", "json"});
        const CliRun jsonRun = RunCli(json);
        ASSERT_EQ(jsonRun.status, 0) << c.command[1] << ": " << jsonRun.err;
        const nlohmann::json document = nlohmann::json::parse(jsonRun.out);
        EXPECT_EQ(document["solve"], c.command[1]);
        // The JSON answer is the plain text of the core's first figure.
        EXPECT_EQ(document["answer"], c.core.figures.front().plain);
        for (const SolveFigure& figure : c.core.figures) {
            // Count figures are JSON integers and all others strings, so each is compared in its
            // own type.
            if (figure.kind == SolveFigure::Kind::Count)
                EXPECT_EQ(document["results"][figure.key].get<int>(), std::stoi(figure.plain)) << figure.key;
            else
                EXPECT_EQ(document["results"][figure.key], figure.plain) << figure.key;
        }
        // Searching the dumped field for the plain text holds whether the answer is written as a
        // number or as a quoted string.
        EXPECT_EQ(document["results"][c.answerKey].dump().find(Plain(c.core, c.answerKey)) != std::string::npos, true);
        EXPECT_EQ(document["summary"], c.core.summary);

        std::vector<std::string> csv = args;
        csv.insert(csv.end(), {"--format", "csv"});
        const CliRun csvRun = RunCli(csv);
        ASSERT_EQ(csvRun.status, 0) << csvRun.err;
        const auto records = ReadCsv(csvRun.out);
        // One header row followed by one row per figure, in the core's order.
        ASSERT_EQ(records.size(), c.core.figures.size() + 1);
        EXPECT_EQ(records[0], (std::vector<std::string>{"Item", "Value"}));
        for (std::size_t i = 0; i < c.core.figures.size(); ++i)
            EXPECT_EQ(records[i + 1], (std::vector<std::string>{c.core.figures[i].caption, c.core.figures[i].plain}));

        std::vector<std::string> text = args;
        // Text is the default format; only the summary and the first caption followed by a colon
        // are checked, so the currency symbol's placement is not pinned.
        text.insert(text.end(), {"--symbol", "€"});
        const CliRun textRun = RunCli(text);
        ASSERT_EQ(textRun.status, 0) << textRun.err;
        EXPECT_NE(textRun.out.find(c.core.summary), std::string::npos) << textRun.out;
        EXPECT_NE(textRun.out.find(c.core.figures.front().caption + ":"), std::string::npos) << textRun.out;
    }
}

TEST(SolveCliTest, MatchListsTheLenderConventionAndSaysWhenNothingMatches)
{
    // A typical Canadian loan: 300,000 at 5 % compounded semi-annually over 25 years, paid monthly.
    const CliRun run = RunCli({"match", "--principal", "300000", "--rate", "5", "--years", "25", "--payment", "1744.81",
                               "--first-interest", "1237.17", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    // The first exact match must be semi-annual compounding paid monthly, with a null days entry
    // and nearest rounding, at the lender's payment.
    ASSERT_FALSE(document["exact"].empty());
    EXPECT_EQ(document["exact"][0]["compounding"], "semiannual");
    EXPECT_EQ(document["exact"][0]["frequency"], "monthly");
    EXPECT_TRUE(document["exact"][0]["days"].is_null());
    EXPECT_EQ(document["exact"][0]["rounding"], "nearest");
    EXPECT_EQ(document["exact"][0]["payment"], "1744.81");
    EXPECT_EQ(document["nearest"].size(), 3u);
    // The search reports trying 450 conventions and lists three nearest ones.
    EXPECT_EQ(document["conventionsTried"], 450);
    // rfind with position 0 returning 0 means the explanation begins with this sentence.
    EXPECT_EQ(document["explanation"].get<std::string>().rfind(
                  "The lender's figures match a loan compounded semi-annually, paid monthly.", 0),
              0u);

    // A balance of 999.99 after payment 60 matches no convention; the command then exits 1 with
    // the reason on standard error but still prints its nearest candidates.
    const CliRun text = RunCli({"match", "--principal", "300000", "--rate", "5", "--years", "25", "--payment",
                                "1744.81", "--balance-after", "60:999.99"});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "No convention matches the lender's figures within a cent.\n");
    EXPECT_NE(text.out.find("Nearest:\n"), std::string::npos);
    EXPECT_EQ(text.out.find("Exact matches:"), std::string::npos);

    // Without --first-interest or --balance-after the payment alone is matched; row 0 is the CSV
    // header, so the first data row is an exact match and the last a nearest one.
    const CliRun csv = RunCli(
        {"match", "--principal", "300000", "--rate", "5", "--years", "25", "--payment", "1744.81", "--format", "csv"});
    ASSERT_EQ(csv.status, 0);
    const auto records = ReadCsv(csv.out);
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records[1][0], "exact");
    EXPECT_EQ(records[1][1], "semiannual");
    EXPECT_EQ(records.back()[0], "nearest");
}

// Entries that are read but give no answer exit 1 with the core's reason; options that cannot be
// read exit 2 with some message.
TEST(SolveCliTest, NoAnswerExitsOneUnreadableOptionsExitTwo)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string message; // standard error's first line, or empty to skip
    };
    // On the default loan the first month's interest is 100000 × 10 % / 12 = 833.33, so a payment
    // of 800 repays nothing; numbers too long to hold are reported as range errors with status 1,
    // not as unreadable options.
    const std::vector<Case> cases = {
        {{"solve", "principal", "--budget", "0"}, 1, "The budget must be more than 0."},
        {{"solve", "principal", "--budget", "900", "--years", "41"}, 1, "Wrong entry, 40 Years limit."},
        {{"solve", "years", "--payment", "800"},
         1,
         "A payment of 800.00 does not cover the first period's interest of 833.33: no principal can be repaid."},
        {{"solve", "rate", "--payment", "100"},
         1,
         "A payment of 100.00 is too small: even at 0.0001 % the payment is 333.36."},
        {{"solve", "payment", "--by-years", "0"}, 1, "The loan cannot end before its first payment."},
        {{"solve", "extra", "--by-years", "99999999999999999999"}, 1, "Wrong entry, 40 Years limit."},
        {{"solve", "principal", "--budget", "99999999999999999999999"},
         1,
         "The budget is past the largest amount the program works with, 9,999,999,999.99."},
        {{"match", "--principal", "0", "--rate", "5", "--years", "25", "--payment", "100"},
         1,
         "The principal must be more than 0."},
        {{"solve", "principal", "--budget", "12a"}, 2, ""},
        {{"solve", "payment", "--by-years", "1.5"}, 2, ""},
        {{"solve", "rate"}, 2, ""},
        {{"solve"}, 2, ""},
        {{"solve", "years", "--payment", "1000", "--frequency", "daily"}, 2, ""},
        {{"match", "--principal", "1000", "--rate", "5", "--years", "25"}, 2, ""},
        {{"match", "--principal", "1000", "--rate", "5", "--years", "25", "--payment", "9", "--balance-after", "60"},
         2,
         ""},
        {{"match", "--principal", "1000", "--rate", "5", "--years", "25", "--payment", "9", "--balance-after", "0:100"},
         2,
         ""},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.args);
        std::string joined;
        // The full command line is joined only to label a failing case.
        for (const std::string& arg : c.args)
            joined += arg + " ";
        EXPECT_EQ(run.status, c.status) << joined << run.err;
        // No failure of either kind may print anything on standard output.
        EXPECT_TRUE(run.out.empty()) << joined;
        if (!c.message.empty())
            EXPECT_EQ(run.err, c.message + "\n") << joined;
        else
            EXPECT_FALSE(run.err.empty()) << joined;
    }
}

} // namespace
