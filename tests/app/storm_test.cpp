// A key-and-click storm on the Personalize screen, opened modal over a host window as the menu
// opens it: random keys, access keys whose delayed clicks land anywhere, clicks, typed bursts,
// pastes and close requests, from fixed generator starts. Nothing may crash, hang or leave a
// modal window open, and the settings stay in range throughout.

#include "app/personalize_dialog.h"

#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/message_boxes.h"
#include "storm_driver.h"
#include "test_support/scripted_message_boxes.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const std::uint32_t GeneratorNumbers[] = {7, 2026};
constexpr int StormActions = StormActionsPerRun;

std::string CheckSettings(const SharedState& state)
{
    std::ostringstream problem;
    if (state.defaultCompounding.storedNumber() < 0 || state.defaultCompounding.storedNumber() > 4)
        problem << "defaultCompounding " << state.defaultCompounding.storedNumber() << "; ";
    if (PositionOf(state.rateFactor) < 0 || PositionOf(state.rateFactor) > 6)
        problem << "rateFactor " << PositionOf(state.rateFactor) << "; ";
    if (state.PrinterFontChoice < 0 || state.PrinterFontChoice > 1)
        problem << "PrinterFontChoice " << state.PrinterFontChoice << "; ";
    if (state.UserName.size() > 4 * 82)
        problem << "UserName of " << state.UserName.size() << " bytes; ";
    if (state.CurrencySymbol.find('"') != std::string::npos || state.UserName.find('"') != std::string::npos)
        problem << "a quote in the symbol or the name; ";
    if (state.LinesPerPage <= 0)
        problem << "LinesPerPage " << state.LinesPerPage << "; ";
    return problem.str();
}

} // namespace

TEST(KeyAndClickStorm, PersonalizeDialog)
{
    for (const std::uint32_t number : GeneratorNumbers) {
        SCOPED_TRACE("Personalize, generator number " + std::to_string(number));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SharedState state;
        InitialiseRateFactor(state);
        state.CurrencySymbol = "$";
        state.LinesPerPage = 59;
        ScriptedMessageBoxes messages;
        QWidget owner;
        owner.setObjectName(QStringLiteral("owner"));
        owner.resize(800, 600);
        owner.show();
        QPointer<PersonalizeDialog> screen;
        int opened = 0;
        KeyAndClickStorm storm({number, StormActions,
                                [&]() -> QWidget* {
                                    if (screen.isNull() || !screen->isVisible()) {
                                        delete screen.data();
                                        screen = new PersonalizeDialog(
                                            state, messages, dir.filePath("Personal.Mtg"),
                                            [&] {
                                                state.LinesPerPage = 62;
                                                return true;
                                            },
                                            &owner);
                                        ++opened;
                                        screen->open();
                                    }
                                    return screen.data();
                                },
                                [&] { return CheckSettings(state); }});
        storm.run();
        // The storm left the screen through its exit and opened it again.
        EXPECT_GE(opened, 2);
        delete screen.data();
    }
}
