#pragma once

// The one line of the settings file Personal.Mtg: the printer font choice, the user's name, the
// currency symbol and the default compounding choice, comma-separated, texts in double quotes,
// ended by CR LF. For example: 1,"Ann Lee","$",2
//
// The file holds one byte per character: it is written in Windows-1252 (where "$", "£", "€" and
// accented letters are one byte each) and read as UTF-8 when its bytes are valid UTF-8 (files of
// earlier versions), otherwise as Windows-1252. The texts in memory are UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

struct SharedState;

struct PersonalSettings
{
    int PrinterFontChoice = 0;
    std::string UserName;
    std::string CurrencySymbol;
    int DefaultCompoundIndex = 0;
};

// The name box's length, in characters.
inline constexpr std::size_t UserNameMaxCharacters = 82;

// True for the 251 characters Windows-1252 can hold (code points of a UTF-8 text).
bool IsWindows1252Character(char32_t c);
// A character the currency symbol may be: one Windows-1252 can hold that is not a digit, ".", ",",
// "-", "+" or a blank, all of which would read back as part of an amount, nor a control character.
bool IsCurrencySymbolCharacter(char32_t c);
// True for a whole currency symbol text: empty, or one UTF-8 character IsCurrencySymbolCharacter
// takes. The Personalize screen's symbol box and norvane-cli's --symbol both follow it.
bool IsCurrencySymbolText(std::string_view text);
// A character the user's name may hold: one Windows-1252 can hold that is not a control character.
bool IsUserNameCharacter(char32_t c);

// The texts as the file can hold them, as the boxes would have taken them: the name without
// double quotes and characters IsUserNameCharacter refuses, cut to UserNameMaxCharacters; the symbol
// without double quotes, cut to its first character, and "$" when that character is refused.
// The numbers as 16-bit integers. Reading and writing both apply it, so what is written reads
// back the same.
PersonalSettings StorablePersonalSettings(const PersonalSettings& settings);

// The settings as the shared store holds them, and back.
PersonalSettings PersonalSettingsOf(const SharedState& state);
void StorePersonalSettings(SharedState& state, const PersonalSettings& settings);

// The file's line as UTF-8 text, CR LF included, of StorablePersonalSettings(settings). (The format
// has no way to hold a double quote inside a quoted field.)
std::string EncodePersonalSettings(const PersonalSettings& settings);

// How many fields DecodePersonalSettings read, in file order.
enum class SettingsField {
    None = 0,
    PrinterFontChoice = 1,
    UserName = 2,
    CurrencySymbol = 3,
    DefaultCompoundIndex = 4
};

// Reads the fields of `text` in order into `settings`, each as soon as it is read, and stops at the
// first one that is missing or cannot be read; the fields after it keep their values. Blanks before
// a field are skipped. A field that begins with a double quote runs to the next double quote;
// another text field runs to the next comma or line end, trailing blanks dropped. A number runs to
// the next comma or line end and must be a whole 16-bit number (a fraction is rounded, a half to
// the even neighbour). Anything after the fourth field is ignored. The texts read are made storable
// as StorablePersonalSettings says. Returns the last field read.
SettingsField DecodePersonalSettings(std::string_view text, PersonalSettings& settings);

// The file's bytes: EncodePersonalSettings in Windows-1252; in UTF-8 for the rare line whose
// Windows-1252 bytes would read back as other characters because they are valid UTF-8.
std::string PersonalSettingsFileBytes(const PersonalSettings& settings);

// DecodePersonalSettings of the file's bytes: a UTF-8 byte order mark is passed over; valid UTF-8
// is read as UTF-8, anything else as Windows-1252.
SettingsField DecodePersonalSettingsFileBytes(std::string_view bytes, PersonalSettings& settings);

// Text conversions of the file layer. Windows1252ToUtf8 reads the five bytes Windows-1252 leaves
// undefined as U+FFFD; Utf8ToWindows1252 leaves out characters Windows-1252 cannot hold (and
// bytes that are not UTF-8).
bool IsValidUtf8(std::string_view text);
std::string Windows1252ToUtf8(std::string_view bytes);
std::string Utf8ToWindows1252(std::string_view text);
