#pragma once

// The series handed to the chart.

struct SharedState;
struct TableCalculation;

// Mortgage Tables source: the balance at the start of each year of `calculation` into ChartSeries
// points 1..N+1; ResultCount becomes N (the number of years begun).
void BuildBalanceSeries(SharedState& state, const TableCalculation& calculation);

// Mortgage Comparisons source: point r labelled "Row " + NumberToText(r) with value t;
// ChartTitle becomes " Total mortgage interest paid".
void AppendComparisonPoint(SharedState& state, int row, double totalInterest);
