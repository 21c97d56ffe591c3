// Scenario files: every choice survives a save and an open exactly, the file text is the
// documented one, every kind of bad file is refused with a message naming the file and the fault,
// and a failed save leaves the old file whole.

#include "core/choices.h"
#include "core/scenario.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

Currency Amount(const char* text)
{
    // Dereferences without a check, so it is used only with texts that are valid amounts.
    return *ReadScenarioAmount(text);
}

// The integers are cast straight to the enums, so the test loops reach every value by index; the
// extra payments sit in year 1, in year 7 and in year 30, the last year of the 30-year term, and
// include the smallest amount, one tick.
ScenarioLoan Loan(int compounding, int frequency, int rateFactor)
{
    ScenarioLoan loan;
    loan.principal = Amount("187654.32");
    loan.annualRate = Amount("6.125");
    loan.years = 30;
    loan.compounding = static_cast<Compounding>(compounding);
    loan.frequency = static_cast<PaymentFrequency>(frequency);
    loan.rateFactor = static_cast<RateFactor>(rateFactor);
    loan.additionalPayments = {{1, Amount("1000")}, {7, Amount("2500.5")}, {30, Amount("0.0001")}};
    return loan;
}

// Only kind and date are set; every other field keeps its default, so each test sets just what its
// event needs.
PlanEvent Event(PlanEventKind kind, CivilDate date)
{
    PlanEvent event;
    event.kind = kind;
    event.date = date;
    return event;
}

// A private folder per test: mkdtemp fills in the XXXXXX of the name in place, writing through
// name.data().
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "norvane-scenario-XXXXXX").string();
        m_path = ::mkdtemp(name.data());
    }
    // Write permission is restored first because a test sets the folder to 0555, and removing the
    // entries inside needs write access to the folder.
    ~TemporaryFolder()
    {
        ::chmod(m_path.c_str(), 0700);
        std::filesystem::remove_all(m_path);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Reads every byte of the file; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TableText(const std::string& loanBody)
{
    return R"({"format": "norvane-scenario", "version": 1, "kind": "table", "title": "t", "loan": {)" + loanBody + "}}";
}

// A loan body that reads; the cases below change one piece of it with find and replace, so each
// fails on that piece alone.
const std::string GoodLoan = R"("principal": "100000", "annualRate": "10", "years": 25, "compounding": "monthly",
    "frequency": "monthly", "rateFactor": "365", "view": "annual", "additionalPayments": [])";

// Writes a comma before every row but the first; 0 rows gives an empty array.
std::string ComparisonText(int rows)
{
    std::string text = R"({"format": "norvane-scenario", "version": 1, "kind": "comparison", "title": "", "rows": [)";
    for (int i = 0; i < rows; ++i)
        text += std::string(i ? "," : "") +
                R"({"principal": "100000", "annualRate": "10", "years": 25, "compounding": "monthly",
                    "frequency": "monthly", "rateFactor": "365", "additionalPayments": []})";
    return text + "]}";
}

} // namespace

TEST(Scenario, EveryChoiceAndPaymentSurvivesSavingAndOpening)
{
    // 5 compoundings × 6 frequencies × 7 rate factors × 2 views = 420 scenarios, each saved and
    // opened once.
    for (int compounding = 0; compounding < 5; ++compounding)
        for (int frequency = 0; frequency < 6; ++frequency)
            for (int rateFactor = 0; rateFactor < 7; ++rateFactor)
                for (const TableView view : {TableView::AnnualTotals, TableView::All}) {
                    Scenario saved;
                    // The quotes and non-ASCII letters test that the title is escaped on writing
                    // and read back byte for byte.
                    saved.title = "Offer \"B\" — März";
                    saved.loan = Loan(compounding, frequency, rateFactor);
                    saved.view = view;
                    const Scenario opened = ReadScenario(ScenarioText(saved), "a.norvane");
                    ASSERT_EQ(opened.kind, ScenarioKind::Table);
                    EXPECT_EQ(opened.title, saved.title);
                    EXPECT_EQ(opened.loan, saved.loan) << compounding << frequency << rateFactor;
                    EXPECT_EQ(opened.view, view);
                    // Equal fields are not enough: the text must match too, so nothing the writer
                    // emits is lost or reordered on reading.
                    EXPECT_EQ(ScenarioText(opened), ScenarioText(saved));
                }
}

TEST(Scenario, TwelveComparisonRowsAndAPlanSurviveInOrder)
{
    Scenario comparison;
    comparison.kind = ScenarioKind::Comparison;
    // Fills the comparison to ScenarioRowLimit rows, the most it may hold.
    for (int i = 0; i < ScenarioRowLimit; ++i) {
        ScenarioLoan row = Loan(i % 5, i % 6, i % 7);
        // Each row gets its own term and its own extra payment, so rows read back in a different
        // order would not compare equal.
        row.years = 10 + i;
        // 12345 ticks is 1.2345, since one tick is 0.0001, so every row carries a four-decimal
        // amount.
        row.additionalPayments = {{1 + i % 10, Currency::fromTicks(12345 + i)}};
        comparison.rows.push_back(row);
    }
    const Scenario opened = ReadScenario(ScenarioText(comparison), "c.norvane");
    ASSERT_EQ(opened.kind, ScenarioKind::Comparison);
    EXPECT_EQ(opened.rows, comparison.rows);

    Scenario plan;
    plan.kind = ScenarioKind::Plan;
    plan.plan.years = 24;
    plan.plan.months = 6;
    plan.plan.frequency = PaymentFrequency::BiweeklyAccelerated;
    // The last day of February, to test that a month-end date survives.
    plan.plan.firstPayment = {2026, 2, 28};
    PlanEvent lump = Event(PlanEventKind::LumpSum, {2027, 6, 1});
    lump.amount = Amount("5000.25");
    lump.effect = PrepaymentEffect::LowerPayment;
    PlanEvent extra = Event(PlanEventKind::ExtraEachPayment, {2028, 1, 1});
    extra.until = CivilDate{2030, 12, 31};
    extra.amount = Amount("100");
    // Has no until, so it tests the open-ended case, which is written as null.
    PlanEvent openEnded = Event(PlanEventKind::ExtraEachPayment, {2031, 1, 1});
    openEnded.amount = Amount("50");
    PlanEvent rise = Event(PlanEventKind::PaymentChange, {2029, 3, 1});
    rise.byPercent = true;
    rise.percent = Amount("2.5");
    PlanEvent renewal = Event(PlanEventKind::Renewal, {2031, 2, 1});
    renewal.rate = Amount("5.49");
    renewal.keepPayment = true;
    plan.plan.events = {lump, extra, openEnded, rise, renewal};
    const Scenario planOpened = ReadScenario(ScenarioText(plan), "p.norvane");
    EXPECT_EQ(ScenarioText(planOpened), ScenarioText(plan));
    ASSERT_EQ(planOpened.plan.events.size(), 5u);
    EXPECT_EQ(planOpened.plan.events[1].until, extra.until);
    EXPECT_FALSE(planOpened.plan.events[2].until.has_value());
    EXPECT_EQ(planOpened.plan.events[3].percent, rise.percent);
    EXPECT_EQ(planOpened.plan.firstPayment, plan.plan.firstPayment);
}

TEST(Scenario, TheTextIsTheDocumentedOne)
{
    Scenario scenario;
    scenario.title = "Elm Street";
    scenario.loan.principal = Amount("250000");
    scenario.loan.annualRate = Amount("7.125");
    scenario.loan.compounding = Compounding::Semiannual;
    scenario.loan.frequency = PaymentFrequency::BiweeklyAccelerated;
    scenario.loan.rateFactor = RateFactor::Days365_25;
    scenario.view = TableView::All;
    scenario.loan.additionalPayments = {{2, Amount("5000")}};
    // The exact text: two-space indent, a fixed key order, amounts as strings, and a final
    // newline; years is not set here, so it shows the default of 25.
    EXPECT_EQ(ScenarioText(scenario), R"({
  "format": "norvane-scenario",
  "version": 1,
  "kind": "table",
  "title": "Elm Street",
  "loan": {
    "principal": "250000",
    "annualRate": "7.125",
    "years": 25,
    "compounding": "semiannual",
    "frequency": "biweekly-acc",
    "rateFactor": "365.25",
    "view": "all",
    "additionalPayments": [
      {
        "year": 2,
        "amount": "5000"
      }
    ]
  }
}
)");
}

// One tick is 0.0001 ("0.0001" is 1 tick, "100000" is 1000000000), and the largest amount is
// INT64_MAX ticks, so one tick more is refused. Trailing zeros are accepted; an exponent, a sign,
// a missing digit on either side of the point, a fifth decimal, an empty text, a separator, a
// space and a second point are all refused.
TEST(Scenario, AmountsAreExactDecimalTexts)
{
    const struct
    {
        const char* text;
        std::int64_t ticks; // -1: refused
    } cases[] = {
        {"0", 0},
        {"100000", 1000000000},
        {"7.125", 71250},
        {"0.0001", 1},
        {"12.5000", 125000},
        {"922337203685477.5807", INT64_MAX},
        {"922337203685477.5808", -1},
        {"1e5", -1},
        {"-5", -1},
        {".5", -1},
        {"5.", -1},
        {"1.23456", -1},
        {"", -1},
        {"1,000", -1},
        {" 1", -1},
        {"1.2.3", -1},
    };
    for (const auto& c : cases) {
        const std::optional<Currency> amount = ReadScenarioAmount(c.text);
        if (c.ticks < 0) {
            EXPECT_FALSE(amount.has_value()) << c.text;
        } else {
            ASSERT_TRUE(amount.has_value()) << c.text;
            EXPECT_EQ(amount->ticks(), c.ticks) << c.text;
            // Writing an amount and reading the text back must give the same number of ticks.
            EXPECT_EQ(*ReadScenarioAmount(ScenarioAmountText(*amount)), *amount) << c.text;
        }
    }
    // The writer drops trailing zeros, so 2500.50 is written as "2500.5".
    EXPECT_EQ(ScenarioAmountText(Amount("2500.50")), "2500.5");
    EXPECT_EQ(ScenarioAmountText(Currency::fromTicks(1)), "0.0001");
}

TEST(Scenario, BadFilesAreRefusedWithTheFileAndTheFault)
{
    // Adds a "pad" string of ScenarioSizeLimit bytes before the final brace; the expected message
    // is about size, not the unknown key, so the size check comes first.
    std::string large = TableText(GoodLoan);
    large.insert(large.size() - 1, ", \"pad\": \"" + std::string(ScenarioSizeLimit, 'x') + "\"");
    // Each bad file must give its exact message, starting with the file name. In "caf\xE9", the
    // bytes up to and including "caf" number 14, so the bad byte is byte 15, counted from 1. The
    // plan with 40 years and 1 month is 481 months, one past 40 × 12 = 480. The plan with
    // principal "1" passes that field and fails on its rate of 101, above the maximum of 100.
    const struct
    {
        std::string content;
        const char* message;
    } cases[] = {
        {"", "bad.norvane: the file is empty"},
        {"hello", "bad.norvane: the file is not JSON (a fault at byte 1)"},
        {TableText(GoodLoan).substr(0, 60), "bad.norvane: the file is cut short (its JSON ends early)"},
        {"{\"title\": \"caf\xE9\"}", "bad.norvane: the file is not UTF-8 text (byte 15)"},
        {"\xEF\xBB\xBF{}", "bad.norvane: the file is not a Norvane scenario (\"format\" is not \"norvane-scenario\")"},
        {large, "bad.norvane: the file is larger than 1 MiB (1048847 bytes); it is not a Norvane scenario"},
        {R"({"format": "norvane-scenario", "version": 1e400})",
         "bad.norvane: the file holds a number too large to read"},
        {"[1, 2]", "bad.norvane: the file is not a Norvane scenario (its JSON is not an object)"},
        {R"({"format": "other", "version": 1})",
         "bad.norvane: the file is not a Norvane scenario (\"format\" is not \"norvane-scenario\")"},
        {R"({"format": "norvane-scenario", "version": 2, "kind": "table"})",
         "bad.norvane: the file was saved by a newer Norvane (format version 2); this version reads version 1"},
        {R"({"format": "norvane-scenario", "version": "1"})",
         "bad.norvane: \"version\" is missing or not a whole number above 0"},
        {R"({"format": "norvane-scenario", "version": 1, "kind": "budget", "title": ""})",
         "bad.norvane: the file: \"kind\" is \"budget\"; it must be table, comparison or plan"},
        {R"({"format": "norvane-scenario", "version": 1, "kind": "table", "title": ""})",
         "bad.norvane: the file: \"loan\" is missing"},
        {TableText(R"("principal": "100000")"), "bad.norvane: loan: \"annualRate\" is missing"},
        {TableText(R"("principal": 100000)"),
         "bad.norvane: loan: \"principal\" is not a decimal text such as \"1250.50\""},
        {TableText(R"("principal": "0")"), "bad.norvane: loan: \"principal\" is \"0\"; it must be above 0"},
        {TableText(R"("principal": "1e5")"),
         "bad.norvane: loan: \"principal\" is \"1e5\", not an amount (digits with at most one point and four "
         "decimals)"},
        {TableText(R"("principal": "1", "annualRate": "5", "compounding": "daily")"),
         "bad.norvane: loan: \"compounding\" is \"daily\"; it must be monthly, bimonthly, quarterly, semiannual or "
         "annual"},
        {TableText(GoodLoan).replace(TableText(GoodLoan).find("\"365\""), 5, "\"359\""),
         "bad.norvane: loan: \"rateFactor\" is \"359\"; it must be 365.25, 365, 364, 363, 362, 361 or 360"},
        {TableText(GoodLoan).replace(TableText(GoodLoan).find("25"), 2, "41"),
         "bad.norvane: loan: \"years\" is 41; it must be 1 to 40"},
        {TableText(GoodLoan).replace(TableText(GoodLoan).find("25"), 2, "2.5"),
         "bad.norvane: loan: \"years\" is not a whole number"},
        {TableText(GoodLoan).replace(TableText(GoodLoan).find("\"annual\""), 8, "\"monthly\""),
         "bad.norvane: loan: \"view\" is \"monthly\"; it must be annual or all"},
        {TableText(GoodLoan + R"(, "colour": "blue")"), "bad.norvane: loan: unknown key \"colour\""},
        {TableText(GoodLoan).replace(TableText(GoodLoan).find("[]"), 2, R"([{"year": 26, "amount": "500"}])"),
         "bad.norvane: loan: additional payment 1: year 26 is past the 25-year term"},
        {TableText(GoodLoan).replace(TableText(GoodLoan).find("[]"), 2,
                                     R"([{"year": 2, "amount": "5"}, {"year": 2, "amount": "6"}])"),
         "bad.norvane: loan: additional payment 2: year 2 is given twice"},
        {ComparisonText(13), "bad.norvane: a comparison holds at most 12 rows, this one has 13"},
        {ComparisonText(0), "bad.norvane: \"rows\" is empty; a comparison holds 1 to 12 rows"},
        {R"({"format": "norvane-scenario", "version": 1, "kind": "plan", "title": "", "plan": {"principal": "1",
            "annualRate": "101", "years": 1, "months": 0, "compounding": "monthly", "frequency": "monthly",
            "rateFactor": "365", "firstPayment": "2025-01-01", "events": []}})",
         "bad.norvane: plan: \"annualRate\" is \"101\"; it must be at most 100"},
        {R"({"format": "norvane-scenario", "version": 1, "kind": "plan", "title": "", "plan": {"principal": "1",
            "annualRate": "5", "years": 40, "months": 1, "compounding": "monthly", "frequency": "monthly",
            "rateFactor": "365", "firstPayment": "2025-01-01", "events": []}})",
         "bad.norvane: plan: the amortization is 481 months; it must be 1 month to 40 years"},
        {R"({"format": "norvane-scenario", "version": 1, "kind": "plan", "title": "", "plan": {"principal": "1",
            "annualRate": "5", "years": 4, "months": 1, "compounding": "monthly", "frequency": "monthly",
            "rateFactor": "365", "firstPayment": "2025-02-30", "events": []}})",
         "bad.norvane: plan: \"firstPayment\" is \"2025-02-30\", not a date \"YYYY-MM-DD\" that exists"},
        {R"({"format": "norvane-scenario", "version": 1, "kind": "plan", "title": "", "plan": {"principal": "1",
            "annualRate": "5", "years": 4, "months": 1, "compounding": "monthly", "frequency": "monthly",
            "rateFactor": "365", "firstPayment": "2025-02-03", "events": [{"kind": "payment-change",
            "date": "2026-01-01"}]}})",
         "bad.norvane: plan event 1: a payment change has either \"amount\" or \"percent\""},
    };
    for (const auto& c : cases) {
        try {
            ReadScenario(c.content, "bad.norvane");
            // A bad file that reads without error is recorded as a failure, showing its first 200
            // characters.
            ADD_FAILURE() << "accepted: " << c.content.substr(0, 200);
        } catch (const ScenarioError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Scenario, FilesAreReadWithinTheLimitAndWrittenWholeOrNotAtAll)
{
    TemporaryFolder folder;
    const std::string path = folder.file("loan.norvane");
    Scenario first;
    first.title = "first";
    // The display name is passed apart from the path and is what messages name.
    WriteScenarioFile(path, ScenarioText(first), "loan.norvane");
    EXPECT_EQ(ReadScenarioFile(path, "loan.norvane").title, "first");
    // The title is the file name without its extension and folders; a name with no extension stays
    // as it is.
    EXPECT_EQ(ScenarioTitleFromPath(path), "loan");
    EXPECT_EQ(ScenarioTitleFromPath("a/b/Offer 2.norvane"), "Offer 2");
    EXPECT_EQ(ScenarioTitleFromPath("plain"), "plain");

    try {
        ReadScenarioFile(folder.file("missing.norvane"), "missing.norvane");
        ADD_FAILURE();
    } catch (const ScenarioError& e) {
        // The system's error text follows in parentheses.
        EXPECT_EQ(std::string(e.what()), "missing.norvane: the file cannot be opened (No such file or directory)");
    }
    {
        std::ofstream big(folder.file("big.norvane"), std::ios::binary);
        // Even a file of spaces alone is refused once it is more than ScenarioSizeLimit bytes.
        big << std::string(ScenarioSizeLimit + 10, ' ');
    }
    EXPECT_THROW(ReadScenarioFile(folder.file("big.norvane"), "big.norvane"), ScenarioError);

    const std::string before = ReadAll(path);
    Scenario second;
    // A 200000-character title makes the text far larger than the 4096-byte file limit set below,
    // so that write is sure to fail part way.
    second.title = std::string(200000, 'y');

    // A folder that cannot be written to (in a child that is not root, where root would write
    // anyway): the old file stays, nothing else appears.
    ::chmod(folder.path().c_str(), 0555);
    // The save runs in a forked child so that changing the user affects only the child. Exit
    // codes: 3 is the expected message, 4 another message, 5 no error, 6 the switch from root
    // failed.
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // Root could write despite the 0555 mode, so a root child first switches to another user
        // and group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            std::_Exit(6);
        try {
            WriteScenarioFile(path, ScenarioText(second), "loan.norvane");
        } catch (const ScenarioError& e) {
            const bool told = std::string(e.what()) == "loan.norvane: the file cannot be saved (Permission denied)";
            // std::_Exit ends the child at once, without running the test framework's exit
            // handlers a second time.
            std::_Exit(told ? 3 : 4);
        }
        std::_Exit(5);
    }
    int readerStatus = 0;
    ::waitpid(reader, &readerStatus, 0);
    ::chmod(folder.path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(readerStatus));
    EXPECT_EQ(WEXITSTATUS(readerStatus), 3);
    EXPECT_EQ(ReadAll(path), before);

    // A full disk, as a file size limit in a child process: the write fails part way.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with "File too large" instead of
        // killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit of 4096 bytes on the size of any file the child writes.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteScenarioFile(path, ScenarioText(second), "loan.norvane");
        } catch (const ScenarioError& e) {
            const bool told = std::string(e.what()) == "loan.norvane: the file cannot be saved (File too large)";
            std::_Exit(told ? 3 : 4);
        }
        std::_Exit(5);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadAll(path), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    // Only the two files created by this test remain, so a failed save leaves nothing of its own
    // behind.
    EXPECT_EQ(files, 2u); // loan.norvane and big.norvane: no temporary left behind

    // A name that is a folder.
    EXPECT_THROW(WriteScenarioFile(folder.path().string(), "x", "folder"), ScenarioError);
    EXPECT_EQ(ReadAll(path), before);
}
