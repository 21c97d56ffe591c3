// norvane-cli with scenario files: what --save-scenario writes is the documented file for the
// options given, calculating it with --scenario prints exactly what the options print, options
// given beside --scenario replace the file's values, and bad files and failed saves are refused
// with the file's name, exit status 1, the old file whole.

#include "core/scenario.h"

#include "cli_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ScenarioCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the template is held in a writable
        // std::string and passed through data(); the returned path is the folder it created.
        std::string name = (std::filesystem::temp_directory_path() / "norvane-cli-scenario-XXXXXX").string();
        m_folder = ::mkdtemp(name.data());
    }
    // remove_all deletes the folder together with every file a test saved in it, so no scenario
    // outlives its test.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Only joins the name onto the test's folder; subfolders in the name are not created, which
    // the failed-save case relies on with "no/such/folder.norvane".
    std::string file(const std::string& name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

// Reads the file as raw bytes so saved output is compared exactly; a file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes a by value and returns it with b appended, e.g. {"table", "--format", "csv"} followed by
// one loan's options, leaving the caller's vectors untouched.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(ScenarioCliTest, ASavedTableCalculatesAsItsOptionsDo)
{
    // The first loan sets almost every option with two extras, the second has no extras, and the
    // third leaves principal and rate to the defaults and gives year 3 twice.
    const std::vector<std::vector<std::string>> loans = {
        {"--principal", "250000", "--rate", "7.125", "--compounding", "semiannual", "--frequency", "biweekly-acc",
         "--days", "365.25", "--view", "all", "--extra", "2:5000", "--extra", "25:0.5"},
        {"--principal", "100000.5", "--rate", "10", "--years", "40", "--compounding", "annual", "--frequency", "weekly",
         "--days", "360"},
        {"--years", "15", "--compounding", "quarterly", "--frequency", "semimonthly", "--days", "363", "--extra",
         "3:1000", "--extra", "3:2000"},
    };
    // Every pass overwrites the same loan.norvane, so after both loops the file holds the third
    // loan as saved by the csv pass.
    for (const auto& options : loans) {
        // Text and CSV: the JSON echoes the options as given, a year given twice included.
        for (const char* format : {"text", "csv"}) {
            const std::string path = file("loan.norvane");
            // The saving run must print exactly what the direct run prints: --save-scenario and
            // --title change only the file, not the report.
            const CliRun direct = RunCli(Join({"table", "--format", format}, options));
            const CliRun saving =
                RunCli(Join({"table", "--format", format, "--save-scenario", path, "--title", "Offer A"}, options));
            // Only the file is given here, so any option the file failed to keep would change the
            // output.
            const CliRun opened = RunCli({"table", "--format", format, "--scenario", path});
            ASSERT_EQ(direct.status, 0) << direct.err;
            EXPECT_EQ(saving.status, 0) << saving.err;
            EXPECT_EQ(opened.status, 0) << opened.err;
            EXPECT_EQ(saving.out, direct.out);
            EXPECT_EQ(opened.out, direct.out);
            // The file's path is passed as both arguments here; the title given with --title is
            // what the file must hold.
            EXPECT_EQ(ReadScenarioFile(path, path).title, "Offer A");
        }
    }
    // The same year given twice keeps the last amount, as on the Entry Form.
    const Scenario third = ReadScenarioFile(file("loan.norvane"), "loan.norvane");
    ASSERT_EQ(third.loan.additionalPayments.size(), 1u);
    EXPECT_EQ(ScenarioAmountText(third.loan.additionalPayments[0].amount), "2000");
}

// Comparing bytes with ScenarioText pins the format on disk: the file must be exactly what the
// core writes for the equivalent Scenario.
TEST_F(ScenarioCliTest, TheWrittenFileIsTheDocumentedOne)
{
    // No --title is given, so the title is taken from the file name without its .norvane ending;
    // the expected "Elm Street" keeps the space.
    const std::string path = file("Elm Street.norvane");
    const CliRun run =
        RunCli({"table", "--principal", "250000", "--rate", "7.125", "--compounding", "semiannual", "--frequency",
                "biweekly-acc", "--days", "365.25", "--view", "all", "--extra", "2:5000", "--save-scenario", path});
    ASSERT_EQ(run.status, 0) << run.err;
    // Fields not set below keep Scenario's defaults, so options left off the line, such as years,
    // must be saved as those defaults.
    Scenario expected;
    expected.title = "Elm Street";
    // Amounts go through the same reader the file uses, so the expected values match what parsing
    // "250000" gives rather than a floating-point literal.
    expected.loan.principal = *ReadScenarioAmount("250000");
    expected.loan.annualRate = *ReadScenarioAmount("7.125");
    expected.loan.compounding = Compounding::Semiannual;
    expected.loan.frequency = PaymentFrequency::BiweeklyAccelerated;
    expected.loan.rateFactor = RateFactor::Days365_25;
    expected.view = TableView::All;
    expected.loan.additionalPayments = {{2, *ReadScenarioAmount("5000")}};
    EXPECT_EQ(ReadAll(path), ScenarioText(expected));
}

TEST_F(ScenarioCliTest, OptionsOnTheLineReplaceTheFilesValues)
{
    const std::string path = file("loan.norvane");
    ASSERT_EQ(RunCli({"table", "--principal", "180000", "--rate", "6.5", "--compounding", "semiannual", "--extra",
                      "2:5000", "--save-scenario", path})
                  .status,
              0);
    // The direct run below has only 4:100 and not 2:5000, so a --extra on the line replaces the
    // file's extras instead of adding to them, while compounding and rate still come from the
    // file.
    const CliRun replaced = RunCli({"table", "--scenario", path, "--years", "20", "--view", "all", "--extra", "4:100"});
    const CliRun direct = RunCli({"table", "--principal", "180000", "--rate", "6.5", "--compounding", "semiannual",
                                  "--years", "20", "--view", "all", "--extra", "4:100"});
    ASSERT_EQ(direct.status, 0);
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.out, direct.out);
}

TEST_F(ScenarioCliTest, ATwelveRowComparisonPrintsTheSameReport)
{
    std::vector<std::string> rows;
    const char* compounding[] = {"monthly", "bimonthly", "quarterly", "semiannual", "annual"};
    const char* frequency[] = {"monthly", "semimonthly", "biweekly", "weekly", "biweekly-acc", "weekly-acc"};
    const char* days[] = {"365.25", "365", "364", "363", "362", "361", "360"};
    // Each field cycles at its own stride; row 3, for instance, is principal 93702.25, rate 8.375,
    // 21 years, semiannual, weekly, 363 days, and, since 3 % 3 is 0, extras 1:1000 and 6:250.5.
    for (int i = 0; i < 12; ++i) {
        rows.push_back("--row");
        rows.push_back("principal=" + std::to_string(90000 + 1234 * i) + ".25,rate=" + std::to_string(5 + i % 4) +
                       ".375,years=" + std::to_string(15 + i * 2) + ",compounding=" + compounding[i % 5] +
                       ",frequency=" + frequency[i % 6] + ",days=" + days[i % 7] +
                       (i % 3 == 0 ? ",extra=1:1000;" + std::to_string(3 + i) + ":250.5" : ""));
    }
    const std::string path = file("offers.norvane");
    for (const char* format : {"text", "csv", "json"}) {
        const CliRun direct = RunCli(Join({"compare", "--format", format}, rows));
        // Each format saves anew over offers.norvane, and the saving run must still print the same
        // report.
        const CliRun saving = RunCli(Join({"compare", "--format", format, "--save-scenario", path}, rows));
        const CliRun opened = RunCli({"compare", "--format", format, "--scenario", path});
        ASSERT_EQ(direct.status, 0) << direct.err;
        EXPECT_EQ(saving.out, direct.out);
        EXPECT_EQ(opened.status, 0) << opened.err;
        if (std::string(format) != "json") { // the JSON echoes the inputs as given
            EXPECT_EQ(opened.out, direct.out);
        }
    }
    EXPECT_EQ(ReadScenarioFile(path, path).rows.size(), 12u);
    // --row replaces the saved rows.
    const CliRun replaced = RunCli({"compare", "--scenario", path, "--row", "years=10"});
    EXPECT_EQ(replaced.out, RunCli({"compare", "--row", "years=10"}).out);
}

TEST_F(ScenarioCliTest, ASavedPlanKeepsItsEventsInOrder)
{
    const std::string path = file("plan.norvane");
    // --renew, --lump, --extra-each and --payment-change make four events; --first-payment is not
    // one of them.
    const std::vector<std::string> options = {"--principal",      "300000",
                                              "--rate",           "5.5",
                                              "--years",          "24",
                                              "--months",         "6",
                                              "--first-payment",  "2026-02-01",
                                              "--renew",          "2031-02-01:6.25",
                                              "--lump",           "2027-06-01:5000:lower",
                                              "--extra-each",     "2028-01-01::100",
                                              "--payment-change", "2029-03-01:+2.5%"};
    const CliRun direct = RunCli(Join({"plan", "--format", "json"}, options));
    const CliRun saving = RunCli(Join({"plan", "--format", "json", "--save-scenario", path}, options));
    const CliRun opened = RunCli({"plan", "--format", "json", "--scenario", path});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(saving.out, direct.out);
    EXPECT_EQ(opened.out, direct.out) << opened.err;
    const Scenario plan = ReadScenarioFile(path, path);
    ASSERT_EQ(plan.plan.events.size(), 4u);
    // The lump sum comes first although --renew was given before it; it carries the earliest date
    // of the four.
    EXPECT_EQ(plan.plan.events[0].kind, PlanEventKind::LumpSum);
    // Events given on the line replace the file's.
    const CliRun replaced = RunCli({"plan", "--format", "json", "--scenario", path, "--lump", "2027-06-01:100"});
    const CliRun alone = RunCli({"plan", "--format", "json", "--principal", "300000", "--rate", "5.5", "--years", "24",
                                 "--months", "6", "--first-payment", "2026-02-01", "--lump", "2027-06-01:100"});
    EXPECT_EQ(replaced.out, alone.out);
}

TEST_F(ScenarioCliTest, BadFilesAndFailedSavesExitOneWithTheReason)
{
    const std::string good = file("good.norvane");
    // A file saved with all defaults; its bytes are kept to prove that no failing case below
    // alters it, including the two that try to save over it.
    ASSERT_EQ(RunCli({"table", "--save-scenario", good}).status, 0);
    const std::string before = ReadAll(good);
    const std::string bad = file("bad.norvane");
    {
        std::ofstream out(bad, std::ios::binary);
        // A well-formed scenario header whose version is higher than the reader accepts.
        out << "{\"format\": \"norvane-scenario\", \"version\": 7}";
    }
    // Status 1 is a file that cannot be read, opened, used or saved; status 2 is an option or
    // command that cannot be read, in which case the message names the option and not the file.
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"table", "--scenario", bad},
         1,
         "norvane-cli: " + bad +
             ": the file was saved by a newer Norvane (format version 7); this version reads version 1\n"},
        {{"table", "--scenario", file("none.norvane")},
         1,
         "norvane-cli: " + file("none.norvane") + ": the file cannot be opened (No such file or directory)\n"},
        {{"plan", "--scenario", good},
         1,
         "norvane-cli: " + good + ": the file holds a table; open it with norvane-cli table\n"},
        {{"table", "--years", "41", "--save-scenario", good},
         1,
         "norvane-cli: " + good + ": loan: \"years\" is 41; it must be 1 to 40 (nothing was saved)\n"},
        {{"table", "--save-scenario", file("no/such/folder.norvane")},
         1,
         "norvane-cli: " + file("no/such/folder.norvane") + ": the file cannot be saved (No such file or directory)\n"},
        {{"table", "--save-scenario", m_folder.string()},
         1,
         "norvane-cli: " + m_folder.string() + ": the file cannot be saved (Is a directory)\n"},
        {{"table", "--rate", "x", "--save-scenario", good},
         2,
         "norvane-cli: --rate: \"x\" is not a number (digits with at most one decimal point)\n"},
        {{"compare"}, 2, "norvane-cli: compare: --row or --scenario is required\n"},
    };
    // Every case must write nothing to standard output and leave good.norvane as it was.
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(run.err, c.message);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(ReadAll(good), before);
    }
}
