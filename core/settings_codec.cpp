#include "core/settings_codec.h"

#include "core/shared_state.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr int IntegerMin = -32768;
constexpr int IntegerMax = 32767;

int ToStoredInteger(int value)
{
    return static_cast<int>(static_cast<std::int16_t>(value));
}

std::string WithoutQuotes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '"')
            out += c;
    }
    return out;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Walks the text field by field; each read leaves the position after the field's delimiter.
class FieldReader
{
public:
    explicit FieldReader(std::string_view text) : m_text(text) {}

    std::optional<std::string> readText()
    {
        if (!startField())
            return std::nullopt;
        std::string value;
        if (m_text[m_pos] == '"') {
            const std::size_t close = m_text.find('"', m_pos + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            value = std::string(m_text.substr(m_pos + 1, close - m_pos - 1));
            m_pos = close + 1;
            // Whatever stands between the closing quote and the delimiter is not part of the value.
            skipToDelimiter();
        } else {
            value = std::string(takeToDelimiter());
        }
        return value;
    }

    std::optional<int> readNumber()
    {
        if (!startField())
            return std::nullopt;
        return ParseInteger(takeToDelimiter());
    }

private:
    // Skips the blanks before a field; false when nothing is left to read.
    bool startField()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() && !IsLineEnd(m_text[m_pos]);
    }

    void skipToDelimiter()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos]))
            ++m_pos;
        passDelimiter();
    }

    // The text up to the next comma or line end, trailing blanks dropped.
    std::string_view takeToDelimiter()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos]))
            ++m_pos;
        std::size_t end = m_pos;
        while (end > start && IsBlank(m_text[end - 1]))
            --end;
        passDelimiter();
        return m_text.substr(start, end - start);
    }

    // A comma is passed; a line end stays, so no field is read beyond it.
    void passDelimiter()
    {
        if (m_pos < m_text.size() && m_text[m_pos] == ',')
            ++m_pos;
    }

    // An optional sign, digits, an optional fraction; nothing else.
    static std::optional<int> ParseInteger(std::string_view field)
    {
        std::size_t i = 0;
        bool negative = false;
        if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
            negative = field[i] == '-';
            ++i;
        }
        double whole = 0.0;
        bool anyDigit = false;
        for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
            anyDigit = true;
            if (whole <= 1e6)
                whole = whole * 10.0 + (field[i] - '0');
        }
        double fraction = 0.0;
        if (i < field.size() && field[i] == '.') {
            ++i;
            double scale = 0.1;
            for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
                anyDigit = true;
                fraction += (field[i] - '0') * scale;
                scale /= 10.0;
            }
        }
        if (!anyDigit || i != field.size())
            return std::nullopt;
        double value = std::nearbyint(whole + fraction);  // a half to the even neighbour
        if (negative)
            value = -value;
        if (value < IntegerMin || value > IntegerMax)
            return std::nullopt;
        return static_cast<int>(value);
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

PersonalSettings PersonalSettingsOf(const SharedState& state)
{
    return {state.PrinterFontChoice, state.UserName, state.CurrencySymbol, state.DefaultCompoundIndex};
}

void StorePersonalSettings(SharedState& state, const PersonalSettings& settings)
{
    state.PrinterFontChoice = settings.PrinterFontChoice;
    state.UserName = settings.UserName;
    state.CurrencySymbol = settings.CurrencySymbol;
    state.DefaultCompoundIndex = settings.DefaultCompoundIndex;
}

std::string EncodePersonalSettings(const PersonalSettings& settings)
{
    std::string line = std::to_string(ToStoredInteger(settings.PrinterFontChoice));
    line += ",\"" + WithoutQuotes(settings.UserName) + "\"";
    line += ",\"" + WithoutQuotes(settings.CurrencySymbol) + "\",";
    line += std::to_string(ToStoredInteger(settings.DefaultCompoundIndex));
    line += "\r\n";
    return line;
}

SettingsField DecodePersonalSettings(std::string_view text, PersonalSettings& settings)
{
    FieldReader reader(text);
    const std::optional<int> font = reader.readNumber();
    if (!font)
        return SettingsField::None;
    settings.PrinterFontChoice = *font;
    std::optional<std::string> name = reader.readText();
    if (!name)
        return SettingsField::PrinterFontChoice;
    settings.UserName = std::move(*name);
    std::optional<std::string> symbol = reader.readText();
    if (!symbol)
        return SettingsField::UserName;
    settings.CurrencySymbol = std::move(*symbol);
    const std::optional<int> compound = reader.readNumber();
    if (!compound)
        return SettingsField::CurrencySymbol;
    settings.DefaultCompoundIndex = *compound;
    return SettingsField::DefaultCompoundIndex;
}
