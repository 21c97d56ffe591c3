// Working a loan backwards against its reference, one calculation of the largest schedule the
// program makes (40 years of weekly payments, 2,080 rows, as in schedule_bench). Matching a
// lender's figures over every convention is meant to stay within 20 such calculations, each solve
// within 50. Every case is a 40-year weekly loan.

#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"
#include "core/solve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The fastest repetition: the least disturbed by other processes on a loaded machine.
double Min(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// 100,000 at 10 % over 40 years, compounded monthly, paid weekly, 360-day year: every one of the
// 2,080 payments is computed.
SolveLoan LargestLoan()
{
    SolveLoan loan;
    loan.years = 40;
    loan.convention = {0, 3, 6};
    return loan;
}

TableRequest LargestRequest()
{
    TableRequest request;
    request.principal = Currency::fromWhole(100000);
    request.annualRate = Currency::fromWhole(10);
    request.years = Currency::fromWhole(40);
    request.compounding = Compounding::Monthly;
    request.frequency = PaymentFrequency::OneWeek;
    request.rateFactor = RateFactor::Days360;
    request.view = TableView::All;
    return request;
}

void BM_ComputeSchedule(benchmark::State& bench)
{
    auto table = std::make_unique<ScheduleTable>();
    const TableRequest request = LargestRequest();
    for (auto _ : bench) {
        ScheduleResult result = ComputeSchedule(request, *table);
        benchmark::DoNotOptimize(result);
        if (result.lastRow != 2080)
            bench.SkipWithError("expected 2,080 rows");
    }
}
BENCHMARK(BM_ComputeSchedule)->ComputeStatistics("min", Min);

// The lender's figures of the largest loan: its payment rounded down, the first interest and,
// with `balanceAfter`, the balance after that many payments.
LenderFigures LargestLender(int balanceAfter)
{
    const SolveLoan loan = LargestLoan();
    LenderFigures lender;
    lender.principal = loan.principal;
    lender.annualRatePercent = loan.annualRatePercent;
    lender.years = loan.years;
    auto table = std::make_unique<ScheduleTable>();
    const TableRequest request = LargestRequest();
    const ScheduleResult result = ComputeSchedule(request, *table);
    lender.payment = Currency::fromTicks(static_cast<std::int64_t>(result.payment * 100) * 100);
    lender.hasFirstInterest = true;
    lender.firstInterest = Currency::fromTicks(((*table)(2, 1).ticks() + 50) / 100 * 100);
    if (balanceAfter > 0) {
        ScheduleOverrides overrides;
        overrides.payment = lender.payment.toDouble();
        ComputeSchedule(request, *table, overrides);
        lender.balanceAfterPayments = balanceAfter;
        lender.balance = Currency::fromTicks(((*table)(4, balanceAfter).ticks() + 50) / 100 * 100);
    }
    return lender;
}

void Match(benchmark::State& bench, int balanceAfter)
{
    const LenderFigures lender = LargestLender(balanceAfter);
    for (auto _ : bench) {
        MatchResult result = MatchLender(lender);
        benchmark::DoNotOptimize(result);
        if (result.outcome != SolveOutcome::Solved)
            bench.SkipWithError("the lender's own convention was not matched");
    }
}

// The payment and the first interest over all 450 conventions.
void BM_Match(benchmark::State& bench)
{
    Match(bench, 0);
}
BENCHMARK(BM_Match)->ComputeStatistics("min", Min);

// With the balance after five years of weekly payments (260), and after 2,000 payments.
void BM_MatchWithBalance260(benchmark::State& bench)
{
    Match(bench, 260);
}
BENCHMARK(BM_MatchWithBalance260)->ComputeStatistics("min", Min);

void BM_MatchWithBalance2000(benchmark::State& bench)
{
    Match(bench, 2000);
}
BENCHMARK(BM_MatchWithBalance2000)->ComputeStatistics("min", Min);

template <typename Solve>
void RunSolve(benchmark::State& bench, Solve solve)
{
    for (auto _ : bench) {
        SolveResult result = solve();
        benchmark::DoNotOptimize(result);
        if (result.outcome != SolveOutcome::Solved)
            bench.SkipWithError(result.message.c_str());
    }
}

void BM_SolvePrincipal(benchmark::State& bench)
{
    RunSolve(bench, [] { return SolvePrincipal(LargestLoan(), Currency::fromWhole(250)); });
}
BENCHMARK(BM_SolvePrincipal)->ComputeStatistics("min", Min);

void BM_SolvePaymentBy40Years(benchmark::State& bench)
{
    RunSolve(bench, [] { return SolvePayment(LargestLoan(), EndBy{40, 0}); });
}
BENCHMARK(BM_SolvePaymentBy40Years)->ComputeStatistics("min", Min);

void BM_SolveExtraBy30Years(benchmark::State& bench)
{
    RunSolve(bench, [] { return SolveExtraWithEveryPayment(LargestLoan(), EndBy{30, 0}); });
}
BENCHMARK(BM_SolveExtraBy30Years)->ComputeStatistics("min", Min);

void BM_SolveRate(benchmark::State& bench)
{
    RunSolve(bench, [] { return SolveRate(LargestLoan(), Currency::fromWhole(150)); });
}
BENCHMARK(BM_SolveRate)->ComputeStatistics("min", Min);

// A payment that takes 39 years or so: nearly the whole schedule.
void BM_SolveYears(benchmark::State& bench)
{
    RunSolve(bench, [] { return SolveYears(LargestLoan(), Currency::fromWhole(200)); });
}
BENCHMARK(BM_SolveYears)->ComputeStatistics("min", Min);

} // namespace

BENCHMARK_MAIN();
