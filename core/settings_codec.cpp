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

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes it leaves undefined.
constexpr char32_t Windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t NotACharacter = 0xFFFFFFFF;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// The Windows-1252 byte of `c`, or -1 when it has none.
int Windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] != 0 && Windows1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// The code point starting at `pos` of UTF-8 text, moving `pos` past it; a byte that does not
// start a well-formed sequence gives NotACharacter and is passed alone.
char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return NotACharacter;
    }
    if (text.size() - pos < length) {
        ++pos;
        return NotACharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return NotACharacter;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return NotACharacter;
    }
    pos += length;
    return c;
}

// The C0 control characters and DEL: a NUL, a line end or an escape has no place in a name or a
// symbol, and would cut or break the line wherever the text is shown or written.
bool IsControlCharacter(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The storable name: no double quotes, only characters a name may hold, at most the box's length.
std::string StorableName(std::string_view text)
{
    std::string out;
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size() && characters < UserNameMaxCharacters;) {
        const std::size_t start = pos;
        const char32_t c = NextCodePoint(text, pos);
        if (c == '"' || !IsUserNameCharacter(c))
            continue;
        out.append(text.substr(start, pos - start));
        ++characters;
    }
    return out;
}

// The storable symbol: the first character other than a double quote, "$" when it is refused.
std::string StorableSymbol(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = NextCodePoint(text, pos);
        if (c == '"')
            continue;
        if (!IsCurrencySymbolCharacter(c))
            return "$";
        return std::string(text.substr(start, pos - start));
    }
    return {};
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
        double value = std::nearbyint(whole + fraction); // a half to the even neighbour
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

bool IsWindows1252Character(char32_t c)
{
    return Windows1252Byte(c) >= 0;
}

bool IsCurrencySymbolCharacter(char32_t c)
{
    const bool partOfAnAmount =
        (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+' || c == ' ' || c == '\t' || c == 0xA0;
    return !partOfAnAmount && !IsControlCharacter(c) && IsWindows1252Character(c);
}

bool IsCurrencySymbolText(std::string_view text)
{
    if (text.empty())
        return true;
    std::size_t pos = 0;
    const char32_t c = NextCodePoint(text, pos);
    return pos == text.size() && c != NotACharacter && IsCurrencySymbolCharacter(c);
}

bool IsUserNameCharacter(char32_t c)
{
    return !IsControlCharacter(c) && IsWindows1252Character(c);
}

PersonalSettings StorablePersonalSettings(const PersonalSettings& settings)
{
    return {ToStoredInteger(settings.PrinterFontChoice), StorableName(settings.UserName),
            StorableSymbol(settings.CurrencySymbol), ToStoredInteger(settings.DefaultCompoundIndex)};
}

PersonalSettings PersonalSettingsOf(const SharedState& state)
{
    return {state.PrinterFontChoice, state.UserName, state.CurrencySymbol, state.defaultCompounding.storedNumber()};
}

void StorePersonalSettings(SharedState& state, const PersonalSettings& settings)
{
    state.PrinterFontChoice = settings.PrinterFontChoice;
    state.UserName = settings.UserName;
    state.CurrencySymbol = settings.CurrencySymbol;
    state.defaultCompounding = StoredCompounding::fromStoredNumber(settings.DefaultCompoundIndex);
}

std::string EncodePersonalSettings(const PersonalSettings& settings)
{
    const PersonalSettings storable = StorablePersonalSettings(settings);
    std::string line = std::to_string(storable.PrinterFontChoice);
    line += ",\"" + storable.UserName + "\"";
    line += ",\"" + storable.CurrencySymbol + "\",";
    line += std::to_string(storable.DefaultCompoundIndex);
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
    settings.UserName = StorableName(*name);
    std::optional<std::string> symbol = reader.readText();
    if (!symbol)
        return SettingsField::UserName;
    settings.CurrencySymbol = StorableSymbol(*symbol);
    const std::optional<int> compound = reader.readNumber();
    if (!compound)
        return SettingsField::CurrencySymbol;
    settings.DefaultCompoundIndex = *compound;
    return SettingsField::DefaultCompoundIndex;
}

std::string PersonalSettingsFileBytes(const PersonalSettings& settings)
{
    const std::string line = EncodePersonalSettings(settings);
    std::string bytes = Utf8ToWindows1252(line);
    // Windows-1252 bytes that happen to be valid UTF-8 ("Ã©" gives the bytes of "é") would read
    // back as other characters: such a rare line is written in UTF-8, which reads back the same.
    if (bytes != line && IsValidUtf8(bytes))
        return line;
    return bytes;
}

SettingsField DecodePersonalSettingsFileBytes(std::string_view bytes, PersonalSettings& settings)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (IsValidUtf8(bytes))
        return DecodePersonalSettings(bytes, settings);
    return DecodePersonalSettings(Windows1252ToUtf8(bytes), settings);
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (NextCodePoint(text, pos) == NotACharacter)
            return false;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        char32_t c = byte;
        if (byte >= 0x80 && byte < 0xA0)
            c = Windows1252High[byte - 0x80] != 0 ? Windows1252High[byte - 0x80] : ReplacementCharacter;
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const int byte = Windows1252Byte(NextCodePoint(text, pos));
        if (byte >= 0)
            out += static_cast<char>(byte);
    }
    return out;
}
