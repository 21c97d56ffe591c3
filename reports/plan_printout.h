#pragma once

// " To &Printer" of the Mortgage Planner screen: the plan's report (core/plan_report.h) through the
// same print job as the mortgage table (the start checks, the Courier choice, the page width,
// the closing message).

#include "core/plan_report.h"

class MessageBoxes;
class Printer;
struct SharedState;

void PrintMortgagePlan(SharedState& state, MessageBoxes& messages, Printer& printer, const PlanRequest& request,
                       const PlanResult& result, PlanView view);
