// Bounded random checks of the scenario reader with a fixed generator start: the sample files of
// fuzz/corpus/scenario_reader, cut, spliced and with bytes and JSON tokens changed, are either
// refused with a message naming the file or read to a scenario whose text reads back the same.

#include "core/scenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixed start for the generator, so every run builds the same 20000 changed files and a failure,
// printed with its text, happens again on the next run.
constexpr std::uint64_t GeneratorStart = 0x4E6F7276616E65ULL;

// Built once, on the first call, as a function-local static; one sample of each kind (table,
// comparison, plan), and all three must read unchanged, as the last loop of the test checks.
const std::vector<std::string>& SampleFiles()
{
    static const std::vector<std::string> seeds = {
        R"({"format": "norvane-scenario", "version": 1, "kind": "table", "title": "Elm Street", "loan": {
            "principal": "250000", "annualRate": "7.125", "years": 25, "compounding": "semiannual",
            "frequency": "biweekly-acc", "rateFactor": "365.25", "view": "all",
            "additionalPayments": [{"year": 2, "amount": "5000"}]}})",
        R"({"format": "norvane-scenario", "version": 1, "kind": "comparison", "title": "Two offers", "rows": [
            {"principal": "100000", "annualRate": "10", "years": 25, "compounding": "monthly",
             "frequency": "monthly", "rateFactor": "365", "additionalPayments": []},
            {"principal": "100000", "annualRate": "9.5", "years": 20, "compounding": "semiannual",
             "frequency": "weekly-acc", "rateFactor": "360", "additionalPayments": [{"year": 3, "amount": "2000.5"}]}]})",
        R"({"format": "norvane-scenario", "version": 1, "kind": "plan", "title": "", "plan": {"principal": "300000",
            "annualRate": "5.5", "years": 24, "months": 6, "compounding": "semiannual", "frequency": "monthly",
            "rateFactor": "365", "firstPayment": "2026-02-01", "events": [
            {"kind": "lump", "date": "2027-06-01", "amount": "5000", "effect": "shorten-term"},
            {"kind": "extra-each", "date": "2028-01-01", "until": null, "amount": "100", "effect": "lower-payment"},
            {"kind": "payment-change", "date": "2029-03-01", "percent": "2.5"},
            {"kind": "renewal", "date": "2031-02-01", "rate": "6.25", "keepPayment": false}]}})",
    };
    return seeds;
}

// Pieces dropped into the samples: numbers at and just past the limits of the fields, values too
// large to read, JSON of the wrong type, stray punctuation and quotes, escapes, and raw non-ASCII
// bytes.
const std::vector<std::string> Tokens = {
    "0",           "1",           "12",       "13",   "40",    "41", "-1", "1e400",       "\"\"",
    "null",        "true",        "[]",       "{}",   "\"0\"", ",",  ":",  "\"9.99999\"", "18446744073709551616",
    "\"\\u0000\"", "\"\\ud800\"", "\xC3\xA9", "\xFF", "\"",    "]",  "}",  "\"x\"",       "2.5"};

std::string Mutate(std::string text, std::mt19937_64& generator)
{
    // Returns a uniform index from 0 to count - 1; count must be above 0, which the loop guard
    // keeps true for text.size().
    const auto pick = [&](std::size_t count) {
        return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, count - 1)(generator));
    };
    // Each file gets 1 to 4 edits, drawn from the same generator, so the whole sequence depends on
    // the fixed start alone.
    const int edits = 1 + static_cast<int>(pick(4));
    // Stops early once a cut has emptied the text, since pick(0) would have no valid range.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = pick(text.size());
        switch (pick(5)) {
        case 0:
            text[at] = static_cast<char>(pick(256));
            break;
        case 1:
            // Cuts the text to its first at bytes; at = 0 empties it and ends the loop.
            text.resize(at);
            break;
        case 2:
            // Removes 1 to 8 bytes; std::string::erase clamps a count that runs past the end.
            text.erase(at, 1 + pick(8));
            break;
        case 3:
            text.insert(at, Tokens[pick(Tokens.size())]);
            break;
        default: {
            // A value replaced: the text after the next colon up to the next comma or brace.
            const std::size_t colon = text.find(':', at);
            if (colon == std::string::npos)
                break;
            // The value ends at the first comma, brace or bracket after the colon, or at the end
            // of the text if none follows; a string value holding one of these is cut there.
            const std::size_t end = text.find_first_of(",}]", colon);
            // For "years": 25, the span after the colon, " 25", becomes a space and a token, such
            // as " 41".
            text.replace(colon + 1, (end == std::string::npos ? text.size() : end) - colon - 1,
                         " " + Tokens[pick(Tokens.size())]);
            break;
        }
        }
    }
    return text;
}

} // namespace

TEST(ScenarioFuzz, EveryChangedFileIsRefusedByNameOrReadsBackTheSame)
{
    std::mt19937_64 generator(GeneratorStart);
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        // The samples are used in turn (i % 3), so each gets about a third of the 20000 files.
        const std::string& sample = SampleFiles()[static_cast<std::size_t>(i) % SampleFiles().size()];
        const std::string text = Mutate(sample, generator);
        try {
            const Scenario scenario = ReadScenario(text, "fuzz.norvane");
            ++read;
            // The check is on the written text, not the changed input: reading it again and
            // writing it back must give the same text, whatever spacing or order the input had.
            const std::string written = ScenarioText(scenario);
            EXPECT_EQ(ScenarioText(ReadScenario(written, "again.norvane")), written) << text;
        } catch (const ScenarioError& e) {
            // rfind with position 0 is a starts-with test: the message must begin with the file
            // name given to ReadScenario.
            EXPECT_EQ(std::string(e.what()).rfind("fuzz.norvane: ", 0), 0u) << e.what();
        }
    }
    // Some changes leave a readable file (a title, an amount): both paths are exercised.
    EXPECT_GT(read, 100);
    // The samples themselves must read, so a refusal above comes from the edits and not from a bad
    // sample.
    for (const std::string& sample : SampleFiles())
        EXPECT_NO_THROW(ReadScenario(sample, "sample.norvane")) << sample;
}
