/*
 * Turns the plan command's option texts into a PlanRequest: amounts and rates become Currency,
 * years and months become bounded integers, and names become the core's choices. Each repeatable
 * event option is split at colons into a dated PlanEvent. Events are appended by kind (lump sums,
 * then extras, then payment changes, then renewals), keeping the line order within each kind.
 * Every bad text throws OptionError through Refuse. An empty first-payment date falls back to the
 * first of the month after the caller's today.
 */
#include "cli/plan_options.h"

#include "core/format.h"

#include <algorithm>

namespace {

// The message names the option and quotes the text, for example `--lump: "x" is not
// DATE:AMOUNT[:lower]`.
[[noreturn]] void Refuse(std::string_view option, const std::string& text, std::string_view why)
{
    throw OptionError(std::string(option) + ": \"" + text + "\" " + std::string(why));
}

// Keeps empty parts: "a::b" gives {"a","","b"}, "a:" gives {"a",""} and "" gives {""}. On the last
// part the colon is npos, and substr stops at the end of the text.
std::vector<std::string> SplitColons(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

// An amount as the entry fields take it, stored as Currency (rounded to four decimals).
Currency ReadCurrency(const std::string& text, std::string_view option)
{
    // ReadAmount only checks the shape here; the value itself is read again below.
    ReadAmount(text, option); // digits with at most one decimal point, or OptionError
    const double value = ReadLeadingNumber(text);
    // A value too large for Currency makes fromDouble throw ArithmeticError, which is reported as
    // an OptionError.
    try {
        return Currency::fromDouble(value);
    } catch (const ArithmeticError&) {
        Refuse(option, text, "is too large");
    }
}

// ReadWholeNumber refuses fractions; the cap keeps the cast to int in range, for example "12000"
// with a cap of 9999 is refused.
int ReadSmallWhole(const std::string& text, std::string_view option, int most)
{
    const double value = ReadWholeNumber(text, option);
    if (value > most)
        Refuse(option, text, "is more than " + std::to_string(most));
    return static_cast<int>(value);
}

// Looks at the parts from index `at` on. With none the prepayment shortens the term, and with
// exactly "lower" it lowers the payment. Anything else is refused, including an empty trailing
// part: "DATE:500:" splits into three parts, the last of which is "".
PrepaymentEffect ReadEffect(const std::vector<std::string>& parts, std::size_t at, std::string_view option,
                            const std::string& text)
{
    if (parts.size() <= at)
        return PrepaymentEffect::ShortenTerm;
    if (parts.size() == at + 1 && parts[at] == "lower")
        return PrepaymentEffect::LowerPayment;
    Refuse(option, text, "ends in something other than \":lower\"");
}

} // namespace

CivilDate ReadDateText(const std::string& text, std::string_view option)
{
    // Only the layout is checked: ten characters of digits and dashes, with dashes at 4 and 7. The
    // digits are then read as given.
    const bool shaped =
        text.size() == 10 && text[4] == '-' && text[7] == '-' &&
        std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    if (!shaped)
        Refuse(option, text, "is not a date YYYY-MM-DD");
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    return {number(0, 4), number(5, 2), number(8, 2)};
}

CivilDate FirstOfNextMonth(const CivilDate& today)
{
    // December rolls over to January 1 of the next year; every other month moves to the first of
    // the next month.
    return today.month == 12 ? CivilDate{today.year + 1, 1, 1} : CivilDate{today.year, today.month + 1, 1};
}

// 0 stands for every payment and 1 for one row per calendar year; any other name is refused.
int PlanViewOf(const std::string& name)
{
    if (name == "all")
        return 0;
    if (name == "yearly")
        return 1;
    Refuse("--view", name, "is not one of all|yearly");
}

PlanRequest ReadPlanRequest(const PlanOptions& options, const CivilDate& today)
{
    const LoanOptions& loan = options.loan;
    PlanRequest request;
    request.principal = ReadCurrency(loan.principal, "--principal");
    request.annualRate = ReadCurrency(loan.rate, "--rate");
    // The cap of 9999 only keeps the cast in range. The loan's term limit is not checked here.
    request.years = ReadSmallWhole(loan.years, "--years", 9999);
    request.months = ReadSmallWhole(options.months, "--months", 9999);
    // Months beyond the years must be 0 to 11.
    if (request.months > 11)
        Refuse("--months", options.months, "is not between 0 and 11");
    request.compounding = CompoundingOf(loan.compounding, "--compounding");
    // The plan's frequencies are in the order of the program's list.
    request.frequency = static_cast<PaymentFrequency>(PositionOf(FrequencyOf(loan.frequency, "--frequency")));
    request.rateFactor = RateFactorOf(loan.days, "--days");
    request.firstPayment =
        options.firstPayment.empty() ? FirstOfNextMonth(today) : ReadDateText(options.firstPayment, "--first-payment");

    for (const std::string& text : options.lumps) {
        const auto parts = SplitColons(text);
        // A lump sum is DATE:AMOUNT with an optional third part, which ReadEffect reads.
        if (parts.size() < 2 || parts.size() > 3)
            Refuse("--lump", text, "is not DATE:AMOUNT[:lower]");
        PlanEvent event;
        event.kind = PlanEventKind::LumpSum;
        event.date = ReadDateText(parts[0], "--lump");
        event.amount = ReadCurrency(parts[1], "--lump");
        event.effect = ReadEffect(parts, 2, "--lump", text);
        request.events.push_back(event);
    }
    for (const std::string& text : options.extras) {
        const auto parts = SplitColons(text);
        if (parts.size() < 3 || parts.size() > 4)
            Refuse("--extra-each", text, "is not FROM:TO:AMOUNT[:lower]");
        PlanEvent event;
        event.kind = PlanEventKind::ExtraEachPayment;
        event.date = ReadDateText(parts[0], "--extra-each");
        // An empty TO leaves `until` unset, so the extra runs to the end of the plan.
        if (!parts[1].empty())
            event.until = ReadDateText(parts[1], "--extra-each");
        event.amount = ReadCurrency(parts[2], "--extra-each");
        event.effect = ReadEffect(parts, 3, "--extra-each", text);
        request.events.push_back(event);
    }
    for (const std::string& text : options.paymentChanges) {
        const auto parts = SplitColons(text);
        // The empty check must come before front(), because calling front() on an empty string is
        // undefined.
        if (parts.size() != 2 || parts[1].empty())
            Refuse("--payment-change", text, "is not DATE:AMOUNT or DATE:+PCT%");
        PlanEvent event;
        event.kind = PlanEventKind::PaymentChange;
        event.date = ReadDateText(parts[0], "--payment-change");
        const std::string& change = parts[1];
        if (change.front() == '+') {
            // "+PCT%" needs at least a plus sign, one character and a percent sign. "+5%" gives
            // the percent "5", while "+%" and "+5" are refused.
            if (change.size() < 3 || change.back() != '%')
                Refuse("--payment-change", text, "is not DATE:AMOUNT or DATE:+PCT%");
            event.byPercent = true;
            event.percent = ReadCurrency(change.substr(1, change.size() - 2), "--payment-change");
        } else {
            event.amount = ReadCurrency(change, "--payment-change");
        }
        request.events.push_back(event);
    }
    for (const std::string& text : options.renewals) {
        const auto parts = SplitColons(text);
        // A renewal is DATE:RATE, optionally followed by exactly "keep-payment". keepPayment is
        // therefore set exactly when there are three parts.
        if (parts.size() < 2 || parts.size() > 3 || (parts.size() == 3 && parts[2] != "keep-payment"))
            Refuse("--renew", text, "is not DATE:RATE[:keep-payment]");
        PlanEvent event;
        event.kind = PlanEventKind::Renewal;
        event.date = ReadDateText(parts[0], "--renew");
        event.rate = ReadCurrency(parts[1], "--renew");
        event.keepPayment = parts.size() == 3;
        request.events.push_back(event);
    }
    return request;
}
