/*
 * Reads and checks the loan options of the command line, refusing each bad text with an
 * OptionError that names the option, quotes the text and says why. Choices are matched against the
 * words Word() gives for each value, so the accepted words and the listed alternatives come from
 * one source. ReadRow splits a key=value row into a LoanOptions of raw texts. CheckLoan then reads
 * every one of those texts, so a loan that passes can later be converted by the commands without
 * option errors.
 */
#include "cli/loan_options.h"

#include "core/format.h"
#include "core/settings_codec.h"
#include "core/shared_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

// The additional-payments screen offers the years of the term, at most its 45 slots.
constexpr int AdditionalPaymentSlots = YearRows;

[[noreturn]] void Refuse(std::string_view option, const std::string& text, std::string_view why)
{
    // The message reads option: "text" why, for example --rate: "7,5" is not a number (digits with
    // at most one decimal point).
    throw OptionError(std::string(option) + ": \"" + text + "\" " + std::string(why));
}

std::string Choices(const std::vector<std::string>& names)
{
    // Joins the names with "|", for example "text|csv|json"; an empty list gives "".
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : "|") + name;
    return list;
}

int IndexIn(const std::vector<std::string>& names, const std::string& name, std::string_view option)
{
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end())
        Refuse(option, name, "is not one of " + Choices(names));
    // The position found becomes the value, so FormatOf's names must stay in the order of
    // OutputFormat's values.
    return static_cast<int>(it - names.begin());
}

bool IsDigits(std::string_view text)
{
    // An empty text is not digits, so every caller refuses an empty entry.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

namespace {

template <typename Value, std::size_t N>
std::vector<std::string> WordsOf(const std::array<Value, N>& values)
{
    std::vector<std::string> words;
    for (const Value value : values)
        words.emplace_back(Word(value));
    return words;
}

// The value of `name`, or OptionError listing the words there are.
template <typename Value, std::size_t N>
Value ChoiceOf(const std::array<Value, N>& values, const std::string& name, std::string_view option)
{
    // Matching is exact and case-sensitive, and the first value whose word equals name wins.
    // Refuse never returns, so no return is needed after it.
    for (const Value value : values)
        if (Word(value) == name)
            return value;
    Refuse(option, name, "is not one of " + Choices(WordsOf(values)));
}

} // namespace

std::vector<std::string> CompoundingNames()
{
    return WordsOf(AllCompoundings());
}

std::vector<std::string> FrequencyNames()
{
    return WordsOf(AllPaymentFrequencies());
}

std::vector<std::string> DaysNames()
{
    return WordsOf(AllRateFactors());
}

Compounding CompoundingOf(const std::string& name, std::string_view option)
{
    return ChoiceOf(AllCompoundings(), name, option);
}

PaymentFrequency FrequencyOf(const std::string& name, std::string_view option)
{
    return ChoiceOf(AllPaymentFrequencies(), name, option);
}

RateFactor RateFactorOf(const std::string& days, std::string_view option)
{
    return ChoiceOf(AllRateFactors(), days, option);
}

OutputFormat FormatOf(const std::string& name)
{
    static const std::vector<std::string> names = {"text", "csv", "json"};
    return static_cast<OutputFormat>(IndexIn(names, name, "--format"));
}

TableView TableViewOf(const std::string& name)
{
    return ChoiceOf(AllTableViews(), name, "--view");
}

double ReadAmount(const std::string& text, std::string_view option)
{
    // What the entry fields let through: digits and one decimal point.
    const auto point = text.find('.');
    const std::string_view whole = std::string_view(text).substr(0, point);
    const std::string_view decimals =
        point == std::string::npos ? std::string_view{} : std::string_view(text).substr(point + 1);
    // Accepted: "12", "12.5", ".5" and "12.". Refused: "", ".", "-1", "1e3" and "1.2.3", whose
    // decimals part "2.3" holds a point.
    const bool readable = point == std::string::npos
                              ? IsDigits(whole)
                              : (whole.empty() || IsDigits(whole)) && (decimals.empty() || IsDigits(decimals)) &&
                                    !(whole.empty() && decimals.empty());
    if (!readable)
        Refuse(option, text, "is not a number (digits with at most one decimal point)");
    // The text is converted only once it is known to be well formed.
    return ReadLeadingNumber(text);
}

double ReadWholeNumber(const std::string& text, std::string_view option)
{
    if (!IsDigits(text))
        Refuse(option, text, "is not a whole number");
    return ReadLeadingNumber(text);
}

ExtraPayment ReadExtra(const std::string& text, std::string_view option)
{
    // Splits at the first colon, so "5:1000" gives year 5 and the amount "1000". The amount is
    // kept as text.
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        Refuse(option, text, "is not YEAR:AMOUNT");
    const std::string year = text.substr(0, colon);
    ExtraPayment extra;
    extra.amount = text.substr(colon + 1);
    // The year's digits are checked first, then the amount, then the year's range. "0:100" and any
    // year above AdditionalPaymentSlots fail the range check.
    const double number = ReadWholeNumber(year, option);
    ReadAmount(extra.amount, option);
    if (number < 1 || number > AdditionalPaymentSlots)
        Refuse(option, text, "names a year number that does not exist");
    extra.year = static_cast<int>(number);
    return extra;
}

LoanOptions ReadRow(const std::string& text, std::string_view where)
{
    LoanOptions loan;
    std::set<std::string> seen;
    std::size_t start = 0;
    // The loop runs while start <= size so the pair after the last comma is read. An empty text, a
    // doubled comma or a trailing comma gives an empty pair, which is skipped;
    // "principal=100000,,rate=5," reads two pairs.
    while (start <= text.size()) {
        const auto end = std::min(text.find(',', start), text.size());
        const std::string pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;
        // The split is at the first '=', so the value may itself contain '='.
        const auto equals = pair.find('=');
        if (equals == std::string::npos)
            Refuse(where, pair, "is not key=value");
        const std::string key = pair.substr(0, equals);
        const std::string value = pair.substr(equals + 1);
        // A repeated key is refused, extra included. All extras therefore go in one extra= value
        // separated by ';', for example extra=5:1000;10:500.
        if (!seen.insert(key).second)
            Refuse(where, pair, "repeats the key " + key);
        if (key == "principal")
            loan.principal = value;
        else if (key == "rate")
            loan.rate = value;
        else if (key == "years")
            loan.years = value;
        else if (key == "compounding")
            loan.compounding = value;
        else if (key == "frequency")
            loan.frequency = value;
        else if (key == "days")
            loan.days = value;
        else if (key == "extra") {
            std::size_t from = 0;
            while (from <= value.size()) {
                const auto to = std::min(value.find(';', from), value.size());
                const std::string item = value.substr(from, to - from);
                from = to + 1;
                if (!item.empty())
                    loan.extras.push_back(ReadExtra(item, std::string(where) + " extra"));
            }
        } else {
            Refuse(where, pair,
                   "has an unknown key (known: principal, rate, years, compounding, frequency, days, extra)");
        }
    }
    return loan;
}

void CheckLoan(const LoanOptions& loan, std::string_view where)
{
    // With no where, the names are those of the plain options, such as "--principal". Otherwise
    // where and a blank are put in front of each name.
    const std::string prefix = where.empty() ? "--" : std::string(where) + " ";
    ReadAmount(loan.principal, prefix + "principal");
    ReadAmount(loan.rate, prefix + "rate");
    const double years = ReadWholeNumber(loan.years, prefix + "years");
    CompoundingOf(loan.compounding, prefix + "compounding");
    FrequencyOf(loan.frequency, prefix + "frequency");
    RateFactorOf(loan.days, prefix + "days");
    // The years offered for additional payments are those of the term.
    const double offered = std::min<double>(years, AdditionalPaymentSlots);
    for (const ExtraPayment& extra : loan.extras)
        if (extra.year > offered)
            throw OptionError(prefix + "extra: year " + std::to_string(extra.year) + " does not exist in a term of " +
                              loan.years + " years");
}

void CheckSymbol(const std::string& symbol)
{
    if (IsCurrencySymbolText(symbol))
        return;
    // The refused text is shown with its control characters, and all bytes of text that is not
    // UTF-8, as \xNN, so the message itself stays readable.
    const bool utf8 = IsValidUtf8(symbol);
    std::string shown;
    for (const char c : symbol) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80)) {
            constexpr char Hex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += Hex[byte >> 4];
            shown += Hex[byte & 0x0F];
        } else {
            shown += c;
        }
    }
    Refuse("--symbol", shown,
           "is not a currency symbol: one Windows-1252 character other than a digit, \".\", \",\", \"-\", \"+\", "
           "a blank or a control character");
}
