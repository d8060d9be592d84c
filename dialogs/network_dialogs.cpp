/*
 * Builds the four windows through which two players set up a network match, two for hosting and
 * two for joining, and words what happens while the match is being set up. The dialogs do no
 * networking themselves: a click on the main button locks the choices and emits a signal with the
 * values chosen, and the outcome comes back through the Show... methods, which write the status
 * line and unlock the choices when another try is possible. The two Internet dialogs also keep a
 * list of steps, which ShowSteps must fill before single steps can be marked as started or done.
 * Free helper functions lay out the shared parts and turn enum values into translated text, so
 * that dialogs reporting the same event use the same words.
 */
#include "dialogs/network_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <algorithm>

#include "art/fixed_colours.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/frame_box.h"
#include "window/network_status.h"

namespace zoruka {
namespace {

const QColor Background(192, 192, 192);
// Positions are fixed numbers, not layouts, so a control that moves or grows must still fit in
// these sizes: the host dialog's buttons end at 422 + 33 = 455 of 466.
constexpr QSize HostClientSize(440, 466);
constexpr QSize JoinClientSize(400, 300);
constexpr double CodePointSize = 30;
// Captions of choices fixed while the port opens or the join is under way, readable on the
// grey.
const QColor DisabledText(88, 88, 88);
// A failure stands out from the other lines of the status.
const QColor ProblemText(160, 0, 0);

// Looks the text up in the one context that the QT_TRANSLATE_NOOP marks passed to it also name. If
// the two contexts differed, the lookup would find nothing and the Japanese source text would be
// shown.
QString Translated(const char* text) {
    return QCoreApplication::translate("zoruka::NetworkDialogs", text);
}

// The two devices a person may play a network match with, left to right.
struct DeviceButton {
    // The object name given to the radio button, not a text for the player.
    const char* Name;
    // Only marked for translation here. The table is filled before main runs, when no translator
    // is installed yet, so AddDeviceChoice translates it as it builds the button.
    const char* Caption;
    // Doubles as the button's id in its group, which is how the choice is read back.
    std::int32_t Device;
};
const std::array<DeviceButton, 2> DeviceButtons{{
    {"SelKeybd", QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "キーボードで遊ぶ"), DeviceKeybd},
    {"SelMouse", QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "マウスで遊ぶ"), DeviceMouse},
}};

// Adds the framed pair of radio buttons and returns their group. The device code is the button's
// id, so checkedId() on the result gives the device with no further lookup. The group belongs to
// the dialog, the buttons to the frame.
QButtonGroup* AddDeviceChoice(QWidget* parent, std::int32_t device, int top) {
    auto* frame = new FrameBox(
        Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "あなたの操作")), parent);
    frame->setObjectName(QStringLiteral("FrameDevice"));
    // The width is read from the parent now and not followed later, so the dialog must have its
    // final size before this call. A 440 wide dialog gets a frame of 408.
    frame->setGeometry(16, top, parent->width() - 32, 52);
    auto* group = new QButtonGroup(parent);
    for (std::size_t i = 0; i < DeviceButtons.size(); ++i) {
        auto* radio = new QRadioButton(Translated(DeviceButtons[i].Caption), frame);
        radio->setObjectName(QLatin1String(DeviceButtons[i].Name));
        // Buttons start at 16 and 184, each 160 wide, which leaves 8 between them. A third entry
        // in the table would start at 352 and end at 512, past the frame's edge.
        radio->setGeometry(16 + 168 * static_cast<int>(i), 20, 160, 25);
        group->addButton(radio, DeviceButtons[i].Device);
        // NetworkDevice turns the stored setting into one of the table's two devices, so a button
        // is checked even when the setting names some other device, and checkedId() has a device
        // to return.
        radio->setChecked(DeviceButtons[i].Device == NetworkDevice(device));
    }
    return group;
}

// Adds the labelled port field used by both address-based dialogs. The result is owned by the
// parent.
QSpinBox* AddPortBox(QWidget* parent, std::int32_t port, int top) {
    auto* label =
        AddLabel(parent, Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "ポート")),
                 {16, top, 96, 25}, Qt::AlignLeft);
    auto* box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("TxtPort"));
    box->setGeometry(120, top, 96, 25);
    // The range has to come before the value: a new spin box allows 0 to 99, so a port of 5000 set
    // first would be cut to 99. A port outside LowestPort to HighestPort is moved to the nearer
    // limit.
    box->setRange(LowestPort, HighestPort);
    // A port is a name, not an amount: no thousands separator.
    box->setGroupSeparatorShown(false);
    box->setValue(port);
    // The buddy link ties the label to the box for the keyboard; the accessible name tells a
    // screen reader the same thing.
    label->setBuddy(box);
    box->setAccessibleName(label->text());
    // The box's own text field takes the focus, and says what it is too.
    for (QWidget* inside : box->findChildren<QWidget*>()) {
        inside->setAccessibleName(label->text());
    }
    return box;
}

// Adds an empty, wrapping line for messages. Its text and colour are meant to be set through
// ShowStatus, which keeps both in step.
QLabel* AddStatus(QWidget* parent, const QRect& place) {
    auto* status = new QLabel(parent);
    status->setObjectName(QStringLiteral("TxtStatus"));
    status->setGeometry(place);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return status;
}

// Writes a message and picks its colour anew each time, so an ordinary line after a failure loses
// the red. The ordinary colour is taken from the parent, which the label must therefore have; the
// label's own palette may still hold the problem colour.
void ShowStatus(QLabel& status, const QString& text, bool problem) {
    QPalette palette = status.palette();
    palette.setColor(
        QPalette::WindowText,
        problem ? ProblemText : status.parentWidget()->palette().color(QPalette::WindowText));
    status.setPalette(palette);
    status.setText(text);
    // A screen reader reads the accessible name, so it has to change together with the visible
    // text.
    status.setAccessibleName(text);
}

// The rules of the match as one line: the level, then each rule that is on.
QString RulesText(const GameSettings& settings) {
    QStringList rules;
    // Pairs each rule's field with its caption, so that one loop can test them. The order here is
    // the order in the text.
    const struct {
        std::int32_t GameSettings::*Flag;
        const char* Caption;
    } flags[] = {
        {&GameSettings::Joker, QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "ジョーカも使う")},
        {&GameSettings::Joint, QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "ＡとＫは連続する")},
        {&GameSettings::Whole, QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "場札も全て出す")},
        {&GameSettings::Candy,
         QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "マウスのお手つきを許す")},
        {&GameSettings::Count,
         QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "手札の残り枚数を表示する")},
    };
    for (const auto& flag : flags) {
        // Whatever differs from FlagOff counts as on, not just one particular value.
        if (settings.*flag.Flag != FlagOff) {
            rules << Translated(flag.Caption);
        }
    }
    const QString level = Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "レベル：%1"))
                              .arg(LevelName(settings.Skill));
    // With no rule on, the level stands alone, without a trailing space. With Joker and Whole on,
    // the line is the level, a wide space, then the two captions joined by "、". Both parts go into
    // one arg call, so a percent sign in the first could not be taken for a placeholder.
    return rules.isEmpty() ? level
                           : Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "%1　%2"))
                                 .arg(level, rules.join(Translated(QT_TRANSLATE_NOOP(
                                                 "zoruka::NetworkDialogs", "、"))));
}

// Set on the dialog, the palette is inherited by its child widgets, so the choices that
// SetChoicesEnabled greys out remain legible without a palette of their own.
void ReadableWhenDisabled(QWidget& dialog) {
    dialog.setPalette(WithReadableGreyedText(dialog.palette(), DisabledText));
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                       const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

// "2.1": only the two numbers of the version reach the text.
QString VersionText(ProgramVersion version) {
    // The braces make the compiler reject a version field whose type int could not hold in full,
    // where a cast would cut it silently.
    return QStringLiteral("%1.%2").arg(int{version.Major}).arg(int{version.Minor});
}

// Why a join did not succeed, as both join dialogs tell it.
QString JoinProblemText(JoinProblem problem, ProgramVersion host, ProgramVersion own) {
    // These texts sit in the JoinDialog context, so Translated, which looks in NetworkDialogs,
    // would not find them.
    const auto joinText = [](const char* text) {
        return QCoreApplication::translate("zoruka::JoinDialog", text);
    };
    switch (problem) {
        case JoinProblem::BadAddress:
            return joinText(QT_TRANSLATE_NOOP("zoruka::JoinDialog", "アドレスが正しくありません"));
        case JoinProblem::CouldNotConnect:
            return joinText(QT_TRANSLATE_NOOP("zoruka::JoinDialog", "接続できませんでした"));
        case JoinProblem::WrongCode:
            return joinText(QT_TRANSLATE_NOOP("zoruka::JoinDialog", "番号がちがいます"));
        case JoinProblem::Busy:
            return joinText(QT_TRANSLATE_NOOP("zoruka::JoinDialog", "対戦中です"));
        case JoinProblem::VersionsDiffer:
            return joinText(QT_TRANSLATE_NOOP("zoruka::JoinDialog",
                                              "バージョンが違います（ホスト %1、こちら %2）"))
                .arg(VersionText(host), VersionText(own));
        case JoinProblem::Lost:
            return joinText(QT_TRANSLATE_NOOP("zoruka::JoinDialog", "相手との接続が切れました"));
    }
    // Reached only by a value outside the enum's names. There is no default case, so a compiler
    // that checks switches can point out a problem that was added without a text.
    return {};
}

}  // namespace

// Narrows a device setting to the two that a network match offers: the keyboard stays the
// keyboard, and every other value becomes the mouse.
std::int32_t NetworkDevice(std::int32_t device) {
    return device == DeviceKeybd ? DeviceKeybd : DeviceMouse;
}

// Lays out the dialog from top to bottom and connects its two buttons. The settings are only read
// to fill the controls; the player's choices leave through ListenAsked and are not written back
// here.
HostDialog::HostDialog(const GameSettings& settings, const NetworkSettings& network,
                       const QStringList& addresses, QWidget* parent)
    : FixedDialog(QStringLiteral("HostGame"), tr("ネット対戦をひらく"), HostClientSize, Background,
                  parent) {
    ReadableWhenDisabled(*this);
    port_ = AddPortBox(this, network.Port, 16);

    AddLabel(this, tr("このパソコンのアドレス（相手に伝えてください）"), {16, 52, 408, 21},
             Qt::AlignLeft);
    // A read-only text field rather than a label, so that several addresses, one to a line, can be
    // scrolled, selected and copied.
    auto* list = new QPlainTextEdit(this);
    list->setObjectName(QStringLiteral("TxtAddresses"));
    list->setGeometry(16, 76, 408, 64);
    list->setReadOnly(true);
    list->setPlainText(addresses.isEmpty() ? tr("ネットワークにつながっていません")
                                           : addresses.join(QLatin1Char('\n')));
    list->setAccessibleName(tr("このパソコンのアドレス"));

    AddLabel(this, tr("参加番号"), {16, 148, 96, 21}, Qt::AlignLeft);
    // Dashes hold the place of the number until ShowWaiting supplies one.
    code_ = new QLabel(QStringLiteral("––– –––"), this);
    code_->setObjectName(QStringLiteral("TxtCode"));
    code_->setGeometry(16, 170, 408, 52);
    code_->setAlignment(Qt::AlignCenter);
    code_->setFont(DialogFont(CodePointSize, true));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code_->setAccessibleName(tr("参加番号"));

    // The network match uses the device stored for the first player as its starting choice.
    device_ = AddDeviceChoice(this, settings.Device[0], 230);

    auto* rules = AddLabel(this, RulesText(settings), {16, 290, 408, 56}, Qt::AlignLeft);
    rules->setObjectName(QStringLiteral("TxtRules"));
    rules->setWordWrap(true);

    evenDelay_ = new QCheckBox(tr("遅れをそろえる（自分の操作も往復の時間だけ遅らせる）"), this);
    evenDelay_->setObjectName(QStringLiteral("ChkEvenDelay"));
    evenDelay_->setGeometry(16, 350, 408, 25);

    status_ = AddStatus(this, {16, 378, 408, 36});

    listen_ = AddButton(this, "CmdListen", tr("受付を始める"), {176, 422, 129, 33});
    listen_->setDefault(true);
    connect(listen_, &QPushButton::clicked, this, [this] {
        // Locks before emitting. A slot connected directly runs inside the emit and may report a
        // failure at once through ShowPortUnusable; locking afterwards would undo its unlocking
        // and leave the dialog stuck.
        SetChoicesEnabled(false);
        emit ListenAsked(port_->value(), device_->checkedId(), evenDelay_->isChecked());
    });
    auto* cancel = AddButton(this, "CmdCancel", tr("やめる"), {312, 422, 112, 33});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Locks or frees what ListenAsked was built from, and the button that sends it. The cancel button
// is left out, so the player can leave while the dialog waits.
void HostDialog::SetChoicesEnabled(bool enabled) {
    port_->setEnabled(enabled);
    evenDelay_->setEnabled(enabled);
    listen_->setEnabled(enabled);
    for (QAbstractButton* button : device_->buttons()) {
        button->setEnabled(enabled);
    }
}

// Shows the number the other player must type. The dialog is locked here as well, so the state is
// right even if the call did not follow a click.
void HostDialog::ShowWaiting(int code) {
    // Pads with zeros to six digits and splits them in the middle: 4217 becomes "004217" and is
    // shown as "004 217". The code must lie between 0 and 999999, since JoinDialog takes exactly
    // six digits.
    const QString digits = QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'));
    code_->setText(digits.left(3) + QLatin1Char(' ') + digits.mid(3));
    // A screen reader gets the digits as SpokenDigits words them, in place of the grouped figures
    // on screen.
    code_->setAccessibleName(tr("参加番号 %1").arg(SpokenDigits(static_cast<std::uint32_t>(code))));
    SetChoicesEnabled(false);
    ShowStatus(*status_, tr("参加を待っています…"), false);
}

// Unlocks the choices, so that another port can be tried from the same dialog.
void HostDialog::ShowPortUnusable(const QString& reason) {
    SetChoicesEnabled(true);
    ShowStatus(*status_, tr("ポートが使えません: %1").arg(reason), true);
}

// Ends the waiting state: the number on screen gives way to the dashes again and the choices open,
// so that a new round can be started.
void HostDialog::ShowTooManyWrongCodes() {
    SetChoicesEnabled(true);
    code_->setText(QStringLiteral("––– –––"));
    ShowStatus(*status_, tr("まちがった番号が3回続いたので、受付をやめました"), true);
}

// Builds the form for joining by address and number. The address and port start from the stored
// network settings; the number starts empty, as it belongs to one round of hosting.
JoinDialog::JoinDialog(const GameSettings& settings, const NetworkSettings& network,
                       QWidget* parent)
    : FixedDialog(QStringLiteral("JoinGame"), tr("ネット対戦にくわわる"), JoinClientSize,
                  Background, parent) {
    ReadableWhenDisabled(*this);
    auto* addressLabel = AddLabel(this, tr("アドレス"), {16, 16, 96, 25}, Qt::AlignLeft);
    address_ = new QLineEdit(QString::fromStdString(network.Address), this);
    address_->setObjectName(QStringLiteral("TxtAddress"));
    address_->setGeometry(120, 16, 264, 25);
    // Also shortens a stored address that is already longer than the limit, since setting the
    // maximum cuts the text present.
    address_->setMaxLength(LongestAddress);
    addressLabel->setBuddy(address_);
    address_->setAccessibleName(addressLabel->text());

    port_ = AddPortBox(this, network.Port, 52);

    auto* codeLabel = AddLabel(this, tr("参加番号"), {16, 88, 96, 25}, Qt::AlignLeft);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("TxtCode"));
    code_->setGeometry(120, 88, 96, 25);
    // Keeps everything but digits out, and more than six of them. Fewer than six must be allowed
    // while typing, so AskToJoin checks the full length.
    code_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code_));
    codeLabel->setBuddy(code_);
    code_->setAccessibleName(codeLabel->text());

    device_ = AddDeviceChoice(this, settings.Device[0], 124);
    status_ = AddStatus(this, {16, 188, 368, 48});

    join_ = AddButton(this, "CmdJoin", tr("参加する"), {160, 252, 105, 33});
    join_->setDefault(true);
    connect(join_, &QPushButton::clicked, this, &JoinDialog::AskToJoin);
    auto* cancel = AddButton(this, "CmdCancel", tr("キャンセル"), {272, 252, 112, 33});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first empty box takes the typing.
    (address_->text().isEmpty() ? address_ : code_)->setFocus();
}

// Runs on a click of the join button. It checks only the number; the address is trimmed of outer
// spaces and passed on.
void JoinDialog::AskToJoin() {
    // The validator has let nothing but digits in, so the length is all that is left to check and
    // toInt below cannot fail. Leading zeros count towards the six: "004217" is accepted and sent
    // as 4217.
    if (code_->text().size() != 6) {
        ShowStatus(*status_, tr("6けたの参加番号を入れてください"), true);
        code_->setFocus();
        return;
    }
    // Locked before the emit, so that an answer arriving during it can unlock the dialog and have
    // the last word.
    SetChoicesEnabled(false);
    emit JoinAsked(address_->text().trimmed(), port_->value(), code_->text().toInt(),
                   device_->checkedId());
}

void JoinDialog::SetChoicesEnabled(bool enabled) {
    address_->setEnabled(enabled);
    port_->setEnabled(enabled);
    code_->setEnabled(enabled);
    join_->setEnabled(enabled);
    for (QAbstractButton* button : device_->buttons()) {
        button->setEnabled(enabled);
    }
}

// Safe to call whether or not AskToJoin has already locked the choices; locking twice changes
// nothing.
void JoinDialog::ShowConnecting() {
    SetChoicesEnabled(false);
    ShowStatus(*status_, tr("接続しています…"), false);
}

// Ends a join attempt: unlocks the form, puts the cursor where the mistake can be corrected, and
// tells the reason.
void JoinDialog::ShowProblem(JoinProblem problem, ProgramVersion host, ProgramVersion own) {
    // Has to come before the focus is moved, because a disabled field does not take the focus.
    SetChoicesEnabled(true);
    switch (problem) {
        case JoinProblem::BadAddress:
            address_->setFocus();
            break;
        case JoinProblem::WrongCode:
            // With the old number selected, the first digit typed replaces it; otherwise the full
            // field would refuse more digits.
            code_->selectAll();
            code_->setFocus();
            break;
        case JoinProblem::CouldNotConnect:
        case JoinProblem::Busy:
        case JoinProblem::VersionsDiffer:
        case JoinProblem::Lost:
            break;
    }
    ShowStatus(*status_, JoinProblemText(problem, host, own), true);
}

namespace {

// As above, the fixed positions in the two constructors have to fit in these sizes.
constexpr QSize InternetHostClientSize(480, 560);
constexpr QSize InvitationJoinClientSize(480, 400);
// The longest text the invitation box takes: an invitation is far shorter, and whatever else
// is pasted is only read this far.
constexpr int LongestPaste = 2000;

// Gives the line that StepList shows for a step. The wording carries no mark or state, since Paint
// adds those around it. A value outside the enum gives an empty caption.
QString HostingStepCaption(HostingStep step) {
    switch (step) {
        case HostingStep::Listening:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "このパソコンでポートを開く"));
        case HostingStep::AskingRouter:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "ルーターにポートを開けてもらう"));
        case HostingStep::CheckingAddress:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "外から届くアドレスか確かめる"));
        case HostingStep::WritingInvitation:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "この対戦の鍵を作り、招待状を書く"));
        case HostingStep::Waiting:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "相手の参加を待つ"));
    }
    return {};
}

// The counterpart of HostingStepCaption for the joining side.
QString JoiningStepCaption(JoiningStep step) {
    switch (step) {
        case JoiningStep::ReadingInvitation:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "招待状を読む"));
        case JoiningStep::Connecting:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "ホストにつなぐ"));
        case JoiningStep::Sealing:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "おたがいが同じ鍵を持つか確かめる"));
        case JoiningStep::Greeting:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "参加を申し込む"));
    }
    return {};
}

// Hosting and joining can both fail for this reason, and both take the sentence from here; detail
// fills the brackets.
QString NoModuleText(const QString& detail) {
    return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs",
                                        "インターネット対戦に使う部品を読み込めませんでした（%1）。"
                                        "ゾルカを入れ直してください。"))
        .arg(detail);
}

// Turns a failure into a sentence that, where the player can do something, says what to do. The
// detail appears for PortUnusable, Refused and NoInternetModule; the other reasons drop it.
QString HostingFailureText(HostingFailure why, const QString& detail) {
    switch (why) {
        case HostingFailure::PortUnusable:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs",
                                                "このパソコンのポートが使えません: %1"))
                .arg(detail);
        case HostingFailure::NoRouter:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs",
                "ルーターが答えませんでした。ルーターの設定で UPnP か NAT-PMP を有効にしてから、"
                "もう一度試してください。"));
        case HostingFailure::Refused:
            return Translated(QT_TRANSLATE_NOOP(
                                  "zoruka::NetworkDialogs",
                                  "ルーターがポートを開けるのを断りました（%1）。ルーターの設定で"
                                  " UPnP か NAT-PMP を許してから、もう一度試してください。"))
                .arg(detail);
        case HostingFailure::NotPublic:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs",
                "ルーターの外側のアドレスが公開されていません（プロバイダーのキャリアグレード"
                "NAT）。インターネットからこのパソコンには届きません。相手にホストになってもらうか"
                "、"
                "プロバイダーに公開のアドレスを頼んでください。"));
        case HostingFailure::NoPublicAddress:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs",
                "このパソコンにはインターネットから届くアドレスがありません。「ルーターにポートを"
                "開けてもらう」を選んでください。"));
        case HostingFailure::NoSecret:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs",
                                                "このパソコンが対戦の鍵を作れませんでした。"));
        case HostingFailure::NoInternetModule:
            return NoModuleText(detail);
        case HostingFailure::PortLost:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkDialogs",
                                  "ルーターがポートを閉じました。もう一度受付を始めてください。"));
    }
    return {};
}

// Works like HostingFailureText for the joining side. Here detail is used for OtherVersion, where
// it stands for the invitation's version, and for NoInternetModule.
QString JoiningFailureText(JoiningFailure why, const QString& detail) {
    switch (why) {
        case JoiningFailure::NotAnInvitation:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs",
                "これは招待状ではありません。ホストから届いた「ZRK」で始まる一行を貼り付けて"
                "ください。"));
        case JoiningFailure::Damaged:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs",
                "招待状がこわれています（途中で切れたか、変わっています）。届いた一行をそのまま"
                "貼り付けてください。"));
        case JoiningFailure::OtherVersion:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs",
                                                "別のバージョンのゾルカの招待状です（招待状の版 "
                                                "%1）。同じバージョンどうしで遊んでください。"))
                .arg(detail);
        case JoiningFailure::NoAddress:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs",
                                                "招待状にホストのアドレスがありません。"));
        case JoiningFailure::HostNotAnswering:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkDialogs",
                                  "ホストが答えません。ホストがまだ受付中か確かめてください。"));
        case JoiningFailure::WrongKey:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs",
                "鍵が合いません。この招待状は今の受付のものではありません。新しい招待状をもらって"
                "ください。"));
        case JoiningFailure::Tampered:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs", "途中で通信が書き換えられたので、接続をやめました。"));
        case JoiningFailure::NoInternetModule:
            return NoModuleText(detail);
        case JoiningFailure::NotSealed:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkDialogs",
                "答えた相手は暗号化した対戦ができません。ゾルカのホストではないかもしれません。"));
    }
    return {};
}

// Finds the line that belongs to a step. A step missing from the list gives steps.size(), one past
// the last line, which StepList::Paint ignores. If a step were listed twice, the first would be
// found.
template <typename Step>
std::size_t IndexOf(const std::vector<Step>& steps, Step step) {
    return static_cast<std::size_t>(std::find(steps.begin(), steps.end(), step) - steps.begin());
}

}  // namespace

// Starts without lines; they are created by Show, once the steps of the attempt are known.
StepList::StepList(const QRect& place, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ListSteps"));
    setGeometry(place);
}

// Replaces the whole list with new lines, all still to come. A second attempt may have other steps
// than the first, so the labels are rebuilt rather than reused.
void StepList::Show(const std::vector<QString>& captions) {
    // Deleting a label also takes it out of this widget's children. The vector is cleared straight
    // after, so no pointer to a deleted label stays behind.
    qDeleteAll(lines_);
    lines_.clear();
    captions_ = captions;
    // Sized before the loop, because Paint writes progress_[index] and reads captions_[index] but
    // checks the index against lines_ alone. The three vectors must keep the same length.
    progress_.assign(captions.size(), Progress::ToCome);
    // Shares the height evenly: five steps in the host dialog's 120 get 24 each. The test for an
    // empty list avoids a division by zero.
    const int lineHeight = captions.empty() ? 0 : height() / static_cast<int>(captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* line = new QLabel(this);
        line->setObjectName(QStringLiteral("TxtStep%1").arg(i));
        line->setGeometry(0, lineHeight * static_cast<int>(i), width(), lineHeight);
        // A child added to a window that is already on screen stays hidden until it is shown
        // explicitly.
        line->show();
        lines_.push_back(line);
        Paint(i, Progress::ToCome);
    }
}

// Puts one line into the given state; every change to a line's text goes through here. The state
// is also recorded, so that FailRunning can find the running step later.
void StepList::Paint(std::size_t index, Progress progress, const QString& detail) {
    // Catches the past-the-end index that IndexOf returns for a step that is not listed, so that
    // such a report changes nothing.
    if (index >= lines_.size()) {
        return;
    }
    progress_[index] = progress;
    QString text;
    switch (progress) {
        case Progress::ToCome:
            text = Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "・%1"));
            break;
        case Progress::Running:
            text = Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "▶ %1…"));
            break;
        case Progress::Done:
            // The form with brackets is chosen only when there is a detail to fill them, so an
            // empty pair is never shown.
            text = detail.isEmpty()
                       ? Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "✓ %1"))
                       : Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "✓ %1（%2）"));
            break;
        case Progress::Failed:
            text =
                Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "✗ %1：できませんでした"));
            break;
    }
    // Fills %1, the lowest placeholder. In the form with a detail, %2 is still open and the next
    // arg fills it: caption "A" and detail "B" give "✓ A（B）".
    text = text.arg(captions_[index]);
    // The condition must match the choice of template above; an arg on a text without a
    // placeholder would have nowhere to go and Qt would warn.
    if (progress == Progress::Done && !detail.isEmpty()) {
        text = text.arg(detail);
    }
    QLabel& line = *lines_[index];
    ShowStatus(line, text, progress == Progress::Failed);
    QFont font = line.font();
    // Set on each repaint, so the line loses its bold type as soon as its step is done or has
    // failed.
    font.setBold(progress == Progress::Running);
    line.setFont(font);
}

void StepList::Started(std::size_t index) {
    Paint(index, Progress::Running);
}

void StepList::Done(std::size_t index, const QString& detail) {
    Paint(index, Progress::Done, detail);
}

// Marks whatever is running as failed and leaves finished and coming steps alone. With nothing
// running it does nothing, so the dialogs can call it without asking how far the attempt got.
void StepList::FailRunning() {
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        if (progress_[i] == Progress::Running) {
            Paint(i, Progress::Failed);
        }
    }
}

// Builds the hosting dialog with its step list and the field for the invitation. The router choice
// starts from the settings, and the value at the time of the click is what HostAsked carries.
InternetHostDialog::InternetHostDialog(const GameSettings& settings, QWidget* parent)
    : FixedDialog(QStringLiteral("HostInternetGame"), tr("インターネット対戦をひらく"),
                  InternetHostClientSize, Background, parent) {
    ReadableWhenDisabled(*this);
    // The client width less a margin of 16 on both sides: 480 - 32 = 448.
    const int wide = width() - 32;
    useRouter_ = new QCheckBox(tr("ルーターにポートを開けてもらう（UPnP、NAT-PMP）"), this);
    useRouter_->setObjectName(QStringLiteral("ChkUseRouter"));
    useRouter_->setGeometry(16, 16, wide, 25);
    useRouter_->setChecked(UseRouterOn(settings));

    device_ = AddDeviceChoice(this, settings.Device[0], 48);

    auto* rules = AddLabel(this, RulesText(settings), {16, 106, wide, 40}, Qt::AlignLeft);
    rules->setObjectName(QStringLiteral("TxtRules"));
    rules->setWordWrap(true);

    evenDelay_ = new QCheckBox(tr("遅れをそろえる（自分の操作も往復の時間だけ遅らせる）"), this);
    evenDelay_->setObjectName(QStringLiteral("ChkEvenDelay"));
    evenDelay_->setGeometry(16, 150, wide, 25);

    stepList_ = new StepList({16, 184, wide, 120}, this);

    auto* invitationLabel = AddLabel(this, tr("招待状"), {16, 310, wide, 21}, Qt::AlignLeft);
    invitation_ = new QLineEdit(this);
    invitation_->setObjectName(QStringLiteral("TxtInvitation"));
    // Leaves room for the copy button: the field ends at 16 + 344 = 360 and the button starts at
    // 480 - 112 = 368.
    invitation_->setGeometry(16, 334, wide - 104, 25);
    invitation_->setReadOnly(true);
    invitationLabel->setBuddy(invitation_);
    invitation_->setAccessibleName(invitationLabel->text());
    copy_ = AddButton(this, "CmdCopy", tr("コピー"), {width() - 112, 332, 96, 29});
    // There is nothing to copy yet. ShowInvitation enables the button, and the start of a new
    // round or a failure disables it again.
    copy_->setEnabled(false);
    connect(copy_, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(invitation_->text());
        ShowStatus(*status_, tr("招待状をコピーしました"), false);
    });
    auto* warning = AddLabel(
        this, tr("これを相手に送ってください。これを持っている人は誰でもこの対戦に参加できます。"),
        {16, 366, wide, 40}, Qt::AlignLeft);
    warning->setObjectName(QStringLiteral("TxtInvitationNote"));
    warning->setWordWrap(true);

    status_ = AddStatus(this, {16, 410, wide, 96});

    host_ = AddButton(this, "CmdHost", tr("受付を始める"), {width() - 264, 516, 129, 33});
    host_->setDefault(true);
    connect(host_, &QPushButton::clicked, this, [this] {
        SetChoicesEnabled(false);
        // An invitation from an earlier round is removed before the new round is asked for, so
        // that it cannot be copied and sent by mistake. This comes before the emit, since an
        // answer given during it may already fill these fields.
        invitation_->clear();
        copy_->setEnabled(false);
        ShowStatus(*status_, QString(), false);
        emit HostAsked(useRouter_->isChecked(), device_->checkedId(), evenDelay_->isChecked());
    });
    auto* cancel = AddButton(this, "CmdCancel", tr("やめる"), {width() - 128, 516, 112, 33});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Leaves the invitation field and the copy button alone: they follow whether an invitation exists,
// not whether the choices are open, and must stay usable while the host waits.
void InternetHostDialog::SetChoicesEnabled(bool enabled) {
    useRouter_->setEnabled(enabled);
    evenDelay_->setEnabled(enabled);
    host_->setEnabled(enabled);
    for (QAbstractButton* button : device_->buttons()) {
        button->setEnabled(enabled);
    }
}

void InternetHostDialog::ShowSteps(const std::vector<HostingStep>& steps) {
    // The choices stay as they are while the steps run.
    SetChoicesEnabled(false);
    // Kept because later reports name a step, while StepList knows lines by number; the position
    // in this vector is the line.
    steps_ = steps;
    std::vector<QString> captions;
    for (const HostingStep step : steps) {
        captions.push_back(HostingStepCaption(step));
    }
    stepList_->Show(captions);
}

// Relies on the list from the last ShowSteps. A step that is not in it is ignored.
void InternetHostDialog::ShowStepStarted(HostingStep step) {
    stepList_->Started(IndexOf(steps_, step));
}

void InternetHostDialog::ShowStepDone(HostingStep step, const QString& detail) {
    stepList_->Done(IndexOf(steps_, step), detail);
}

// Takes the attempt back to its start: the running step is marked, the invitation withdrawn and
// the choices opened. The marked step shows where it stopped, the status line why.
void InternetHostDialog::ShowFailure(HostingFailure why, const QString& detail) {
    stepList_->FailRunning();
    invitation_->clear();
    copy_->setEnabled(false);
    SetChoicesEnabled(true);
    ShowStatus(*status_, HostingFailureText(why, detail), true);
}

void InternetHostDialog::ShowInvitation(const QString& text) {
    invitation_->setText(text);
    // After setText the cursor stands at the end, and a long invitation would be scrolled to its
    // tail. Moving it back shows the beginning.
    invitation_->setCursorPosition(0);
    // Enabled first, since a disabled button does not take the focus on the next line.
    copy_->setEnabled(true);
    copy_->setFocus();
}

// Clears up just as ShowFailure does, but with its own message, as this end has no HostingFailure
// value.
void InternetHostDialog::ShowTooManyWrongCodes() {
    stepList_->FailRunning();
    invitation_->clear();
    copy_->setEnabled(false);
    SetChoicesEnabled(true);
    ShowStatus(*status_, tr("まちがった番号が3回続いたので、受付をやめました"), true);
}

// Hosting goes on after a refused caller, so the steps, the invitation and the locked choices stay
// as they are; only the status line changes.
void InternetHostDialog::ShowWrongKeyCaller() {
    ShowStatus(*status_,
               tr("ちがう鍵を持つ相手がつなごうとしたので、断りました。受付は続いています。"),
               true);
}

// Builds the form for joining by invitation. It asks for neither address nor port, and JoinAsked
// hands on just the pasted text and the device.
InvitationJoinDialog::InvitationJoinDialog(const GameSettings& settings, QWidget* parent)
    : FixedDialog(QStringLiteral("JoinInternetGame"), tr("招待状で対戦にくわわる"),
                  InvitationJoinClientSize, Background, parent) {
    ReadableWhenDisabled(*this);
    const int wide = width() - 32;
    auto* label = AddLabel(this, tr("招待状（ホストから届いた一行を貼り付けてください）"),
                           {16, 16, wide, 21}, Qt::AlignLeft);
    invitation_ = new QLineEdit(this);
    invitation_->setObjectName(QStringLiteral("TxtInvitation"));
    invitation_->setGeometry(16, 40, wide - 104, 25);
    invitation_->setMaxLength(LongestPaste);
    label->setBuddy(invitation_);
    invitation_->setAccessibleName(label->text());
    paste_ = AddButton(this, "CmdPaste", tr("貼り付け"), {width() - 112, 38, 96, 29});
    connect(paste_, &QPushButton::clicked, this, [this] {
        // Cut to the same limit as the field before it is handed over, so a huge clipboard text
        // never reaches the field whole. The focus then moves to the field, ready for the player
        // to check or correct it.
        invitation_->setText(QGuiApplication::clipboard()->text().left(LongestPaste));
        invitation_->setFocus();
    });

    device_ = AddDeviceChoice(this, settings.Device[0], 76);
    stepList_ = new StepList({16, 136, wide, 100}, this);
    status_ = AddStatus(this, {16, 244, wide, 96});

    join_ = AddButton(this, "CmdJoin", tr("参加する"), {width() - 240, 356, 105, 33});
    join_->setDefault(true);
    connect(join_, &QPushButton::clicked, this, &InvitationJoinDialog::AskToJoin);
    auto* cancel = AddButton(this, "CmdCancel", tr("キャンセル"), {width() - 128, 356, 112, 33});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    invitation_->setFocus();
}

// Stops only a blank field. Other text goes out as it stands, untrimmed, and a text that is no
// invitation is reported back through ShowFailure.
void InvitationJoinDialog::AskToJoin() {
    if (invitation_->text().trimmed().isEmpty()) {
        ShowStatus(*status_, tr("ホストから届いた招待状を貼り付けてください"), true);
        invitation_->setFocus();
        return;
    }
    SetChoicesEnabled(false);
    // Clears the message of the last attempt, and its red, before the new one begins.
    ShowStatus(*status_, QString(), false);
    emit JoinAsked(invitation_->text(), device_->checkedId());
}

// The paste button is locked together with the field, as it would otherwise still replace the text
// during an attempt.
void InvitationJoinDialog::SetChoicesEnabled(bool enabled) {
    invitation_->setEnabled(enabled);
    paste_->setEnabled(enabled);
    join_->setEnabled(enabled);
    for (QAbstractButton* button : device_->buttons()) {
        button->setEnabled(enabled);
    }
}

// Call this before the steps are reported: it stores the order by which ShowStepStarted and
// ShowStepDone find their lines.
void InvitationJoinDialog::ShowSteps(const std::vector<JoiningStep>& steps) {
    SetChoicesEnabled(false);
    steps_ = steps;
    std::vector<QString> captions;
    for (const JoiningStep step : steps) {
        captions.push_back(JoiningStepCaption(step));
    }
    stepList_->Show(captions);
}

void InvitationJoinDialog::ShowStepStarted(JoiningStep step) {
    stepList_->Started(IndexOf(steps_, step));
}

void InvitationJoinDialog::ShowStepDone(JoiningStep step, const QString& detail) {
    stepList_->Done(IndexOf(steps_, step), detail);
}

// The common end of an attempt that did not succeed, whichever kind of reason stopped it.
// Unlocking comes before the focus call, which a disabled field would ignore, and the old text is
// selected so that a new invitation pasted over it replaces it.
void InvitationJoinDialog::Stopped(const QString& text) {
    stepList_->FailRunning();
    SetChoicesEnabled(true);
    ShowStatus(*status_, text, true);
    invitation_->selectAll();
    invitation_->setFocus();
}

// For reasons peculiar to the invitation and the sealed connection; ShowProblem below covers those
// shared with JoinDialog.
void InvitationJoinDialog::ShowFailure(JoiningFailure why, const QString& detail) {
    Stopped(JoiningFailureText(why, detail));
}

void InvitationJoinDialog::ShowProblem(JoinProblem problem, ProgramVersion host,
                                       ProgramVersion own) {
    Stopped(JoinProblemText(problem, host, own));
}

}  // namespace zoruka
