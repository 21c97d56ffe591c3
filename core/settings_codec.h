#pragma once

// The one line of the settings file Personal.Mtg: the printer font choice, the user's name, the
// currency symbol and the default compounding choice, comma-separated, texts in double quotes,
// ended by CR LF. For example: 1,"Ann Lee","$",2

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

// The settings as the shared store holds them, and back.
PersonalSettings PersonalSettingsOf(const SharedState& state);
void StorePersonalSettings(SharedState& state, const PersonalSettings& settings);

// The file's line, CR LF included. The format has no way to hold a double quote inside a quoted
// field, so double quotes are left out of the texts; the numbers are written as 16-bit integers.
std::string EncodePersonalSettings(const PersonalSettings& settings);

// How many fields DecodePersonalSettings read, in file order.
enum class SettingsField { None = 0, PrinterFontChoice = 1, UserName = 2, CurrencySymbol = 3, DefaultCompoundIndex = 4 };

// Reads the fields of `text` in order into `settings`, each as soon as it is read, and stops at the
// first one that is missing or cannot be read; the fields after it keep their values. Blanks before
// a field are skipped. A field that begins with a double quote runs to the next double quote;
// another text field runs to the next comma or line end, trailing blanks dropped. A number runs to
// the next comma or line end and must be a whole 16-bit number (a fraction is rounded, a half to
// the even neighbour). Anything after the fourth field is ignored. Returns the last field read.
SettingsField DecodePersonalSettings(std::string_view text, PersonalSettings& settings);
