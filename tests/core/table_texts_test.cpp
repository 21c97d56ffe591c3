// The texts of the Mortgage Tables screen after a Calculate, composed without any window: the
// grid's cells, the seven result boxes, the report's list block and what the results leave in
// the shared state. The expected texts are the ones the screen showed for the same loans before
// it took them from here.

#include "core/table_texts.h"

#include "core/mortgage_table.h"
#include "core/rates.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// U+20AC takes three bytes in UTF-8, so the boxes must count characters, not bytes, when padding;
// the expected euro boxes carry the same padding as the dollar ones.
const std::string Euro = "\u20AC";

constexpr TableView ViewAll = TableView::All;
constexpr TableView ViewAnnualTotals = TableView::AnnualTotals;

struct Loan
{
    // The defaults give the 100,000 at 10 % over 25 years monthly loan in Annual Totals, whose
    // figures fill DefaultBoxes.
    TableView view = ViewAnnualTotals;
    std::string symbol = "$";
    int principal = 100000;
    int ratePercent = 10;
    int years = 25;
    PaymentFrequency frequency = PaymentFrequency::Monthly;
    int rateFactorIndex = 1; // the 365-day row set at start-up
    std::vector<std::pair<int, Currency>> additionalPayments;

    // Each setter returns the same Loan so that cases can chain them, as in
    // Loan().inAllView().withAdditional(...).
    Loan& inAllView()
    {
        view = ViewAll;
        return *this;
    }
    Loan& withSymbol(std::string text)
    {
        symbol = std::move(text);
        return *this;
    }
    Loan& withPrincipal(int amount)
    {
        principal = amount;
        return *this;
    }
    Loan& withRate(int percent)
    {
        ratePercent = percent;
        return *this;
    }
    Loan& withYears(int count)
    {
        years = count;
        return *this;
    }
    Loan& paid(PaymentFrequency choice)
    {
        frequency = choice;
        return *this;
    }
    Loan& onRateFactor(int index)
    {
        rateFactorIndex = index;
        return *this;
    }
    Loan& withAdditional(std::vector<std::pair<int, Currency>> payments)
    {
        additionalPayments = std::move(payments);
        return *this;
    }
};

// The calculation of `loan` as the screen's Calculate makes it: every offered year numbered, the
// amounts accepted with OK.
TableCalculation Calculate(const Loan& loan)
{
    TableRequest request;
    request.principal = Currency::fromWhole(loan.principal);
    request.annualRate = Currency::fromWhole(loan.ratePercent);
    request.years = Currency::fromWhole(loan.years);
    // Compounding is monthly in every case; only frequency, rate factor, term, principal, rate and
    // view vary.
    request.compounding = Compounding::Monthly;
    request.frequency = loan.frequency;
    request.rateFactor = *RateFactorAt(loan.rateFactorIndex);
    request.view = loan.view;
    // Years are numbered only up to the term and YearRows, so a 10-year loan leaves rows 11 onward
    // unnumbered.
    for (int y = 1; y <= loan.years && y <= YearRows; ++y)
        request.additionalPayments.byYear(1, y) = Currency::fromWhole(y);
    // Amounts go in by year on row 2, including one too large to apply; each entry counts as
    // accepted.
    for (const auto& [year, amount] : loan.additionalPayments)
        request.additionalPayments.byYear(2, year) = amount;
    // acceptedCount is the number of entries given, not the number applied: TwoAppliedOneTooLarge
    // gives three while only two are listed.
    request.additionalPayments.acceptedCount = static_cast<int>(loan.additionalPayments.size());
    return CalculateMortgageTable(request, loan.symbol);
}

// Puts the seven boxes in screen order so that a case compares them as one vector.
std::vector<std::string> BoxTexts(const ResultBoxTexts& boxes)
{
    return {boxes.days,    boxes.periodicRate, boxes.paymentsPerYear, boxes.yearsToFinalPayment,
            boxes.payment, boxes.totalPaid,    boxes.interestSavings};
}

// A row of six empty cells.
const TableRowTexts Blank{};

struct Expected
{
    const char* name;
    Loan loan;
    // Total grid rows, counting the heading in row 0 and any blank padding at the end.
    int gridRows;
    // Row that holds the Total: line.
    int totalsRow;
    // Row of the Additional Payments Applied heading, or 0 when no list is shown.
    int listingHeadingRow;
    // In the screen's box order: days, rate factor, payments a year, years to final payment,
    // payment, total paid, interest savings.
    std::vector<std::string> boxes;
    // How many result rows the calculation leaves for printing and charting.
    int resultCount;
    // How many additional payments are listed as applied.
    int listedCount;
    std::string reportListing;
    // Years whose additional payment was applied, in order.
    std::vector<int> appliedYears;
    // Rows checked cell by cell; every other row after the totals row must be blank.
    std::vector<std::pair<int, TableRowTexts>> rows;
};

// The rate factor 0.00833333 is 10 % / 12. Total paid is principal plus interest, 100,000.00 +
// 172,610.54 = 272,610.54, and with no additional payments the savings are zero.
const std::vector<std::string> DefaultBoxes{"Normal",       "0.00833333",   "          12", "       25.00",
                                            "     $908.70", " $272,610.54", "        $.00"};
const TableRowTexts AnnualHeadingRow{" Year Number",      "Interest Payment",    "Principal Payment",
                                     "Remaining Balance", "Cumulative Interest", "Cumulative Principal"};
const TableRowTexts AllHeadingRow{"  Payment   No.  Year", "Interest Payment",    "Principal Payment",
                                  "Remaining Balance",     "Cumulative Interest", "Cumulative Principal"};
// Year 10's 123,456 is more than the default table still owes at that point (84,561.44 after year
// 10), and it is neither applied nor listed.
const std::vector<std::pair<int, Currency>> TwoAppliedOneTooLarge{
    {1, Currency::fromWhole(10000)}, {3, Currency::fromDouble(1000.5)}, {10, Currency::fromWhole(123456)}};
// Listing lines end in CR LF, the heading is followed by a blank line, and the amounts carry no
// currency symbol.
const std::string TwoAppliedListing = "Additional  Payments     Applied\r\n\r\n"
                                      "        1                10,000.00\r\n"
                                      "        3                1,000.50\r\n";

// The row numbers follow one layout: the heading, one row per year or payment, a blank, the
// totals, a blank, and then, when payments were entered, the list heading, a blank and one row per
// listed year. The default All view has 300 payments, so its totals fall on row 302 in 304 rows;
// 206 payments with extras put the totals on 208 and the list heading on 210.
std::vector<Expected> Cases()
{
    // Years to final payment is the payment count over payments a year, to two decimals: 206 / 12
    // = 17.17 with the extras, 2,080 / 52 = 40.00 weekly. A 10-year table still has 23 grid rows,
    // padded with blanks after its totals. Total paid is principal plus total interest in every
    // case, for example 2,500,000 + 4,253,179.67 = 6,753,179.67.
    return {
        {"default loan, Annual Totals",
         Loan{},
         29,
         27,
         0,
         DefaultBoxes,
         25,
         0,
         "",
         {},
         {
             {0,
              {" Year Number", "Interest Payment", "Principal Payment", "Remaining Balance", "Cumulative Interest",
               "Cumulative Principal"}},
             {1, {"    1", "9,957.37", "947.03", "99,052.97", "9,957.37", "947.03"}},
             {2, {"    2", "9,858.20", "1,046.20", "98,006.77", "19,815.58", "1,993.23"}},
             {3, {"    3", "9,748.65", "1,155.75", "96,851.03", "29,564.23", "3,148.97"}},
             {4, {"    4", "9,627.63", "1,276.77", "95,574.26", "39,191.86", "4,425.74"}},
             {5, {"    5", "9,493.94", "1,410.46", "94,163.79", "48,685.80", "5,836.21"}},
             {6, {"    6", "9,346.24", "1,558.16", "92,605.64", "58,032.04", "7,394.36"}},
             {7, {"    7", "9,183.08", "1,721.32", "90,884.32", "67,215.13", "9,115.68"}},
             {8, {"    8", "9,002.84", "1,901.56", "88,982.76", "76,217.97", "11,017.24"}},
             {9, {"    9", "8,803.72", "2,100.68", "86,882.08", "85,021.69", "13,117.92"}},
             {10, {"   10", "8,583.75", "2,320.65", "84,561.44", "93,605.45", "15,438.56"}},
             {11, {"   11", "8,340.75", "2,563.65", "81,997.79", "101,946.20", "18,002.21"}},
             {12, {"   12", "8,072.30", "2,832.10", "79,165.69", "110,018.50", "20,834.31"}},
             {13, {"   13", "7,775.75", "3,128.65", "76,037.04", "117,794.25", "23,962.96"}},
             {14, {"   14", "7,448.14", "3,456.26", "72,580.77", "125,242.39", "27,419.23"}},
             {15, {"   15", "7,086.22", "3,818.18", "68,762.59", "132,328.61", "31,237.41"}},
             {16, {"   16", "6,686.41", "4,217.99", "64,544.60", "139,015.01", "35,455.40"}},
             {17, {"   17", "6,244.73", "4,659.67", "59,884.93", "145,259.74", "40,115.07"}},
             {18, {"   18", "5,756.80", "5,147.60", "54,737.33", "151,016.54", "45,262.67"}},
             {19, {"   19", "5,217.78", "5,686.62", "49,050.70", "156,234.32", "50,949.30"}},
             {20, {"   20", "4,622.32", "6,282.08", "42,768.62", "160,856.64", "57,231.38"}},
             {21, {"   21", "3,964.50", "6,939.90", "35,828.72", "164,821.14", "64,171.28"}},
             {22, {"   22", "3,237.80", "7,666.60", "28,162.12", "168,058.94", "71,837.88"}},
             {23, {"   23", "2,435.01", "8,469.39", "19,692.73", "170,493.95", "80,307.27"}},
             {24, {"   24", "1,548.15", "9,356.25", "10,336.48", "172,042.10", "89,663.52"}},
             {25, {"   25", "568.43", "10,336.48", ".00", "172,610.54", "100,000.00"}},
             {26, {"", "", "", "", "", ""}},
             {27, {"Total:", "", "", "$.00", "$172,610.54", "$100,000.00"}},
             {28, {"", "", "", "", "", ""}},
         }},
        {"default loan, All",
         Loan().inAllView(),
         304,
         302,
         0,
         DefaultBoxes,
         301,
         0,
         "",
         {},
         {{0, AllHeadingRow},
          {1, {"    1       1", "833.33", "75.37", "99,924.63", "833.33", "75.37"}},
          {2, {"    2       1", "832.70", "76.00", "99,848.64", "1,666.04", "151.36"}},
          {12, {"   12       1", "826.13", "82.57", "99,052.97", "9,957.37", "947.03"}},
          {13, {"   13       2", "825.44", "83.26", "98,969.71", "10,782.81", "1,030.29"}},
          {25, {"   25       3", "816.72", "91.98", "97,914.80", "20,632.30", "2,085.20"}},
          {299, {"  299      25", "14.96", "893.74", "901.70", "172,603.02", "99,098.30"}},
          {300, {"  300      25", "7.51", "901.70", ".00", "172,610.54", "100,000.00"}},
          {301, Blank},
          {302, {"Total:", "", "", "$.00", "$172,610.54", "$100,000.00"}}}},
        {"two applied payments and one too large, Annual Totals",
         Loan().withAdditional(TwoAppliedOneTooLarge),
         28,
         20,
         22,
         {"Normal", "0.00833333", "          12", "       17.17", "     $908.70", " $197,953.48", "  $74,656.55"},
         17,
         2,
         TwoAppliedListing,
         {1, 3},
         {
             {0, AnnualHeadingRow},
             {1, {"    1", "9,001.54", "11,902.86", "88,097.14", "9,001.54", "11,902.86"}},
             {2, {"    2", "8,710.99", "2,193.42", "85,903.72", "17,712.53", "14,096.28"}},
             {3, {"    3", "8,385.68", "3,519.22", "82,384.50", "26,098.20", "17,615.50"}},
             {4, {"    4", "8,112.80", "2,791.60", "79,592.90", "34,211.00", "20,407.10"}},
             {15, {"   15", "2,556.11", "8,348.30", "20,970.29", "95,536.80", "79,029.71"}},
             {16, {"   16", "1,681.93", "9,222.47", "11,747.81", "97,218.73", "88,252.19"}},
             {17, {"   17", "716.22", "10,188.18", "1,559.63", "97,934.95", "98,440.37"}},
             {18, {"   18", "18.53", "1,559.63", ".00", "97,953.48", "100,000.00"}},
             {19, {"", "", "", "", "", ""}},
             {20, {"Total:", "", "", "$.00", "$97,953.48", "$100,000.00"}},
             {21, {"", "", "", "", "", ""}},
             {22, {"Additional ", "Payments  ", "Applied  ", "", "", ""}},
             {23, {"", "", "", "", "", ""}},
             {24, {"              1", "", "10,000.00", "", "", ""}},
             {25, {"              3", "", "1,000.50", "", "", ""}},
             {26, {"", "", "", "", "", ""}},
             {27, {"", "", "", "", "", ""}},
         }},
        {"two applied payments and one too large, All",
         Loan().inAllView().withAdditional(TwoAppliedOneTooLarge),
         216,
         208,
         210,
         {"Normal", "0.00833333", "          12", "       17.17", "     $908.70", " $197,953.48", "  $74,656.55"},
         207,
         2,
         TwoAppliedListing,
         {1, 3},
         {{1, {"    1       1", "833.33", "10,075.37", "89,924.63", "833.33", "10,075.37"}},
          {25, {"   25       3", "715.86", "1,193.34", "84,710.39", "18,428.39", "15,289.61"}},
          {206, {"  206      18", "5.53", "663.93", ".00", "97,953.48", "100,000.00"}},
          {207, Blank},
          {208, {"Total:", "", "", "$.00", "$97,953.48", "$100,000.00"}},
          {209, Blank},
          {210, {"Additional ", "Payments  ", "Applied  ", "", "", ""}},
          {212, {"              1", "", "10,000.00", "", "", ""}},
          {213, {"              3", "", "1,000.50", "", "", ""}}}},
        // A three-byte symbol counts as one character where the boxes right-align.
        {"euro symbol",
         Loan().withSymbol(Euro).withAdditional(TwoAppliedOneTooLarge),
         28,
         20,
         22,
         {"Normal", "0.00833333", "          12", "       17.17", "     " + Euro + "908.70", " " + Euro + "197,953.48",
          "  " + Euro + "74,656.55"},
         17,
         2,
         TwoAppliedListing,
         {1, 3},
         {{18, {"   18", "18.53", "1,559.63", ".00", "97,953.48", "100,000.00"}},
          {20, {"Total:", "", "", Euro + ".00", Euro + "97,953.48", Euro + "100,000.00"}},
          {22, {"Additional ", "Payments  ", "Applied  ", "", "", ""}},
          {24, {"              1", "", "10,000.00", "", "", ""}},
          {25, {"              3", "", "1,000.50", "", "", ""}}}},
        // Payments entered but none applied: the list heading stands alone.
        {"only a payment too large to apply",
         Loan().withAdditional({{10, Currency::fromWhole(123456)}}),
         33,
         27,
         29,
         DefaultBoxes,
         25,
         0,
         "Additional  Payments     Applied\r\n\r\n",
         {},
         {{25, {"   25", "568.43", "10,336.48", ".00", "172,610.54", "100,000.00"}},
          {27, {"Total:", "", "", "$.00", "$172,610.54", "$100,000.00"}},
          {29, {"Additional ", "Payments  ", "Applied  ", "", "", ""}}}},
        // The largest table: weekly on the 364-day year at 1 % over 40 years.
        {"weekly, 2,080 payments",
         Loan().inAllView().withRate(1).withYears(40).paid(PaymentFrequency::OneWeek).onRateFactor(2),
         2084,
         2082,
         0,
         {"364", "0.00019226", "          52", "       40.00", "      $58.35", " $121,324.75", "      $47.75"},
         2081,
         0,
         "",
         {},
         {{1, {"    1       1", "19.23", "39.13", "99,960.87", "19.23", "39.13"}},
          {2079, {" 2079      40", ".01", "58.34", "10.60", "21,324.75", "99,989.40"}},
          {2080, {" 2080      40", ".00", "10.60", ".00", "21,324.75", "100,000.00"}},
          {2081, Blank},
          {2082, {"Total:", "", "", "$.00", "$21,324.75", "$100,000.00"}}}},
        // An amount wider than the box is shown whole.
        {"millions, semimonthly",
         Loan().inAllView().withPrincipal(2500000).paid(PaymentFrequency::Semimonthly),
         599,
         597,
         0,
         {"365", "0.00415802", "          24", "       24.79", "  $11,358.75", "$6,753,179.67", "  $62,070.92"},
         596,
         0,
         "",
         {},
         {{1, {"    1       1", "10,395.05", "963.70", "2,499,036.30", "10,395.05", "963.70"}},
          {595, {"  595      25", "25.18", "6,056.41", ".00", "4,253,179.67", "2,500,000.00"}},
          {597, {"Total:", "", "", "$.00", "$4,253,179.67", "$2,500,000.00"}}}},
        {"short table keeps 23 rows",
         Loan().withYears(10),
         23,
         12,
         0,
         {"Normal", "0.00833333", "          12", "       10.00", "   $1,321.51", " $158,580.88", "        $.00"},
         10,
         0,
         "",
         {},
         {{10, {"   10", "826.60", "15,031.55", ".00", "58,580.88", "100,000.00"}},
          {11, Blank},
          {12, {"Total:", "", "", "$.00", "$58,580.88", "$100,000.00"}}}},
        {"short table with its list keeps 23 rows",
         Loan().withYears(10).withAdditional({{2, Currency::fromWhole(5000)}}),
         23,
         12,
         14,
         {"Normal", "0.00833333", "          12", "        9.33", "   $1,321.51", " $151,824.73", "   $6,756.09"},
         9,
         1,
         "Additional  Payments     Applied\r\n\r\n        2                5,000.00\r\n",
         {2},
         {{2, {"    2", "8,603.66", "12,254.43", "81,611.39", "18,327.56", "18,388.61"}},
          {12, {"Total:", "", "", "$.00", "$51,824.73", "$100,000.00"}},
          {14, {"Additional ", "Payments  ", "Applied  ", "", "", ""}},
          {16, {"              2", "", "5,000.00", "", "", ""}}}},
    };
}

} // namespace

TEST(TableTexts, MatchTheShownTableForEachLoan)
{
    for (const Expected& c : Cases()) {
        SCOPED_TRACE(c.name);
        const TableCalculation calculation = Calculate(c.loan);
        ASSERT_EQ(calculation.result.outcome, ScheduleOutcome::Completed);

        // The boxes are built twice, once stored in the calculation and once from its result
        // alone, and both must match the case.
        EXPECT_EQ(BoxTexts(calculation.boxes), c.boxes);
        EXPECT_EQ(BoxTexts(MakeResultBoxTexts(calculation.result, c.loan.symbol)), c.boxes);

        const TableTexts& texts = calculation.table;
        // Rebuilding the table texts from the calculation must give the rows it already holds.
        EXPECT_EQ(MakeTableTexts(calculation).rows, texts.rows);
        ASSERT_EQ(static_cast<int>(texts.rows.size()), c.gridRows);
        EXPECT_EQ(texts.totalsRow, c.totalsRow);
        EXPECT_EQ(texts.listingHeadingRow, c.listingHeadingRow);
        EXPECT_EQ(texts.appliedYears, c.appliedYears);
        EXPECT_EQ(texts.reportListing, c.reportListing);
        // Row 0 is the heading for the view, whatever the loan.
        EXPECT_EQ(texts.rows[0], c.loan.view == ViewAll ? AllHeadingRow : AnnualHeadingRow);
        std::set<int> checked;
        for (const auto& [row, cells] : c.rows) {
            EXPECT_EQ(texts.rows[static_cast<std::size_t>(row)], cells) << "row " << row;
            checked.insert(row);
        }
        // Rows after the totals that a case does not list must be blank, which catches stray text
        // in the padding; rows before the totals that a case skips are not checked.
        for (int row = c.totalsRow + 1; row < c.gridRows; ++row) {
            if (!checked.count(row)) {
                EXPECT_EQ(texts.rows[static_cast<std::size_t>(row)], Blank) << "row " << row;
            }
        }

        // What the calculation leaves for printing and charting.
        EXPECT_EQ(texts.resultCount, c.resultCount);
        EXPECT_EQ(texts.listedAdditionalCount, c.listedCount);
        // The chart title is a fixed text, the same for every case.
        EXPECT_STREQ(BalanceChartTitle, "Mortgage balance at start of each Year");
    }
}

TEST(TableTexts, HeadingRowFollowsTheView)
{
    EXPECT_EQ(TableHeadingTexts(ViewAll), AllHeadingRow);
    EXPECT_EQ(TableHeadingTexts(ViewAnnualTotals), AnnualHeadingRow);
}

// A calculation that stops shows the boxes whose values it found before stopping.
TEST(ResultBoxTexts, ShowWhatTheCalculationFoundBeforeItStopped)
{
    // A finished calculation supplies real values, so any box left empty below is hidden by the
    // outcome and stage alone.
    const ScheduleResult finished = Calculate(Loan{}).result;
    ASSERT_EQ(finished.stage, ScheduleStage::Finished);
    const std::string N; // a box left empty
    // Each stage adds boxes: RatesKnown shows days and the rate factor, PaymentKnown adds payments
    // a year and the payment, and LoopDone adds years to final payment. Total paid and interest
    // savings appear only when the outcome is Completed, so a failure at Finished shows no more
    // than LoopDone.
    const struct
    {
        ScheduleOutcome outcome;
        ScheduleStage stage;
        std::vector<std::string> boxes;
    } cases[] = {
        {ScheduleOutcome::TermLimit, ScheduleStage::None, {N, N, N, N, N, N, N}},
        {ScheduleOutcome::ArithmeticFailure, ScheduleStage::None, {N, N, N, N, N, N, N}},
        {ScheduleOutcome::ArithmeticFailure, ScheduleStage::RatesKnown, {"Normal", "0.00833333", N, N, N, N, N}},
        {ScheduleOutcome::ArithmeticFailure,
         ScheduleStage::PaymentKnown,
         {"Normal", "0.00833333", "          12", N, "     $908.70", N, N}},
        {ScheduleOutcome::ArithmeticFailure,
         ScheduleStage::LoopDone,
         {"Normal", "0.00833333", "          12", "       25.00", "     $908.70", N, N}},
        {ScheduleOutcome::ArithmeticFailure,
         ScheduleStage::Finished,
         {"Normal", "0.00833333", "          12", "       25.00", "     $908.70", N, N}},
        {ScheduleOutcome::Completed, ScheduleStage::Finished, DefaultBoxes},
    };
    for (const auto& c : cases) {
        // Copies the finished result and changes only the outcome and stage.
        ScheduleResult result = finished;
        result.outcome = c.outcome;
        result.stage = c.stage;
        EXPECT_EQ(BoxTexts(MakeResultBoxTexts(result, "$")), c.boxes)
            << "outcome " << static_cast<int>(c.outcome) << " stage " << static_cast<int>(c.stage);
    }
}

// A term over the limit stops before the rates: nothing to show.
TEST(ResultBoxTexts, TermLimitShowsNothing)
{
    Loan loan;
    loan.years = 41;
    const TableCalculation calculation = Calculate(loan);
    ASSERT_EQ(calculation.result.outcome, ScheduleOutcome::TermLimit);
    // All seven boxes are empty strings, and the grid has no rows at all, not even a heading.
    EXPECT_EQ(BoxTexts(calculation.boxes), std::vector<std::string>(7));
    EXPECT_TRUE(calculation.table.rows.empty());
}
