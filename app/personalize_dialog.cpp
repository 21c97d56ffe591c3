/*
 * Builds the Personalize dialog from the core's compounding and rate-factor tables and ties each
 * control to the shared state. Toggles turn a button id back into a value and write it at once.
 * The currency-symbol and name boxes refuse double quotes on top of their own character tests, and
 * they commit to the state when the focus leaves them. The rate factor is applied on focus loss
 * too, and pending flags record any commit still due. The exit command runs those commits, saves
 * the settings file, reports a failed save, runs the measuring callback and ends the dialog; a
 * close request leads to the same path.
 */
#include "app/personalize_dialog.h"

#include "app/settings_file.h"
#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/command_button.h"
#include "platform/filtered_line_edit.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Layout in twips: frames across the screen, options in two columns.
constexpr int FrameLeft = 60;
constexpr int FrameWidth = 3315;
constexpr int OptionTop = 270; // first option row inside a frame, below its caption
constexpr int OptionPitch = 300;
constexpr int OptionHeight = 270;
constexpr int LeftColumn = 120;
constexpr int RightColumn = 1740;
constexpr int ColumnWidth = 1500;

// The settings file keeps its texts inside double quotes and has no way to write one within them:
// a box takes no double quote, besides what `accepts` refuses.
CharacterRule QuoteFreeRule(bool (*accepts)(char32_t))
{
    // A character is taken only when it is not a double quote and `accepts` also takes it; if
    // either test fails, it is refused.
    return
        [accepts](char32_t c) { return c != U'"' && accepts(c) ? CharacterVerdict::Take : CharacterVerdict::Refuse; };
}

// With 4 rows the frame is 270 + 4 * 300 + 60 = 1530 twips high.
int FrameHeight(int rows)
{
    return OptionTop + rows * OptionPitch + 60;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& caption, int top, int rows)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAccessibleName(caption);
    PlaceTwips(frame, FrameLeft, top, FrameWidth, FrameHeight(rows));
    return frame;
}

// Places N buttons in two columns: the first leftRows go down the left, the rest restart at the
// top of the right. The button id is its index, and its object name is `name` followed by the
// index, e.g. rateFactorOption6.
template <std::size_t N>
void MakeOptions(QGroupBox* frame, QButtonGroup* group, const char* name, std::array<QRadioButton*, N>& options,
                 const std::array<QString, N>& captions, std::size_t leftRows, int width)
{
    for (std::size_t i = 0; i < N; ++i) {
        auto* option = new QRadioButton(captions[i], frame);
        option->setObjectName(QString::fromLatin1(name) + QString::number(i));
        option->setAccessibleName(captions[i]);
        const bool left = i < leftRows;
        const int row = static_cast<int>(left ? i : i - leftRows);
        PlaceTwips(option, left ? LeftColumn : RightColumn, OptionTop + row * OptionPitch, width, OptionHeight);
        group->addButton(option, static_cast<int>(i));
        options[i] = option;
    }
}

QString Text(std::string_view text)
{
    // The size is passed explicitly, so the view needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The options of the two choice frames, from the core's tables: option i (and its button id) is
// the value at list position i.
std::array<QString, 5> CompoundingCaptions()
{
    std::array<QString, 5> captions;
    // Each caption lands at its value's list position, so the button order follows those
    // positions, not the order of the table's rows.
    for (const CompoundPeriodRow& row : CompoundingTable())
        captions[static_cast<std::size_t>(PositionOf(row.value))] = Text(row.caption);
    return captions;
}

std::array<QString, 7> RateFactorCaptions()
{
    std::array<QString, 7> captions;
    for (const RateFactorRow& row : RateFactorTable())
        captions[static_cast<std::size_t>(PositionOf(row.value))] = Text(row.caption);
    return captions;
}

// Marks option `index`, or none when the stored value has no option.
template <std::size_t N>
void MarkOption(const std::array<QRadioButton*, N>& options, int index)
{
    if (index >= 0 && index < static_cast<int>(N))
        options[static_cast<std::size_t>(index)]->setChecked(true);
}

} // namespace

PersonalizeDialog::PersonalizeDialog(SharedState& state, MessageBoxes& messages, QString settingsPath,
                                     std::function<bool()> measureLinesPerPage, QWidget* parent)
    : QDialog(parent),
      m_state(state),
      m_messages(messages),
      m_settingsPath(std::move(settingsPath)),
      m_measureLinesPerPage(std::move(measureLinesPerPage))
{
    setObjectName(QStringLiteral("PersonalizeDialog"));
    ApplyWindowRules(this, QStringLiteral("Personalize"), 3225, 795, 3435, 5775);
    setWindowModality(Qt::ApplicationModal);
    SetBackground(this, Colours::Cyan);
    setFont(SansFont(8.25, true));

    int top = 60;
    // Stacked downward as in the layout constants: frames start at 60, 1410 and 3060 twips, each
    // followed by a gap.
    m_compoundingGroup = MakeGroup(this, "compoundingGroup", QStringLiteral("Change interest compound period"), top, 3);
    auto* compoundingButtons = new QButtonGroup(this);
    MakeOptions<5>(m_compoundingGroup, compoundingButtons, "compoundingOption", m_compoundingOptions,
                   CompoundingCaptions(), 3, ColumnWidth);
    top += FrameHeight(3) + 120;

    m_rateFactorGroup =
        MakeGroup(this, "rateFactorGroup", QStringLiteral("Change interest rate factor - days"), top, 4);
    auto* rateFactorButtons = new QButtonGroup(this);
    MakeOptions<7>(m_rateFactorGroup, rateFactorButtons, "rateFactorOption", m_rateFactorOptions, RateFactorCaptions(),
                   4, ColumnWidth);
    top += FrameHeight(4) + 120;

    m_printerFontGroup = MakeGroup(this, "printerFontGroup", QStringLiteral("Change printer fonts"), top, 2);
    auto* printerFontButtons = new QButtonGroup(this);
    MakeOptions<2>(m_printerFontGroup, printerFontButtons, "printerFontOption", m_printerFontOptions,
                   {QStringLiteral("Standard printer font."), QStringLiteral("Courier New 11 point font.")}, 2,
                   FrameWidth - 2 * LeftColumn);
    top += FrameHeight(2) + 90;

    m_symbolLabel = new QLabel(QStringLiteral(" Change the currency symbol"), this);
    m_symbolLabel->setObjectName(QStringLiteral("symbolLabel"));
    m_symbolLabel->setAccessibleName(m_symbolLabel->text().trimmed());
    PlaceTwips(m_symbolLabel, FrameLeft, top, 2700, 300);
    // Holds one character, which must pass both IsCurrencySymbolCharacter and the no-double-quote
    // test.
    m_symbolField = new FilteredLineEdit(messages, FilteredLineEdit::Coverage::AllText, this);
    m_symbolField->setObjectName(QStringLiteral("symbolField"));
    m_symbolField->setAccessibleName(QStringLiteral("Change the currency symbol"));
    m_symbolField->setMaxLength(1);
    m_symbolField->setCharacterRule(QuoteFreeRule(IsCurrencySymbolCharacter));
    m_symbolField->setAlignment(Qt::AlignCenter);
    SetBackground(m_symbolField, Colours::Yellow);
    // Right edge aligned with the frames: 60 + 3315 - 495 = 2880 twips from the left.
    PlaceTwips(m_symbolField, FrameLeft + FrameWidth - 495, top, 495, 300);
    m_symbolLabel->setBuddy(m_symbolField);
    top += 300 + 90;

    m_nameLabel = new QLabel(QStringLiteral(" Type in your name"), this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setAccessibleName(m_nameLabel->text().trimmed());
    PlaceTwips(m_nameLabel, FrameLeft, top, FrameWidth, 255);
    top += 255;
    m_nameField = new FilteredLineEdit(messages, FilteredLineEdit::Coverage::AllText, this);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setAccessibleName(QStringLiteral("Type in your name"));
    m_nameField->setMaxLength(82);
    m_nameField->setCharacterRule(QuoteFreeRule(IsUserNameCharacter));
    SetBackground(m_nameField, Colours::Yellow);
    PlaceTwips(m_nameField, FrameLeft, top, FrameWidth, 300);
    m_nameLabel->setBuddy(m_nameField);
    top += 300 + 150;

    // No default button: Enter in a box must not leave the screen. Enter on the focused button
    // presses it through the program-wide rule (platform/enter_clicks_button.h).
    m_exitButton = MakeCommandButton(this, "exitButton", QStringLiteral("E&xit to Menu"), {780, top, 1875, 435});

    // CompoundingAt turns the id back into a value. An id with no value, or the unchecking half of
    // a toggle, leaves the store alone.
    connect(compoundingButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (const std::optional<Compounding> value = CompoundingAt(id); checked && value)
            m_state.defaultCompounding = *value;
    });
    // Only the factor is stored here; ApplyRateFactor is held back until the focus leaves an
    // option or the exit command runs.
    connect(rateFactorButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (const std::optional<RateFactor> value = RateFactorAt(id); checked && value) {
            m_state.rateFactor = *value;
            m_rateFactorClicked = true;
        }
    });
    connect(printerFontButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // The printer font is stored as the raw button id, 0 or 1.
        if (checked)
            m_state.PrinterFontChoice = id;
    });
    // Any text change, including one made by setText, marks the box as due for a commit.
    connect(m_symbolField, &QLineEdit::textChanged, this, [this] { m_symbolEdited = true; });
    connect(m_nameField, &QLineEdit::textChanged, this, [this] { m_nameEdited = true; });
    connect(m_exitButton, &QPushButton::clicked, this, &PersonalizeDialog::onExitClicked);

    // The filter watches focus loss on the two boxes and all seven rate-factor options; the other
    // options commit when toggled.
    m_symbolField->installEventFilter(this);
    m_nameField->installEventFilter(this);
    for (QRadioButton* option : m_rateFactorOptions)
        option->installEventFilter(this);

    loadSettings();
}

void PersonalizeDialog::loadSettings()
{
    // The compounding is marked by its stored number and the rate factor by its list position; a
    // value outside the option range marks nothing. Marking and setText emit the same signals as a
    // user change, which write equal values back and set the pending flags.
    MarkOption(m_compoundingOptions, m_state.defaultCompounding.storedNumber());
    MarkOption(m_rateFactorOptions, PositionOf(m_state.rateFactor));
    MarkOption(m_printerFontOptions, m_state.PrinterFontChoice);
    m_symbolField->setText(QString::fromStdString(m_state.CurrencySymbol));
    m_nameField->setText(QString::fromStdString(m_state.UserName));
    // Loading is not a change: nothing is due for the boxes or the rate factor yet.
    m_symbolEdited = false;
    m_nameEdited = false;
    m_rateFactorClicked = false;
}

bool PersonalizeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_symbolField)
            onSymbolFocusLost();
        else if (watched == m_nameField)
            onNameFocusLost();
        else if (std::find(m_rateFactorOptions.begin(), m_rateFactorOptions.end(), watched) !=
                 m_rateFactorOptions.end())
            onRateFactorFocusLost();
    }
    // Events are never consumed here: the commit runs and the focus change carries on as usual.
    return QDialog::eventFilter(watched, event);
}

void PersonalizeDialog::onSymbolFocusLost()
{
    // The box text goes to the store as UTF-8; loading reads it back with fromStdString.
    m_state.CurrencySymbol = m_symbolField->text().toStdString();
    m_symbolEdited = false;
}

void PersonalizeDialog::onNameFocusLost()
{
    m_state.UserName = m_nameField->text().toStdString();
    m_nameEdited = false;
}

void PersonalizeDialog::onRateFactorFocusLost()
{
    // Runs when the focus leaves any rate-factor option, and clears the pending flag.
    ApplyRateFactor(m_state);
    m_rateFactorClicked = false;
}

void PersonalizeDialog::onExitClicked()
{
    // Once saving has begun, later clicks and close requests return here, so the file is written
    // only once.
    if (m_leaving)
        return;
    // Taking the focus runs the leaving of the box or option last used, before the settings are saved.
    m_exitButton->setFocus(Qt::ShortcutFocusReason);
    // A flag still set here means no focus loss delivered its commit, for instance when the window
    // never had the keyboard focus. Running it now puts the latest values in the store before the
    // write.
    if (m_symbolEdited)
        onSymbolFocusLost();
    if (m_nameEdited)
        onNameFocusLost();
    if (m_rateFactorClicked)
        onRateFactorFocusLost();
    saveSettingsAndClose();
}

void PersonalizeDialog::saveSettingsAndClose()
{
    // Set first, so that any close request from here on is accepted rather than starting a second
    // exit.
    m_leaving = true;
    // The settings stay changed for this run either way; a save that failed is told once.
    const SettingsSaveResult saved = WritePersonalSettingsFile(m_settingsPath, m_state);
    if (!saved)
        m_messages.show(SettingsNotSavedMessage(saved), QStringLiteral("Personalize"), MessageButtons::Ok);
    // The callback is optional, and its bool result is ignored.
    if (m_measureLinesPerPage)
        m_measureLinesPerPage();
    // The dialog ends only with Accepted, because reject does nothing.
    done(QDialog::Accepted);
}

// Left empty so that Escape, which QDialog routes to reject, neither closes the dialog nor skips
// the save.
void PersonalizeDialog::reject() {}

void PersonalizeDialog::closeEvent(QCloseEvent* event)
{
    if (m_leaving) {
        event->accept();
        return;
    }
    // Ignored so the window stays until the exit path has saved; that path ends the dialog itself
    // through done().
    event->ignore();
    onExitClicked();
}
