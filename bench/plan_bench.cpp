// The largest plan: 40 years of weekly payments (2,080 rows) with 100 events, against the plain
// 2,080-row ComputeSchedule in the same program (the goal: within twice its time).
// BM_Plan100Events is the whole plan with its comparison without prepayments;
// BM_Plan100EventsFreshResult is the same into a new result each time (the command line's case);
// BM_Plan100EventsBaselineLoops is the same with the payment loops' baseline x86-64 build, as a
// processor without AVX-512 runs them;
// BM_Plan100EventsWithStress adds the stress table (three more runs for each renewal);
// BM_PlanNoEvents is the plan of the plain loan.

#include "core/plan.h"
#include "core/rates.h"
#include "core/schedule.h"
#include "core/shared_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

double Min(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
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

// The plain schedule: 100,000 at 10 % over 40 years, weekly, the 360-day year (every one of the
// 2,080 payments is computed), as bench/schedule_bench.cpp measures it.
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

PlanRequest LargestPlan(int events)
{
    PlanRequest request;
    request.years = 40;
    request.frequency = PaymentFrequency::OneWeek;
    request.rateFactor = RateFactor::Days360;
    request.firstPayment = {2025, 1, 6};
    request.stressTest = false;
    // Small prepayments keep the loan running to its last week: a lump sum every June, an extra
    // each payment through each year, a payment rise every few years and a renewal every five.
    for (int i = 0; i < events; ++i) {
        PlanEvent event;
        const int year = 2025 + (i % 40);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            event.kind = PlanEventKind::LumpSum;
            event.date = {year, 6, 1 + i % 28};
            event.amount = Currency::fromWhole(10);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            event.kind = PlanEventKind::ExtraEachPayment;
            event.date = {year, 2, 1};
            event.until = CivilDate{year, 11, 30};
            event.amount = Currency::fromWhole(1);
            break;
        case 8:
            event.kind = PlanEventKind::PaymentChange;
            event.date = {year, 9, 1};
            event.byPercent = true;
            event.percent = Currency::fromTicks(100); // 0.01 %
            break;
        case 9:
            event.kind = PlanEventKind::Renewal;
            event.date = {2025 + 5 * (i / 10 % 8), 3, 1};
            event.rate = Currency::fromWhole(10);
            event.keepPayment = true;
            break;
        }
        request.events.push_back(event);
    }
    return request;
}

void RunPlan(benchmark::State& bench, const PlanRequest& request)
{
    // A result kept between calculations, as the Mortgage Planner keeps its last one (the
    // schedule, too, writes into tables that live as long as the screen).
    PlanResult result;
    for (auto _ : bench) {
        ComputePlan(request, result);
        benchmark::DoNotOptimize(result);
        if (result.outcome != PlanOutcome::Completed || result.rows.size() != 2080)
            bench.SkipWithError("expected 2,080 rows");
    }
}

void BM_PlanNoEvents(benchmark::State& bench)
{
    RunPlan(bench, LargestPlan(0));
}
BENCHMARK(BM_PlanNoEvents)->ComputeStatistics("min", Min);

void BM_Plan100Events(benchmark::State& bench)
{
    RunPlan(bench, LargestPlan(100));
}
BENCHMARK(BM_Plan100Events)->ComputeStatistics("min", Min);

// The same plan into a new result every time, as the command line works its one plan: the rows'
// storage is allocated and filled anew with each calculation.
void BM_Plan100EventsFreshResult(benchmark::State& bench)
{
    const PlanRequest request = LargestPlan(100);
    for (auto _ : bench) {
        PlanResult result = ComputePlan(request);
        benchmark::DoNotOptimize(result);
        if (result.outcome != PlanOutcome::Completed || result.rows.size() != 2080)
            bench.SkipWithError("expected 2,080 rows");
    }
}
BENCHMARK(BM_Plan100EventsFreshResult)->ComputeStatistics("min", Min);

void BM_Plan100EventsBaselineLoops(benchmark::State& bench)
{
    UseBaselinePlanLoops(true);
    RunPlan(bench, LargestPlan(100));
    UseBaselinePlanLoops(false);
}
BENCHMARK(BM_Plan100EventsBaselineLoops)->ComputeStatistics("min", Min);

void BM_Plan100EventsWithStress(benchmark::State& bench)
{
    PlanRequest request = LargestPlan(100);
    request.stressTest = true;
    RunPlan(bench, request);
}
BENCHMARK(BM_Plan100EventsWithStress)->ComputeStatistics("min", Min);

} // namespace

BENCHMARK_MAIN();
