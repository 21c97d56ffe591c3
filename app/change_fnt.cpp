/*
 * Builds the Personalize dialog at fixed twip positions and ties each control to the shared state.
 * A radio-button toggle writes the compounding, rate-factor or printer-font choice to the state at
 * once. The two text boxes and the rate factor are committed only when the focus leaves them, and
 * pending flags track commits still due. An event filter on the boxes, the rate-factor options and
 * the exit button turns focus loss into those commits and Enter into a click. The exit command
 * first runs any commit still due, then writes the settings file, reports a failed save, runs the
 * measuring callback and ends the dialog; a close request from the window takes the same path.
 */
#include "app/change_fnt.h"

#include "app/quote_free_line_edit.h"
#include "app/settings_file.h"
#include "core/rates.h"
#include "core/shared_state.h"
#include "platform/message_boxes.h"
#include "platform/twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Layout in twips: frames across the screen, options in two columns.
constexpr int FrameLeft = 60;
constexpr int FrameWidth = 3315;
constexpr int OptionTop = 270;        // first option row inside a frame, below its caption
constexpr int OptionPitch = 300;
constexpr int OptionHeight = 270;
constexpr int LeftColumn = 120;
constexpr int RightColumn = 1740;
constexpr int ColumnWidth = 1500;

// Height of a frame with `rows` option rows: the caption band, one pitch per row, and a bottom
// margin; 3 rows give 270 + 3 * 300 + 60 = 1230 twips.
int FrameHeight(int rows)
{
    return OptionTop + rows * OptionPitch + 60;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, int top, int rows)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAccessibleName(caption);
    PlaceTwips(frame, FrameLeft, top, FrameWidth, FrameHeight(rows));
    return frame;
}

// Creates N radio buttons in one frame and button group. The first leftRows go down the left
// column, and the rest start again at the top of the right column. With N = 5 and leftRows = 3,
// options 0 to 2 fill rows 0 to 2 on the left, and options 3 and 4 fill rows 0 and 1 on the right.
// Each button's id in the group is its index, which the toggle handlers store as the chosen value.
template <std::size_t N>
void MakeOptions(QGroupBox* frame, QButtonGroup* group, const char* name, std::array<QRadioButton*, N>& options,
                 const std::array<QString, N>& captions, std::size_t leftRows, int width)
{
    for (std::size_t i = 0; i < N; ++i) {
        auto* option = new QRadioButton(captions[i], frame);
        option->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i));
        option->setAccessibleName(captions[i]);
        const bool left = i < leftRows;
        const int row = static_cast<int>(left ? i : i - leftRows);
        PlaceTwips(option, left ? LeftColumn : RightColumn, OptionTop + row * OptionPitch, width, OptionHeight);
        group->addButton(option, static_cast<int>(i));
        options[i] = option;
    }
}

// Marks option `index`, or none when the stored value has no option.
template <std::size_t N>
void MarkOption(const std::array<QRadioButton*, N>& options, int index)
{
    // A stored index outside 0..N-1, such as -1 or N, marks nothing, so the group can open with no
    // option checked.
    if (index >= 0 && index < static_cast<int>(N))
        options[static_cast<std::size_t>(index)]->setChecked(true);
}

} // namespace

ChangeFnt::ChangeFnt(SharedState& state, MessageBoxes& messages, QString settingsPath,
                     std::function<bool()> measureLinesPerPage, QWidget* parent)
    : QDialog(parent),
      m_state(state),
      m_messages(messages),
      m_settingsPath(std::move(settingsPath)),
      m_measureLinesPerPage(std::move(measureLinesPerPage))
{
    setObjectName(QStringLiteral("ChangeFnt"));
    ApplyWindowRules(this, QStringLiteral("Personalize"), 3225, 795, 3435, 5775);
    setWindowModality(Qt::ApplicationModal);
    SetBackground(this, Colours::Cyan);
    setFont(SansFont(8.25, true));

    // Frames are stacked downward and each adds its height plus a gap: the compound frame spans 60
    // to 1290, the rate frame starts at 1410 and the font frame at 3060.
    int top = 60;
    Frame1 = MakeFrame(this, "Frame1", QStringLiteral("Change interest compound period"), top, 3);
    auto* compoundGroup = new QButtonGroup(this);
    MakeOptions<5>(Frame1, compoundGroup, "CPeriod", CPeriod,
                   {QStringLiteral("Monthly"), QStringLiteral("Bi-Monthly"), QStringLiteral("Quarterly"),
                    QStringLiteral("Semi-Annual"), QStringLiteral("Annual")},
                   3, ColumnWidth);
    top += FrameHeight(3) + 120;

    Frame3 = MakeFrame(this, "Frame3", QStringLiteral("Change interest rate factor - days"), top, 4);
    auto* rateGroup = new QButtonGroup(this);
    MakeOptions<7>(Frame3, rateGroup, "IRFactor", IRFactor,
                   {QStringLiteral("365.25"), QStringLiteral("365"), QStringLiteral("364"), QStringLiteral("363"),
                    QStringLiteral("362"), QStringLiteral("361"), QStringLiteral("360")},
                   4, ColumnWidth);
    top += FrameHeight(4) + 120;

    Frame2 = MakeFrame(this, "Frame2", QStringLiteral("Change printer fonts"), top, 2);
    auto* fontGroup = new QButtonGroup(this);
    // Both font options sit in the left column, each at the frame's inner width, 3315 - 2 * 120 =
    // 3075 twips.
    MakeOptions<2>(Frame2, fontGroup, "PtrFt", PtrFt,
                   {QStringLiteral("Standard printer font."), QStringLiteral("Courier New 11 point font.")}, 2,
                   FrameWidth - 2 * LeftColumn);
    top += FrameHeight(2) + 90;

    Label3 = new QLabel(QStringLiteral(" Change the currency symbol"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAccessibleName(Label3->text().trimmed());
    PlaceTwips(Label3, FrameLeft, top, 2700, 300);
    InSy = new QuoteFreeLineEdit(messages, this);
    InSy->setObjectName(QStringLiteral("InSy"));
    InSy->setAccessibleName(QStringLiteral("Change the currency symbol"));
    InSy->setMaxLength(1);
    InSy->setCharacterAcceptance(IsCurrencySymbolCharacter);
    InSy->setAlignment(Qt::AlignCenter);
    SetBackground(InSy, Colours::Yellow);
    // Right edge aligned with the frames: 60 + 3315 - 495 = 2880 twips from the left.
    PlaceTwips(InSy, FrameLeft + FrameWidth - 495, top, 495, 300);
    Label3->setBuddy(InSy);
    top += 300 + 90;

    Label2 = new QLabel(QStringLiteral(" Type in your name"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAccessibleName(Label2->text().trimmed());
    PlaceTwips(Label2, FrameLeft, top, FrameWidth, 255);
    top += 255;
    InMyName = new QuoteFreeLineEdit(messages, this);
    InMyName->setObjectName(QStringLiteral("InMyName"));
    InMyName->setAccessibleName(QStringLiteral("Type in your name"));
    InMyName->setMaxLength(82);
    InMyName->setCharacterAcceptance(IsWindows1252Character);
    SetBackground(InMyName, Colours::Yellow);
    PlaceTwips(InMyName, FrameLeft, top, FrameWidth, 300);
    Label2->setBuddy(InMyName);
    top += 300 + 150;

    ExitFonts = new QPushButton(QStringLiteral("E&xit to Menu"), this);
    ExitFonts->setObjectName(QStringLiteral("ExitFonts"));
    ExitFonts->setAccessibleName(QStringLiteral("Exit to Menu"));
    ExitFonts->setFont(SansFont(9.75, true));
    // No default button: Enter in a box must not leave the screen.
    ExitFonts->setAutoDefault(false);
    ExitFonts->setDefault(false);
    PlaceTwips(ExitFonts, 780, top, 1875, 435);

    // idToggled fires for the option being unchecked as well as for the one being checked; only
    // the checked one writes, so the store ends up with the new index.
    connect(compoundGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_state.DefaultCompoundIndex = id;
    });
    connect(rateGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            m_state.RateFactorIndex = id;
            // The click only records the factor and marks it as due; ApplyRateFactor waits for the
            // focus to leave an option or for the exit command.
            m_rateFactorClicked = true;
        }
    });
    connect(fontGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_state.PrinterFontChoice = id;
    });
    // Any text change, including one made by setText, marks the box as due for a commit.
    connect(InSy, &QLineEdit::textChanged, this, [this] { m_symbolEdited = true; });
    connect(InMyName, &QLineEdit::textChanged, this, [this] { m_nameEdited = true; });
    connect(ExitFonts, &QPushButton::clicked, this, &ChangeFnt::ExitFonts_Click);

    // The filter watches focus loss on the two boxes and on every rate-factor option, and key
    // presses on the exit button. The compound and font options need no filter because their
    // toggles already write the store.
    InSy->installEventFilter(this);
    InMyName->installEventFilter(this);
    ExitFonts->installEventFilter(this);
    for (QRadioButton* option : IRFactor)
        option->installEventFilter(this);

    Form_Load();
}

void ChangeFnt::Form_Load()
{
    // Checking an option and setting the box texts emit idToggled and textChanged. These write the
    // same values back and set the pending flags, which is why the flags are cleared at the end.
    MarkOption(CPeriod, m_state.DefaultCompoundIndex);
    MarkOption(IRFactor, m_state.RateFactorIndex);
    MarkOption(PtrFt, m_state.PrinterFontChoice);
    InSy->setText(QString::fromStdString(m_state.CurrencySymbol));
    InMyName->setText(QString::fromStdString(m_state.UserName));
    // Loading is not a change: nothing is due for the boxes or the rate factor yet.
    m_symbolEdited = false;
    m_nameEdited = false;
    m_rateFactorClicked = false;
}

bool ChangeFnt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == InSy)
            InSy_LostFocus();
        else if (watched == InMyName)
            InMyName_LostFocus();
        else if (std::find(IRFactor.begin(), IRFactor.end(), watched) != IRFactor.end())
            IRFactor_LostFocus();
    } else if (event->type() == QEvent::KeyPress && watched == ExitFonts) {
        // Enter on the focused command presses it, as Space does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consumed here once the button has been clicked, so the key goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ExitFonts->click();
            return true;
        }
    }
    // Every other event, and a focus loss after its commit, goes on to the dialog's usual
    // handling.
    return QDialog::eventFilter(watched, event);
}

void ChangeFnt::InSy_LostFocus()
{
    // The box text goes to the store as UTF-8 and the pending flag is dropped; the exit command
    // runs this same commit when no focus loss was seen.
    m_state.CurrencySymbol = InSy->text().toStdString();
    m_symbolEdited = false;
}

void ChangeFnt::InMyName_LostFocus()
{
    m_state.UserName = InMyName->text().toStdString();
    m_nameEdited = false;
}

void ChangeFnt::IRFactor_LostFocus()
{
    // Runs when the focus leaves any of the seven rate-factor options, not on each click.
    ApplyRateFactor(m_state);
    m_rateFactorClicked = false;
}

void ChangeFnt::ExitFonts_Click()
{
    // Once saving has begun, a second click or a close request returns here at once, so the file
    // is written only once.
    if (m_leaving)
        return;
    // Taking the focus runs the leaving of the box or option last used, before the settings are saved.
    ExitFonts->setFocus(Qt::ShortcutFocusReason);
    // A flag still set here means its commit did not come through a focus change, for instance
    // because the window never had the keyboard focus. Running it now puts the latest text and
    // factor in the store before the write.
    if (m_symbolEdited)
        InSy_LostFocus();
    if (m_nameEdited)
        InMyName_LostFocus();
    if (m_rateFactorClicked)
        IRFactor_LostFocus();
    SavePersonalSettings();
}

void ChangeFnt::SavePersonalSettings()
{
    // Set before the write and the message, so that any close request from then on is accepted
    // instead of starting another exit.
    m_leaving = true;
    // The settings stay changed for this run either way; a save that failed is told once.
    const SettingsSaveResult saved = WritePersonalSettingsFile(m_settingsPath, m_state);
    if (!saved)
        m_messages.show(SettingsNotSavedMessage(saved), QStringLiteral("Personalize"), MessageButtons::Ok);
    // The callback is optional, and its bool result is not used here.
    if (m_measureLinesPerPage)
        m_measureLinesPerPage();
    // Accepted is the only result this dialog ends with, since reject does nothing.
    done(QDialog::Accepted);
}

// Left empty so that Escape, which QDialog routes here, neither closes the dialog nor skips the
// save.
void ChangeFnt::reject()
{
}

void ChangeFnt::closeEvent(QCloseEvent* event)
{
    if (m_leaving) {
        event->accept();
        return;
    }
    // Ignored so the window stays until the exit path has saved; that path ends the dialog itself
    // through done().
    event->ignore();
    ExitFonts_Click();
}
