/*
 * Reads and writes scenario documents as JSON with the nlohmann library. Reading goes from
 * ReadScenarioFile, which loads at most one byte past the size limit, to ReadScenario, which
 * checks size, emptiness and UTF-8 before parsing. It then goes to ReadDocument, which dispatches
 * on "kind" to ReadLoan or ReadPlan. The small readers throw Fault with the place in the document,
 * and ReadScenario adds the file name and rethrows ScenarioError. Writing builds ordered_json
 * objects in the key order the readers accept, and WriteScenarioFile puts the text in place
 * through a temporary file and a rename.
 */
#include "core/scenario.h"

#include "core/choices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Readers and writers turn a word's position in these lists straight into or out of ScenarioKind,
// PlanEventKind and PrepaymentEffect with a cast, so each list must keep its enum's order.
constexpr std::array<std::string_view, 3> KindWords = {"table", "comparison", "plan"};
constexpr std::array<std::string_view, 4> EventWords = {"lump", "extra-each", "payment-change", "renewal"};
constexpr std::array<std::string_view, 2> EffectWords = {"shorten-term", "lower-payment"};

// A fault inside the document; ReadScenario puts the file's name in front.
class Fault : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Wraps text in double quotes for messages, so an empty or blank key or value still shows up in
// the message.
std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Joins the allowed words for a message: three words give "table, comparison or plan", two give "a
// or b", and one gives the word alone.
template <std::size_t N>
std::string Alternatives(const std::array<std::string_view, N>& words)
{
    std::string list;
    for (std::size_t i = 0; i < N; ++i)
        list += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(words[i]);
    return list;
}

// Where in the document a value sits, for messages: "loan", "row 3", "plan event 2".
std::string At(std::string_view where, std::string_view key)
{
    // Joins the place and the quoted key, so ReadLoan's "loan" and key "years" give: loan:
    // "years".
    return std::string(where) + ": " + Quoted(key);
}

// ----- reading ---------------------------------------------------------------------------------

// The length of the UTF-8 sequence at `i`, or 0 when it is not a well-formed one (overlong forms,
// surrogates and code points above U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    // Reads bytes as unsigned so the comparisons against 0x80 and above work whatever the
    // signedness of char.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Lead bytes 0xC0 and 0xC1 are skipped because they could only start overlong two-byte forms.
    // Bytes 0x80 to 0xBF, which are lone continuation bytes, fall to the final else like 0xF5 and
    // above.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte's range changes: after E0 it must be at least A0, which rules out
        // overlong three-byte forms, and after ED at most 9F, which rules out the surrogates D800
        // to DFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 the second byte must be at least 90, which rules out overlong four-byte forms;
        // after F4 it must be at most 8F, which keeps code points at or below U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed rather than reading past the
    // view.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    // The second byte was already range-checked above, so only the third and fourth bytes need the
    // plain 10xxxxxx test.
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The offset of the first byte that is not UTF-8, or npos.
std::size_t FirstNonUtf8Byte(std::string_view text)
{
    // Steps whole sequences, so the offset returned is the lead byte of the first bad sequence,
    // not a continuation byte inside it.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// Returns the same value so a caller can check and bind in one step.
const json& Object(const json& value, std::string_view where)
{
    if (!value.is_object())
        throw Fault(std::string(where) + " is not a JSON object");
    return value;
}

// Refuses keys a version-1 file does not have: a misspelt key would otherwise be left out silently.
void OnlyKeys(const json& object, std::string_view where, std::initializer_list<std::string_view> known)
{
    for (const auto& item : object.items()) {
        // The list is scanned for each key; the lists hold at most nine entries, so this stays
        // small.
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            throw Fault(std::string(where) + ": unknown key " + Quoted(item.key()));
    }
}

const json& Member(const json& object, std::string_view where, std::string_view key)
{
    const auto it = object.find(std::string(key));
    if (it == object.end())
        throw Fault(At(where, key) + " is missing");
    return *it;
}

// Throws for a missing key (through Member) or a non-string; an empty string is accepted.
std::string Text(const json& object, std::string_view where, std::string_view key)
{
    const json& value = Member(object, where, key);
    if (!value.is_string())
        throw Fault(At(where, key) + " is not a text");
    return value.get<std::string>();
}

int Whole(const json& object, std::string_view where, std::string_view key, int least, int most)
{
    const json& value = Member(object, where, key);
    if (!value.is_number_integer())
        throw Fault(At(where, key) + " is not a whole number");
    // The signed and unsigned branches are needed because the parser stores non-negative integers
    // as unsigned. least is clamped to 0 before its cast so a negative bound cannot wrap to a huge
    // unsigned value. For months with range 0 to 11, a value of 12 gives: "months" is 12; it must
    // be 0 to 11.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() >= static_cast<std::uint64_t>(std::max(least, 0)) &&
                                   value.get<std::uint64_t>() <= static_cast<std::uint64_t>(most)
                             : value.get<std::int64_t>() >= least && value.get<std::int64_t>() <= most;
    if (!inRange)
        throw Fault(At(where, key) + " is " + value.dump() + "; it must be " + std::to_string(least) + " to " +
                    std::to_string(most));
    // The range check has already passed, so the value fits in int and the int64 read cannot lose
    // it.
    return static_cast<int>(value.get<std::int64_t>());
}

bool Flag(const json& object, std::string_view where, std::string_view key)
{
    const json& value = Member(object, where, key);
    if (!value.is_boolean())
        throw Fault(At(where, key) + " is not true or false");
    return value.get<bool>();
}

// An amount: an exact decimal text above 0 (and at most `most`, when given).
Currency Amount(const json& object, std::string_view where, std::string_view key, std::optional<int> most = {})
{
    // Amounts must be JSON strings, not numbers, so the exact decimal text is parsed by
    // ReadScenarioAmount rather than passing through a double.
    const json& value = Member(object, where, key);
    if (!value.is_string())
        throw Fault(At(where, key) + " is not a decimal text such as \"1250.50\"");
    const std::string text = value.get<std::string>();
    const std::optional<Currency> amount = ReadScenarioAmount(text);
    if (!amount)
        throw Fault(At(where, key) + " is " + Quoted(text) +
                    ", not an amount (digits with at most one point and four decimals)");
    // Zero and anything below it are refused, so every amount read through here is strictly
    // positive.
    if (*amount <= Currency())
        throw Fault(At(where, key) + " is " + Quoted(text) + "; it must be above 0");
    // The upper bound is compared as a whole-unit Currency; with a limit of 40, "40" passes and
    // "40.0001" fails.
    if (most && *amount > Currency::fromWhole(*most))
        throw Fault(At(where, key) + " is " + Quoted(text) + "; it must be at most " + std::to_string(*most));
    return *amount;
}

// Returns the position of the text in `words`, which callers cast to an enum or use as an index;
// the match is exact and case-sensitive.
template <std::size_t N>
int Word(const json& object, std::string_view where, std::string_view key, const std::array<std::string_view, N>& words)
{
    const std::string text = Text(object, where, key);
    const auto found = std::find(words.begin(), words.end(), text);
    if (found == words.end())
        throw Fault(At(where, key) + " is " + Quoted(text) + "; it must be " + Alternatives(words));
    return static_cast<int>(found - words.begin());
}

// A choice of the program's own lists, by its word (Word(value)).
template <typename Value, std::size_t N>
Value Choice(const json& object, std::string_view where, std::string_view key, const std::array<Value, N>& values)
{
    // The words are taken from the values' own Word overload, so the file's words match what the
    // rest of the program uses. The index of the matched word picks the value at the same
    // position.
    std::array<std::string_view, N> words;
    for (std::size_t i = 0; i < N; ++i)
        words[i] = ::Word(values[i]);
    return values[static_cast<std::size_t>(Word(object, where, key, words))];
}

// Takes the value rather than the object so ReadEvent can test "until" for null before calling it.
CivilDate Date(const json& value, std::string_view where, std::string_view key)
{
    if (!value.is_string())
        throw Fault(At(where, key) + " is not a date \"YYYY-MM-DD\"");
    const std::string text = value.get<std::string>();
    const std::optional<CivilDate> date = ReadIsoDate(text);
    if (!date)
        throw Fault(At(where, key) + " is " + Quoted(text) + ", not a date \"YYYY-MM-DD\" that exists");
    return *date;
}

// The loan entries every kind shares.
void ReadLoanChoices(const json& object, std::string_view where, Currency& principal, Currency& annualRate,
                     Compounding& compounding, PaymentFrequency& frequency, RateFactor& rateFactor,
                     std::optional<int> rateLimit)
{
    // Only annualRate takes the limit; ReadLoan passes none, while ReadPlan passes PlanRateLimit.
    principal = Amount(object, where, "principal");
    annualRate = Amount(object, where, "annualRate", rateLimit);
    compounding = Choice(object, where, "compounding", AllCompoundings());
    frequency = Choice(object, where, "frequency", AllPaymentFrequencies());
    rateFactor = Choice(object, where, "rateFactor", AllRateFactors());
}

ScenarioLoan ReadLoan(const json& value, const std::string& where, bool withView)
{
    const json& object = Object(value, where);
    // A table's loan may carry "view", which ReadDocument reads from the same object after this
    // returns; a comparison row may not.
    if (withView)
        OnlyKeys(object, where,
                 {"principal", "annualRate", "years", "compounding", "frequency", "rateFactor", "view",
                  "additionalPayments"});
    else
        OnlyKeys(object, where,
                 {"principal", "annualRate", "years", "compounding", "frequency", "rateFactor", "additionalPayments"});
    ScenarioLoan loan;
    ReadLoanChoices(object, where, loan.principal, loan.annualRate, loan.compounding, loan.frequency, loan.rateFactor,
                    std::nullopt);
    loan.years = Whole(object, where, "years", 1, ScenarioYearLimit);

    const json& payments = Member(object, where, "additionalPayments");
    if (!payments.is_array())
        throw Fault(At(where, "additionalPayments") + " is not a list");
    // Payment places are counted from 1 so messages match what a user sees, as in "row 2:
    // additional payment 3".
    for (std::size_t i = 0; i < payments.size(); ++i) {
        const std::string itemWhere = where + ": additional payment " + std::to_string(i + 1);
        const json& item = Object(payments[i], itemWhere);
        OnlyKeys(item, itemWhere, {"year", "amount"});
        ScenarioPayment payment;
        payment.year = Whole(item, itemWhere, "year", 1, ScenarioYearLimit);
        payment.amount = Amount(item, itemWhere, "amount");
        // Years run from 1 up to the loan's term and each appears once, so the list holds at most
        // `years` entries, and the pairwise duplicate check stays small.
        if (payment.year > loan.years)
            throw Fault(itemWhere + ": year " + std::to_string(payment.year) + " is past the " +
                        std::to_string(loan.years) + "-year term");
        for (const ScenarioPayment& earlier : loan.additionalPayments)
            if (earlier.year == payment.year)
                throw Fault(itemWhere + ": year " + std::to_string(payment.year) + " is given twice");
        loan.additionalPayments.push_back(payment);
    }
    // Sorting by year keeps the ascending order ScenarioLoan promises, whatever order the file
    // lists them in.
    std::sort(loan.additionalPayments.begin(), loan.additionalPayments.end(),
              [](const ScenarioPayment& a, const ScenarioPayment& b) { return a.year < b.year; });
    return loan;
}

PlanEvent ReadEvent(const json& value, const std::string& where)
{
    const json& object = Object(value, where);
    PlanEvent event;
    // Kind is read before the key check because the allowed keys depend on it; an unknown kind is
    // reported before any stray key.
    event.kind = static_cast<PlanEventKind>(Word(object, where, "kind", EventWords));
    event.date = Date(Member(object, where, "date"), where, "date");
    switch (event.kind) {
    case PlanEventKind::LumpSum:
        OnlyKeys(object, where, {"kind", "date", "amount", "effect"});
        event.amount = Amount(object, where, "amount");
        event.effect = static_cast<PrepaymentEffect>(Word(object, where, "effect", EffectWords));
        break;
    case PlanEventKind::ExtraEachPayment: {
        OnlyKeys(object, where, {"kind", "date", "until", "amount", "effect"});
        const json& until = Member(object, where, "until");
        // The key must be present, but null is accepted and leaves event.until empty.
        if (!until.is_null())
            event.until = Date(until, where, "until");
        event.amount = Amount(object, where, "amount");
        event.effect = static_cast<PrepaymentEffect>(Word(object, where, "effect", EffectWords));
        break;
    }
    case PlanEventKind::PaymentChange:
        OnlyKeys(object, where, {"kind", "date", "amount", "percent"});
        // Having both keys or neither is refused, so exactly one of amount and percent is set, and
        // byPercent says which.
        if (object.contains("amount") == object.contains("percent"))
            throw Fault(where + ": a payment change has either \"amount\" or \"percent\"");
        event.byPercent = object.contains("percent");
        if (event.byPercent)
            event.percent = Amount(object, where, "percent");
        else
            event.amount = Amount(object, where, "amount");
        break;
    case PlanEventKind::Renewal:
        OnlyKeys(object, where, {"kind", "date", "rate", "keepPayment"});
        // The renewal rate is capped by PlanRateLimit, as the plan's opening rate is through
        // ReadLoanChoices.
        event.rate = Amount(object, where, "rate", PlanRateLimit);
        event.keepPayment = Flag(object, where, "keepPayment");
        break;
    }
    return event;
}

PlanRequest ReadPlan(const json& value)
{
    const std::string where = "plan";
    const json& object = Object(value, where);
    OnlyKeys(object, where,
             {"principal", "annualRate", "years", "months", "compounding", "frequency", "rateFactor", "firstPayment",
              "events"});
    PlanRequest plan;
    ReadLoanChoices(object, where, plan.principal, plan.annualRate, plan.compounding, plan.frequency, plan.rateFactor,
                    PlanRateLimit);
    // Years may be 0 here because months can carry the whole term; the total is checked below.
    plan.years = Whole(object, where, "years", 0, ScenarioYearLimit);
    plan.months = Whole(object, where, "months", 0, 11);
    // The total is in months. For example, 0 years and 0 months give 0 and are refused, 40 years
    // and 1 month give 481 and are refused, and 0 years and 6 months give 6 and pass.
    const int months = plan.years * 12 + plan.months;
    if (months < 1 || months > ScenarioYearLimit * 12)
        throw Fault(where + ": the amortization is " + std::to_string(months) + " months; it must be 1 month to " +
                    std::to_string(ScenarioYearLimit) + " years");
    plan.firstPayment = Date(Member(object, where, "firstPayment"), where, "firstPayment");
    const json& events = Member(object, where, "events");
    if (!events.is_array())
        throw Fault(At(where, "events") + " is not a list");
    // The event count is checked before any event is read, so an overlong list fails without
    // parsing its items.
    if (events.size() > static_cast<std::size_t>(PlanEventLimit))
        throw Fault(where + ": a plan holds at most " + std::to_string(PlanEventLimit) + " events, this one has " +
                    std::to_string(events.size()));
    for (std::size_t i = 0; i < events.size(); ++i)
        plan.events.push_back(ReadEvent(events[i], where + " event " + std::to_string(i + 1)));
    return plan;
}

Scenario ReadDocument(const json& document)
{
    // Format and version are checked before anything else, so a JSON file of some other kind gets
    // one clear message rather than a complaint about a missing key.
    if (!document.is_object())
        throw Fault("the file is not a Norvane scenario (its JSON is not an object)");
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get<std::string>() != ScenarioFormatName)
        throw Fault("the file is not a Norvane scenario (\"format\" is not \"norvane-scenario\")");
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1)
        throw Fault("\"version\" is missing or not a whole number above 0");
    // An unsigned version is compared as unsigned so a value above the int64 range is still
    // reported as too new rather than misread.
    if (version->is_number_unsigned() ? version->get<std::uint64_t>() > ScenarioFormatVersion
                                      : version->get<std::int64_t>() > ScenarioFormatVersion)
        throw Fault("the file was saved by a newer Norvane (format version " + version->dump() +
                    "); this version reads version " + std::to_string(ScenarioFormatVersion));

    Scenario scenario;
    // Kind and title are common to every kind and read first; the allowed top-level keys are then
    // checked for the chosen kind.
    scenario.kind = static_cast<ScenarioKind>(Word(document, "the file", "kind", KindWords));
    scenario.title = Text(document, "the file", "title");
    switch (scenario.kind) {
    case ScenarioKind::Table: {
        OnlyKeys(document, "the file", {"format", "version", "kind", "title", "loan"});
        const json& loan = Member(document, "the file", "loan");
        scenario.loan = ReadLoan(loan, "loan", true);
        scenario.view = Choice(loan, "loan", "view", AllTableViews());
        break;
    }
    case ScenarioKind::Comparison: {
        OnlyKeys(document, "the file", {"format", "version", "kind", "title", "rows"});
        const json& rows = Member(document, "the file", "rows");
        if (!rows.is_array())
            throw Fault("\"rows\" is not a list");
        // A comparison needs 1 to ScenarioRowLimit rows; an empty list and an overlong one get
        // separate messages.
        if (rows.empty())
            throw Fault("\"rows\" is empty; a comparison holds 1 to " + std::to_string(ScenarioRowLimit) + " rows");
        if (rows.size() > static_cast<std::size_t>(ScenarioRowLimit))
            throw Fault("a comparison holds at most " + std::to_string(ScenarioRowLimit) + " rows, this one has " +
                        std::to_string(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i)
            scenario.rows.push_back(ReadLoan(rows[i], "row " + std::to_string(i + 1), false));
        break;
    }
    case ScenarioKind::Plan:
        OnlyKeys(document, "the file", {"format", "version", "kind", "title", "plan"});
        scenario.plan = ReadPlan(Member(document, "the file", "plan"));
        break;
    }
    return scenario;
}

// ----- writing ---------------------------------------------------------------------------------

ordered_json LoanJson(const ScenarioLoan& loan)
{
    // Keys are written in the order ReadLoan lists them; ordered_json keeps insertion order, so
    // the same loan always gives the same text.
    ordered_json payments = ordered_json::array();
    for (const ScenarioPayment& payment : loan.additionalPayments)
        payments.push_back({{"year", payment.year}, {"amount", ScenarioAmountText(payment.amount)}});
    return {
        {"principal", ScenarioAmountText(loan.principal)},
        {"annualRate", ScenarioAmountText(loan.annualRate)},
        {"years", loan.years},
        {"compounding", Word(loan.compounding)},
        {"frequency", Word(loan.frequency)},
        {"rateFactor", Word(loan.rateFactor)},
        {"additionalPayments", payments},
    };
}

ordered_json EventJson(const PlanEvent& event)
{
    // Only the keys of the event's kind are written, matching the list ReadEvent accepts for that
    // kind, so a written event reads back.
    ordered_json item = {{"kind", EventWords[static_cast<std::size_t>(event.kind)]}, {"date", IsoDate(event.date)}};
    const auto effect = [&] { return EffectWords[static_cast<std::size_t>(event.effect)]; };
    switch (event.kind) {
    case PlanEventKind::LumpSum:
        item["amount"] = ScenarioAmountText(event.amount);
        item["effect"] = effect();
        break;
    case PlanEventKind::ExtraEachPayment:
        // An absent end date is written as null, not left out, because ReadEvent requires the
        // "until" key.
        item["until"] = event.until ? ordered_json(IsoDate(*event.until)) : ordered_json(nullptr);
        item["amount"] = ScenarioAmountText(event.amount);
        item["effect"] = effect();
        break;
    case PlanEventKind::PaymentChange:
        // Exactly one of "percent" and "amount" is written, as ReadEvent refuses both or neither.
        if (event.byPercent)
            item["percent"] = ScenarioAmountText(event.percent);
        else
            item["amount"] = ScenarioAmountText(event.amount);
        break;
    case PlanEventKind::Renewal:
        item["rate"] = ScenarioAmountText(event.rate);
        item["keepPayment"] = event.keepPayment;
        break;
    }
    return item;
}

ordered_json PlanJson(const PlanRequest& plan)
{
    ordered_json events = ordered_json::array();
    for (const PlanEvent& event : plan.events)
        events.push_back(EventJson(event));
    return {
        {"principal", ScenarioAmountText(plan.principal)},
        {"annualRate", ScenarioAmountText(plan.annualRate)},
        {"years", plan.years},
        {"months", plan.months},
        {"compounding", Word(plan.compounding)},
        {"frequency", Word(plan.frequency)},
        {"rateFactor", Word(plan.rateFactor)},
        {"firstPayment", IsoDate(plan.firstPayment)},
        {"events", events},
    };
}

// Turns an errno value into the system's message text for ScenarioError messages.
std::string ErrorText(int error)
{
    return std::strerror(error);
}

} // namespace

std::string_view ScenarioKindWord(ScenarioKind kind)
{
    // Indexes KindWords by the enum's value, so it relies on the order noted at that list.
    return KindWords[static_cast<std::size_t>(kind)];
}

std::string ScenarioAmountText(Currency amount)
{
    const std::int64_t ticks = amount.ticks();
    const bool negative = ticks < 0;
    // Negating in unsigned arithmetic avoids the overflow that negating the most negative int64
    // would cause.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / Currency::Scale);
    // The remainder is padded to four digits and its trailing zeros are then dropped. A quotient
    // of 7 with a remainder of 1250 gives "1250", then "125", so "7.125". A remainder of 0 empties
    // the fraction and the point is left out, giving "100000".
    std::string fraction = std::to_string(magnitude % Currency::Scale);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

std::optional<Currency> ReadScenarioAmount(std::string_view text)
{
    // Without a point, `whole` is the full text and `decimals` is empty.
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Signs, blanks, an empty whole part (".5"), a point with no digits after it ("5."), more than
    // four decimals and a second point (its decimals contain '.') are all refused.
    if (whole.empty() || !digits(whole) || !digits(decimals) || decimals.size() > 4 ||
        (point != std::string_view::npos && decimals.empty()))
        return std::nullopt;
    std::int64_t ticks = 0;
    for (const char c : whole)
        if (__builtin_mul_overflow(ticks, 10, &ticks) || __builtin_add_overflow(ticks, c - '0', &ticks))
            return std::nullopt;
    if (__builtin_mul_overflow(ticks, Currency::Scale, &ticks))
        return std::nullopt;
    std::int64_t fraction = 0;
    // Missing decimals are filled with zeros to four places: "7.125" gives 1, 12, 125 and then
    // 1250.
    for (std::size_t i = 0; i < 4; ++i)
        fraction = fraction * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
    if (__builtin_add_overflow(ticks, fraction, &ticks))
        return std::nullopt;
    return Currency::fromTicks(ticks);
}

std::string ScenarioTitleFromPath(std::string_view path)
{
    // Only '/' is taken as a folder separator.
    const auto slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // A name that is only the extension is kept whole so the title is never emptied by the strip;
    // "plans/My loan.norvane" gives "My loan".
    if (name.size() > ScenarioExtension.size() && name.ends_with(ScenarioExtension))
        name.remove_suffix(ScenarioExtension.size());
    return std::string(name);
}

std::string ScenarioText(const Scenario& scenario)
{
    // The four common keys come first, in the order ReadDocument checks them.
    ordered_json document = {
        {"format", ScenarioFormatName},
        {"version", ScenarioFormatVersion},
        {"kind", ScenarioKindWord(scenario.kind)},
        {"title", scenario.title},
    };
    switch (scenario.kind) {
    case ScenarioKind::Table: {
        ordered_json loan = LoanJson(scenario.loan);
        // The view sits with the entries it goes with, before the payments list.
        ordered_json withView;
        // Copies the loan's keys in order and inserts "view" just before "additionalPayments";
        // withView starts as null and becomes an object at its first insert.
        for (auto& item : loan.items()) {
            if (item.key() == "additionalPayments")
                withView["view"] = Word(scenario.view);
            withView[item.key()] = item.value();
        }
        document["loan"] = withView;
        break;
    }
    case ScenarioKind::Comparison: {
        ordered_json rows = ordered_json::array();
        for (const ScenarioLoan& row : scenario.rows)
            rows.push_back(LoanJson(row));
        document["rows"] = rows;
        break;
    }
    case ScenarioKind::Plan:
        document["plan"] = PlanJson(scenario.plan);
        break;
    }
    // A title that is not UTF-8 (it can come from a command line) is written with replacement
    // characters rather than refused.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The steps run cheapest first: size, emptiness, and UTF-8 before any parsing. The bad byte's
// position is reported counting from 1.
Scenario ReadScenario(std::string_view content, std::string_view fileName)
{
    const std::string name(fileName);
    if (content.size() > ScenarioSizeLimit)
        throw ScenarioError(name + ": the file is larger than 1 MiB (" + std::to_string(content.size()) +
                            " bytes); it is not a Norvane scenario");
    if (content.empty())
        throw ScenarioError(name + ": the file is empty");
    if (const std::size_t bad = FirstNonUtf8Byte(content); bad != std::string_view::npos)
        throw ScenarioError(name + ": the file is not UTF-8 text (byte " + std::to_string(bad + 1) + ")");
    json document;
    try {
        document = json::parse(content);
    } catch (const json::parse_error& e) {
        // An error position at or past the end means the text stopped before the JSON was
        // complete, which is worth a message of its own.
        if (e.byte >= content.size())
            throw ScenarioError(name + ": the file is cut short (its JSON ends early)");
        throw ScenarioError(name + ": the file is not JSON (a fault at byte " + std::to_string(e.byte) + ")");
    } catch (const json::exception&) {
        // The only other fault of the parser: a number beyond what a double holds ("1e400").
        throw ScenarioError(name + ": the file holds a number too large to read");
    }
    try {
        // Fault messages get the file name in front; any json::exception from reading the parsed
        // document is wrapped the same way, so callers see only ScenarioError.
        return ReadDocument(document);
    } catch (const Fault& e) {
        throw ScenarioError(name + ": " + e.what());
    } catch (const json::exception& e) {
        throw ScenarioError(name + ": the file cannot be read (" + e.what() + ")");
    }
}

Scenario ReadScenarioFile(const std::string& path, std::string_view fileName)
{
    const std::string name(fileName);
    // O_CLOEXEC keeps the descriptor from passing into any program this process later starts.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ScenarioError(name + ": the file cannot be opened (" + ErrorText(errno) + ")");
    struct stat info
    {};
    // A folder opens read-only without error on many systems, so it is refused here with its own
    // message; if fstat itself fails the read below reports the fault.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw ScenarioError(name + ": this is a folder, not a file");
    }
    // One byte beyond the limit tells a file that is too large without reading all of it.
    std::string content;
    // Reads in 64 KiB blocks and stops as soon as the text passes the limit.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A read interrupted by a signal is retried rather than treated as a failure.
            if (errno == EINTR)
                continue;
            // errno is saved before close, which may change it.
            const int error = errno;
            ::close(fd);
            throw ScenarioError(name + ": the file cannot be read (" + ErrorText(error) + ")");
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > ScenarioSizeLimit)
            break;
    }
    ::close(fd);
    if (content.size() > ScenarioSizeLimit)
        throw ScenarioError(name + ": the file is larger than 1 MiB; it is not a Norvane scenario");
    return ReadScenario(content, fileName);
}

void WriteScenarioFile(const std::string& path, std::string_view content, std::string_view fileName)
{
    const std::string name(fileName);
    const auto fail = [&](int error) {
        throw ScenarioError(name + ": the file cannot be saved (" + ErrorText(error) + ")");
    };
    struct stat existing
    {};
    // A folder at the path is refused before any temporary file is made.
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail(EISDIR);

    // The temporary sits beside the target so the final rename stays within one file system and
    // replaces the old file in one step.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(errno);
    // Closes and removes the temporary, then throws through fail, so no code after a call to it
    // runs.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(error);
    };
    // The new file gets the old one's permissions, or those a new file gets.
    mode_t mode = 0;
    if (exists) {
        // mkstemp creates its file readable and writable by the owner only, so the mode is set
        // explicitly: the old file's permission bits, or 0666 less the umask.
        mode = existing.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        abandon(errno);
    std::size_t written = 0;
    // Writes may be partial, so the loop continues from where the last one stopped; interrupted
    // writes are retried.
    while (written < content.size()) {
        const ssize_t put = ::write(fd, content.data() + written, content.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        written += static_cast<std::size_t>(put);
    }
    // The data is flushed before the rename so the name never points at a file whose contents are
    // not yet on the disk.
    if (::fsync(fd) != 0)
        abandon(errno);
    // The descriptor is already released whether or not close succeeds, so only the temporary is
    // removed here, not closed again as abandon would.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
}
