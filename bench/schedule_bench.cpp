// The largest schedule the program makes: 40 years of weekly payments in the All view, 2,080
// rows. BM_ComputeSchedule runs the real calculation; BM_BareLoop runs the same arithmetic over a
// plain array (no table bounds checks, no overflow checks); BM_Floor is the least that arithmetic
// can cost: the same loop with six whole-number stores a row and the plainest rounding, the floor
// BM_ComputeSchedule is measured against. BM_ComputeSchedule52 is one year of weekly payments:
// its time is mostly the fixed cost of a calculation (rate conversion, payment, texts).

#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The fastest repetition: the least disturbed by other processes on a loaded machine.
double Min(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// 100,000 at 10 % over 40 years, monthly compounding, weekly payments; the 360-day year keeps the
// weekly plan from retiring the loan early, so every one of the 2,080 payments is computed. The
// table is computed into the same storage every time, as a screen reusing its table would.
struct LargestCase
{
    TableRequest request;
    std::unique_ptr<ScheduleTable> table = std::make_unique<ScheduleTable>();

    LargestCase()
    {
        request.principal = Currency::fromWhole(100000);
        request.annualRate = Currency::fromWhole(10);
        request.years = Currency::fromWhole(40);
        request.compounding = Compounding::Monthly;
        request.frequency = PaymentFrequency::OneWeek;
        request.rateFactor = RateFactor::Days360;
        request.view = TableView::All;
    }
};

void BM_ComputeSchedule(benchmark::State& bench)
{
    LargestCase state;
    for (auto _ : bench) {
        ScheduleResult result = ComputeSchedule(state.request, *state.table);
        benchmark::DoNotOptimize(result);
        if (result.lastRow != 2080)
            bench.SkipWithError("expected 2,080 rows");
    }
}
BENCHMARK(BM_ComputeSchedule)->ComputeStatistics("min", Min);

void BM_ComputeSchedule52(benchmark::State& bench)
{
    LargestCase state;
    state.request.years = Currency::fromWhole(1);
    for (auto _ : bench) {
        ScheduleResult result = ComputeSchedule(state.request, *state.table);
        benchmark::DoNotOptimize(result);
        if (result.lastRow != 52)
            bench.SkipWithError("expected 52 rows");
    }
}
BENCHMARK(BM_ComputeSchedule52)->ComputeStatistics("min", Min);

// The same rounding as Currency, without its range check.
std::int64_t Ticks(double value)
{
    const double scaled = value * 10000;
    std::int64_t ticks = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(ticks);
    return ticks + (fraction >= 0.5) - (fraction <= -0.5);
}

void BM_BareLoop(benchmark::State& bench)
{
    const LargestCase state;
    const TableRequest& request = state.request;
    const RateConversionResult rates =
        RateConversion(request.annualRate, request.compounding, request.frequency, request.rateFactor, request.years);
    const double principal = request.principal.toDouble();
    const double payment = principal * rates.paymentRate / (1 - rates.roundedDiscountFactor);
    const double rate = rates.ratePerPayment;
    const int bound = rates.scheduleBound;
    const int perYear = rates.paymentsPerYear;
    std::vector<std::int64_t> table(7 * static_cast<std::size_t>(bound + 1));

    for (auto _ : bench) {
        double balance = principal;
        double interest = rate * principal;
        double principalPart = payment - interest;
        double cumulativeInterest = 0;
        double cumulativePrincipal = 0;
        int last = 0;
        int nextYearStart = 1;
        for (int k = 1; k <= bound; ++k) {
            if (k == nextYearStart) {
                nextYearStart += perYear;
                principalPart = static_cast<double>(Ticks(principalPart)) / 10000;
            }
            const double rowInterest = interest;
            const double rowPrincipal = principalPart;
            balance -= principalPart;
            interest = rate * balance;
            principalPart = payment - interest;
            if (rowInterest < 0)
                break;
            cumulativeInterest += rowInterest;
            cumulativePrincipal += rowPrincipal;
            std::int64_t* row = &table[7 * static_cast<std::size_t>(k)];
            row[1] = k * 10000LL;
            row[2] = Ticks(rowInterest);
            row[3] = Ticks(rowPrincipal);
            row[4] = Ticks(balance);
            row[5] = Ticks(cumulativeInterest);
            row[6] = Ticks(cumulativePrincipal);
            last = k;
        }
        benchmark::DoNotOptimize(table.data());
        benchmark::DoNotOptimize(last);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareLoop)->ComputeStatistics("min", Min);

// A half away from zero by adding a signed half and truncating: one add and one conversion.
inline std::int64_t PlainTicks(double value)
{
    const double scaled = value * 10000;
    return static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
}

void BM_Floor(benchmark::State& bench)
{
    const LargestCase state;
    const TableRequest& request = state.request;
    const RateConversionResult rates =
        RateConversion(request.annualRate, request.compounding, request.frequency, request.rateFactor, request.years);
    const double principal = request.principal.toDouble();
    const double payment = principal * rates.paymentRate / (1 - rates.roundedDiscountFactor);
    const double rate = rates.ratePerPayment;
    const int bound = rates.scheduleBound;
    std::vector<std::int64_t> table(7 * static_cast<std::size_t>(bound + 1));

    for (auto _ : bench) {
        double balance = principal;
        double interest = rate * principal;
        double principalPart = payment - interest;
        double cumulativeInterest = 0;
        double cumulativePrincipal = 0;
        for (int k = 1; k <= bound; ++k) {
            cumulativeInterest += interest;
            cumulativePrincipal += principalPart;
            std::int64_t* row = &table[7 * static_cast<std::size_t>(k)];
            row[1] = k * 10000LL;
            row[2] = PlainTicks(interest);
            row[3] = PlainTicks(principalPart);
            balance -= principalPart;
            row[4] = PlainTicks(balance);
            row[5] = PlainTicks(cumulativeInterest);
            row[6] = PlainTicks(cumulativePrincipal);
            interest = rate * balance;
            principalPart = payment - interest;
        }
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor)->ComputeStatistics("min", Min);

} // namespace

BENCHMARK_MAIN();
