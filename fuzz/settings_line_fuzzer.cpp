// Any bytes as the settings file: the reader never faults, gives storable settings, and what the
// writer then writes reads back the same.

#include "core/settings_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Same(const PersonalSettings& a, const PersonalSettings& b)
{
    return a.PrinterFontChoice == b.PrinterFontChoice && a.UserName == b.UserName &&
           a.CurrencySymbol == b.CurrencySymbol && a.DefaultCompoundIndex == b.DefaultCompoundIndex;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PersonalSettings read{0, "", "", 0};
    const SettingsField last = DecodePersonalSettingsFileBytes(bytes, read);
    if (static_cast<int>(last) < 0 || static_cast<int>(last) > 4)
        std::abort();
    if (!IsValidUtf8(read.UserName) || !IsValidUtf8(read.CurrencySymbol))
        std::abort();
    if (!Same(StorablePersonalSettings(read), read))
        std::abort();

    PersonalSettings again{1, "x", "y", 1};
    if (DecodePersonalSettingsFileBytes(PersonalSettingsFileBytes(read), again) !=
            SettingsField::DefaultCompoundIndex ||
        !Same(again, read))
        std::abort();
    // The text form too, and the same bytes taken as a text of any encoding.
    PersonalSettings fromText{0, "", "", 0};
    DecodePersonalSettings(bytes, fromText);
    return 0;
}
