/*
 * Runs the schedule, makes the grid texts only when it completed, and makes the result boxes last
 * from whatever result then stands.
 */
#include "core/mortgage_table.h"

TableCalculation CalculateMortgageTable(const TableRequest& request, std::string_view currencySymbol)
{
    TableCalculation calculation;
    calculation.request = request;
    calculation.currencySymbol = std::string(currencySymbol);
    calculation.result = ComputeSchedule(calculation.request, calculation.schedule);
    if (calculation.completed()) {
        try {
            calculation.table = MakeTableTexts(calculation);
        } catch (const ArithmeticError&) {
            // The boxes keep what was found; the totals are shown only with a table.
            calculation.result.outcome = ScheduleOutcome::ArithmeticFailure;
            calculation.table = TableTexts{};
        }
    }
    // Last, so that a text failure turned into ArithmeticFailure above is what the boxes show.
    calculation.boxes = MakeResultBoxTexts(calculation.result, calculation.currencySymbol);
    return calculation;
}
