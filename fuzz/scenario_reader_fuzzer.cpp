// Any bytes as a scenario file: the reader either refuses them with a ScenarioError that names the
// file, or gives a scenario whose written text reads back to the same text.

#include "core/scenario.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Scenario scenario;
    try {
        scenario = ReadScenario(bytes, "fuzz.norvane");
    } catch (const ScenarioError& e) {
        if (std::string_view(e.what()).substr(0, 14) != "fuzz.norvane: ")
            std::abort();
        return 0;
    }
    const std::string text = ScenarioText(scenario);
    if (ScenarioText(ReadScenario(text, "again.norvane")) != text)
        std::abort();
    return 0;
}
