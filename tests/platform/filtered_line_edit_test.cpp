// The text box that takes only what its rule allows, and the one command-button factory.
#include "platform/command_button.h"
#include "platform/filtered_line_edit.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"
#include "test_support/scripted_message_boxes.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FilterText, KeepsWhatTheRuleTakes)
{
    const CharacterRule whole = TypedCharacterRule(TypedCharacters::WholeNumber);
    const CharacterRule decimal = TypedCharacterRule(TypedCharacters::Decimal);
    // A custom rule is any callable from a character to a verdict; this one refuses the double
    // quote and takes everything else.
    const CharacterRule noQuote = [](char32_t c) {
        return c == U'"' ? CharacterVerdict::Refuse : CharacterVerdict::Take;
    };
    struct Case
    {
        const char* what;
        // A pointer so that a null entry can stand for no rule, which the loop turns into an empty
        // CharacterRule that takes every character.
        const CharacterRule* rule;
        QString text;
        QString kept;
        bool refused;
    };
    // Under the whole-number rule, "2a.9b" keeps only "2": after the point nothing is kept, not
    // even the digit 9. Under the decimal rule the character outside the plane is two UTF-16
    // units, yet neither half survives in "45".
    const Case cases[] = {
        {"digits pass", &whole, "1234", "1234", false},
        {"a whole number ends at its point", &whole, "1.86", "1", true},
        {"a whole number drops the rest after its point", &whole, "2a.9b", "2", true},
        {"a decimal keeps its point", &decimal, "1,250.50", "1250.50", true},
        {"a character outside the plane is one refusal", &decimal, QString::fromUtf8("4\U0001F6005"), "45", true},
        {"no rule takes everything", nullptr, QString::fromUtf8("\"x\" \u20AC"), QString::fromUtf8("\"x\" \u20AC"),
         false},
        {"a quote is left out", &noQuote, "\"Ann\" Lee", "Ann Lee", true},
    };
    for (const Case& c : cases) {
        // Reset for each case so that a refusal from an earlier case cannot carry over.
        bool refused = false;
        const QString kept = FilterText(c.text, c.rule ? *c.rule : CharacterRule{}, refused);
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
    }
}

// A box that guards all its text strips what the program sets as well; a typed entry field shows
// the formatted text its owner sets (currency sign, separators, percent) untouched.
TEST(FilteredLineEdit, OnlyAnAllTextBoxStripsTextTheProgramSets)
{
    ScriptedMessageBoxes messages;
    QWidget parent;
    FilteredLineEdit all(messages, FilteredLineEdit::Coverage::AllText, &parent);
    all.setText("1a2");
    // Setting the rule after the text still filters it: "1a2" is already in the box and comes out
    // as "12".
    all.setCharacterRule(TypedCharacterRule(TypedCharacters::Decimal));
    EXPECT_EQ(all.text(), "12");
    all.setText("$3.5%");
    EXPECT_EQ(all.text(), "3.5");

    FilteredLineEdit entered(messages, FilteredLineEdit::Coverage::EnteredText, &parent);
    entered.setCharacterRule(TypedCharacterRule(TypedCharacters::Decimal));
    // The Decimal rule would refuse the spaces, sign and commas here; an EnteredText box leaves
    // text the program sets as it is.
    entered.setText("   $100,000.00");
    EXPECT_EQ(entered.text(), "   $100,000.00");
    // Text entered whole goes through the rule with one beep, after the owner hears of it.
    int changes = 0;
    // The callback empties the box, and the result is "75" alone, so the filtered text is placed
    // after the owner is told.
    entered.setBeforeChange([&](FilteredLineEdit::Change change) {
        EXPECT_EQ(change, FilteredLineEdit::Change::Insert);
        ++changes;
        entered.clear();
    });
    // Two characters are refused here, the comma and the x, but the count checked below is one
    // beep.
    entered.insertText("7,5x");
    EXPECT_EQ(entered.text(), "75");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(messages.beeps, 1);
}

TEST(MakeCommandButton, NamesFontsAndPlacesTheButton)
{
    QWidget parent;
    parent.setFont(SansFont(8.25, true));
    // The rectangle is in twips and the last argument is the point size; the accessible name is
    // the text without its & marker.
    QPushButton* placed = MakeCommandButton(&parent, "printButton", " To &Printer", {2205, 6000, 1455, 325}, 8.25);
    EXPECT_EQ(placed->objectName(), "printButton");
    EXPECT_EQ(placed->text(), " To &Printer");
    EXPECT_EQ(placed->accessibleName(), " To Printer");
    EXPECT_EQ(placed->font(), SansFont(8.25, true));
    EXPECT_EQ(placed->geometry(), TwipsRect(2205, 6000, 1455, 325));
    EXPECT_FALSE(placed->autoDefault());
    EXPECT_FALSE(placed->isDefault());

    // With no rectangle or size given, the font is 9.75-point bold, not the parent's 8.25.
    QPushButton* unplaced = MakeCommandButton(&parent, "exitButton", "E&xit to Menu");
    EXPECT_EQ(unplaced->accessibleName(), "Exit to Menu");
    EXPECT_EQ(unplaced->font().pointSizeF(), 9.75);
    EXPECT_TRUE(unplaced->font().bold());
}

} // namespace
