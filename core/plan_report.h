#pragma once

// What the Mortgage Planner screen shows and prints, composed from a plan and its result: the
// schedule grid's lines in either view, the events list, the stress table, the CSV rows, the
// balance chart's points and the printed report.

#include "core/csv.h"
#include "core/plan.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class ReportWriter;
struct SharedState;

// The two views of the schedule: every payment, or one row per calendar year.
enum class PlanView {
    AllPayments,
    CalendarYears
};

// The schedule as lines of cells, the heading line first. All payments: "No." then the seven
// PlanScheduleHeadings columns; calendar years: "Year", "Payments", then the six amounts.
// The same lines `norvane-cli plan` prints.
std::vector<std::vector<std::string>> PlanGridLines(const PlanResult& result, PlanView view, std::string_view symbol);

// The CSV of a plan: the schedule lines with plain amounts, the results, the notes and the stress
// table, exactly as `norvane-cli plan --format csv` writes them.
CsvRows PlanCsvRows(const PlanResult& result, PlanView view, std::string_view symbol);

// The kinds as the events list and its chooser name them.
std::string PlanEventKindText(PlanEventKind kind);

// One line of the events list: kind, date, until, amount or rate, choice.
inline constexpr int PlanEventColumns = 5;
using PlanEventTexts = std::array<std::string, PlanEventColumns>;
PlanEventTexts PlanEventHeadings();
PlanEventTexts PlanEventCells(const PlanEvent& event, std::string_view symbol);

// The stress table turned on its side for a narrow panel: one line per heading of
// PlanStressHeadings, the heading first and then that cell of every renewal.
std::vector<std::vector<std::string>> PlanStressLinesByRenewal(const PlanResult& result, std::string_view symbol);

// The balance chart: the principal at the start, then the balance after the last payment of every
// calendar year, labelled with the year and a "*" for a year in which an event takes effect.
struct PlanChartPoint
{
    std::string label;
    double value = 0.0;
};
inline constexpr const char* PlanChartTitle = "Mortgage balance at the end of each year (* a year with an event)";
std::vector<PlanChartPoint> PlanBalanceChartPoints(const PlanRequest& request, const PlanResult& result);

// Hands the chart points to the Charts screen through the shared state: ChartSeries 1..n,
// ResultCount n, ChartTitle. Points beyond the series' room are left out.
void StorePlanChartSeries(SharedState& state, const PlanRequest& request, const PlanResult& result);

// The printed plan: title, the loan, the events, the results and notes, the stress test, then the
// schedule in `view` with a "Page n" footer and the repeated schedule heading at every page change
// (counted against `linesPerPage`, at least 1).
void WritePlanReport(const PlanRequest& request, const PlanResult& result, PlanView view, int linesPerPage,
                     ReportWriter& out);
