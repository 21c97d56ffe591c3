// Every figure the program writes is the same whatever the process's locale: a desktop started
// with LC_ALL=de_DE.UTF-8 or fr_CA.UTF-8 (a decimal comma, other thousands separators) shows,
// prints and saves exactly what the "C" locale gives. The Qt program takes the user's locale
// into the C library at start (QApplication calls setlocale(LC_ALL, "")), so these tests do
// the same and compare.

#include "core/comparison.h"
#include "core/csv.h"
#include "core/format.h"
#include "core/mortgage_table.h"
#include "core/plain_text_report.h"
#include "core/rates.h"
#include "core/report_texts.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "core/table_texts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// The decimal-comma locales the install script generates.
const char* const CommaLocales[] = {"de_DE.UTF-8", "fr_CA.UTF-8", "fr_FR.UTF-8"};

// Switches the whole C library locale for one scope, as QApplication does at start.
class LocaleScope
{
public:
    explicit LocaleScope(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

// What the locale says a decimal point is: the test only means something where it is a comma.
std::string DecimalPoint()
{
    return std::localeconv()->decimal_point;
}

// Every formatting and reading rule on values that need their decimals, as one text.
std::string FormattedFigures()
{
    std::string all;
    const double doubles[] = {908.70,      90.87,  2.5,         0.00833333333, 0.5,  100000.0,
                              1234567.891, 365.25, 26.07142857, -5.125,        1e-9, 715150246173810.13};
    const char* const masks[] = {"###",        "####",      "00",         "###.00",      "###.##",       "0.########",
                                 "#.########", ".########", "##,,###.00", "###,,###.00", "####,,###.00", "###,###.00"};
    for (const double value : doubles) {
        for (const char* mask : masks) {
            all += FormatMask(value, mask) + '|';
            all += FormatMask(static_cast<float>(value), mask) + '|';
        }
        all += NumberToText(value) + '|';
        all += FormatMask(Currency::fromDouble(value / 1e6), "0.########") + '\n';
    }
    for (const char* text : {"908.70", "$100,000.00", "2.50", "0.00833333", "1,5", " 7 . 25 ", "365.25 Days"}) {
        all += NumberToText(ReadLeadingNumber(text)) + '|';
        all += NumberToText(ReadShownNumber(text, "$")) + '\n';
    }
    return all;
}

// A whole Mortgage Tables calculation in a view, as every output shows it: the result boxes,
// the grid's cells, the CSV and the printed report.
std::string TableFigures(TableView view, Compounding compounding, PaymentFrequency frequency, RateFactor rateFactor)
{
    TableRequest request;
    request.view = view;
    request.rateFactor = rateFactor;
    request.compounding = compounding;
    request.frequency = frequency;
    request.principal = Currency::fromDouble(ReadLeadingNumber("123456.78"));
    request.annualRate = Currency::fromDouble(ReadLeadingNumber("7.125"));
    request.years = Currency::fromWhole(25);
    request.additionalPayments.byYear(1, 2) = Currency::fromWhole(2);
    request.additionalPayments.byYear(2, 2) = Currency::fromDouble(2500.5);
    request.additionalPayments.acceptedCount = 1;

    const TableCalculation calculation = CalculateMortgageTable(request, "$");
    EXPECT_EQ(calculation.result.outcome, ScheduleOutcome::Completed);
    const ResultBoxTexts& boxes = calculation.boxes;
    std::string all = boxes.days + '|' + boxes.periodicRate + '|' + boxes.paymentsPerYear + '|' + boxes.payment + '|' +
                      boxes.yearsToFinalPayment + '|' + boxes.totalPaid + '|' + boxes.interestSavings + '\n';
    for (const TableRowTexts& row : calculation.table.rows)
        for (const std::string& cell : row)
            all += cell + '|';
    CsvRows rows = TableCsvRows(calculation);
    for (CsvRow& row : TableResultCsvRows(calculation))
        rows.push_back(row);
    all += CsvFromRows(rows);
    PlainTextReport report;
    WriteMortgageTableReport(calculation, 59, report);
    return all + report.text();
}

// A comparison of every compounding and frequency: the grid's cells, the CSV and the report.
std::string ComparisonFigures()
{
    ComparisonState comparison;
    std::vector<std::array<std::string, 8>> cells;
    for (int i = 0; i < 6; ++i) {
        ComparisonRequest request;
        request.rateFactor = RateFactor::Days365_25;
        request.principal = Currency::fromDouble(100000.5 + 1000 * i);
        request.annualRate = Currency::fromDouble(4.375 + i);
        request.years = Currency::fromWhole(10 + 5 * i);
        request.compounding = AllCompoundings()[static_cast<std::size_t>(i % 5)];
        request.frequency = AllPaymentFrequencies()[static_cast<std::size_t>(i)];
        const ComparisonRow row = CalculateComparisonRow(request, "$", comparison);
        EXPECT_EQ(row.outcome, ComparisonOutcome::RowAdded);
        cells.push_back(row.cells);
    }
    std::string all;
    for (const auto& row : cells)
        for (const std::string& cell : row)
            all += cell + '|';
    all += CsvFromRows(ComparisonCsvRows(comparison, "$"));
    PlainTextReport report;
    WriteComparisonReport(comparison, 59, report);
    return all + report.text();
}

// Everything above, for one locale.
std::string AllFigures()
{
    std::string all = FormattedFigures();
    for (const TableView view : {TableView::AnnualTotals, TableView::All}) {
        all += TableFigures(view, Compounding::Monthly, PaymentFrequency::Monthly, RateFactor::Days365);
        all +=
            TableFigures(view, Compounding::Semiannual, PaymentFrequency::BiweeklyAccelerated, RateFactor::Days365_25);
        all += TableFigures(view, Compounding::Quarterly, PaymentFrequency::OneWeek, RateFactor::Days360);
    }
    return all + ComparisonFigures();
}

TEST(NumberLocale, DecimalCommaLocalesGiveTheFiguresOfTheCLocale)
{
    std::string expected;
    {
        LocaleScope c("C");
        ASSERT_TRUE(c.active());
        expected = AllFigures();
    }
    // Spot checks that the reference is the program's own: the default payment box and a rate.
    EXPECT_NE(expected.find("908.70"), std::string::npos);
    EXPECT_NE(expected.find("0.00833333"), std::string::npos);

    int checked = 0;
    for (const char* name : CommaLocales) {
        SCOPED_TRACE(name);
        LocaleScope locale(name);
        if (!locale.active())
            continue;
        ASSERT_EQ(DecimalPoint(), ",") << "the locale does not use a decimal comma";
        const std::string figures = AllFigures();
        EXPECT_EQ(figures.size(), expected.size());
        // The first line that differs says more than two whole texts.
        std::size_t at = 0;
        while (at < figures.size() && at < expected.size() && figures[at] == expected[at])
            ++at;
        if (at < figures.size() || at < expected.size()) {
            const std::size_t from = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
            ADD_FAILURE() << "first difference under " << name
                          << ":\n  C:      " << expected.substr(from, expected.find('\n', at) - from)
                          << "\n  locale: " << figures.substr(from, figures.find('\n', at) - from);
        }
        ++checked;
    }
    if (checked < 3)
        GTEST_SKIP() << "decimal-comma locales missing (" << checked
                     << " of 3 found): run scripts/install-deps.sh to generate de_DE.UTF-8, fr_CA.UTF-8 and "
                        "fr_FR.UTF-8";
}

} // namespace
