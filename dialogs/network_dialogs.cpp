#include "dialogs/network_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "art/fixed_colours.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/frame_box.h"
#include "window/network_status.h"

namespace zoruka {
namespace {

const QColor Background(192, 192, 192);
constexpr QSize HostClientSize(440, 466);
constexpr QSize JoinClientSize(400, 300);
constexpr double CodePointSize = 30;
// Captions of choices fixed while the port opens or the join is under way, readable on the
// grey.
const QColor DisabledText(88, 88, 88);
// A failure stands out from the other lines of the status.
const QColor ProblemText(160, 0, 0);

QString Translated(const char* text) {
    return QCoreApplication::translate("zoruka::NetworkDialogs", text);
}

// The two devices a person may play a network match with, left to right.
struct DeviceButton {
    const char* Name;
    const char* Caption;
    std::int32_t Device;
};
const std::array<DeviceButton, 2> DeviceButtons{{
    {"SelKeybd", QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "キーボードで遊ぶ"), DeviceKeybd},
    {"SelMouse", QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "マウスで遊ぶ"), DeviceMouse},
}};

QButtonGroup* AddDeviceChoice(QWidget* parent, std::int32_t device, int top) {
    auto* frame = new FrameBox(
        Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "あなたの操作")), parent);
    frame->setObjectName(QStringLiteral("FrameDevice"));
    frame->setGeometry(16, top, parent->width() - 32, 52);
    auto* group = new QButtonGroup(parent);
    for (std::size_t i = 0; i < DeviceButtons.size(); ++i) {
        auto* radio = new QRadioButton(Translated(DeviceButtons[i].Caption), frame);
        radio->setObjectName(QLatin1String(DeviceButtons[i].Name));
        radio->setGeometry(16 + 168 * static_cast<int>(i), 20, 160, 25);
        group->addButton(radio, DeviceButtons[i].Device);
        radio->setChecked(DeviceButtons[i].Device == NetworkDevice(device));
    }
    return group;
}

QSpinBox* AddPortBox(QWidget* parent, std::int32_t port, int top) {
    auto* label =
        AddLabel(parent, Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "ポート")),
                 {16, top, 96, 25}, Qt::AlignLeft);
    auto* box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("TxtPort"));
    box->setGeometry(120, top, 96, 25);
    box->setRange(LowestPort, HighestPort);
    // A port is a name, not an amount: no thousands separator.
    box->setGroupSeparatorShown(false);
    box->setValue(port);
    label->setBuddy(box);
    box->setAccessibleName(label->text());
    // The box's own text field takes the focus, and says what it is too.
    for (QWidget* inside : box->findChildren<QWidget*>()) {
        inside->setAccessibleName(label->text());
    }
    return box;
}

QLabel* AddStatus(QWidget* parent, const QRect& place) {
    auto* status = new QLabel(parent);
    status->setObjectName(QStringLiteral("TxtStatus"));
    status->setGeometry(place);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return status;
}

void ShowStatus(QLabel& status, const QString& text, bool problem) {
    QPalette palette = status.palette();
    palette.setColor(
        QPalette::WindowText,
        problem ? ProblemText : status.parentWidget()->palette().color(QPalette::WindowText));
    status.setPalette(palette);
    status.setText(text);
    status.setAccessibleName(text);
}

// The rules of the match as one line: the level, then each rule that is on.
QString RulesText(const GameSettings& settings) {
    QStringList rules;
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
        if (settings.*flag.Flag != FlagOff) {
            rules << Translated(flag.Caption);
        }
    }
    const QString level = Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "レベル：%1"))
                              .arg(LevelName(settings.Skill));
    return rules.isEmpty() ? level
                           : Translated(QT_TRANSLATE_NOOP("zoruka::NetworkDialogs", "%1　%2"))
                                 .arg(level, rules.join(Translated(QT_TRANSLATE_NOOP(
                                                 "zoruka::NetworkDialogs", "、"))));
}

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
    return QStringLiteral("%1.%2").arg(int{version.Major}).arg(int{version.Minor});
}

}  // namespace

std::int32_t NetworkDevice(std::int32_t device) {
    return device == DeviceKeybd ? DeviceKeybd : DeviceMouse;
}

HostDialog::HostDialog(const GameSettings& settings, const NetworkSettings& network,
                       const QStringList& addresses, QWidget* parent)
    : FixedDialog(QStringLiteral("HostGame"), tr("ネット対戦をひらく"), HostClientSize, Background,
                  parent) {
    ReadableWhenDisabled(*this);
    port_ = AddPortBox(this, network.Port, 16);

    AddLabel(this, tr("このパソコンのアドレス（相手に伝えてください）"), {16, 52, 408, 21},
             Qt::AlignLeft);
    auto* list = new QPlainTextEdit(this);
    list->setObjectName(QStringLiteral("TxtAddresses"));
    list->setGeometry(16, 76, 408, 64);
    list->setReadOnly(true);
    list->setPlainText(addresses.isEmpty() ? tr("ネットワークにつながっていません")
                                           : addresses.join(QLatin1Char('\n')));
    list->setAccessibleName(tr("このパソコンのアドレス"));

    AddLabel(this, tr("参加番号"), {16, 148, 96, 21}, Qt::AlignLeft);
    code_ = new QLabel(QStringLiteral("––– –––"), this);
    code_->setObjectName(QStringLiteral("TxtCode"));
    code_->setGeometry(16, 170, 408, 52);
    code_->setAlignment(Qt::AlignCenter);
    code_->setFont(DialogFont(CodePointSize, true));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code_->setAccessibleName(tr("参加番号"));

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
        SetChoicesEnabled(false);
        emit ListenAsked(port_->value(), device_->checkedId(), evenDelay_->isChecked());
    });
    auto* cancel = AddButton(this, "CmdCancel", tr("やめる"), {312, 422, 112, 33});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void HostDialog::SetChoicesEnabled(bool enabled) {
    port_->setEnabled(enabled);
    evenDelay_->setEnabled(enabled);
    listen_->setEnabled(enabled);
    for (QAbstractButton* button : device_->buttons()) {
        button->setEnabled(enabled);
    }
}

void HostDialog::ShowWaiting(int code) {
    const QString digits = QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'));
    code_->setText(digits.left(3) + QLatin1Char(' ') + digits.mid(3));
    code_->setAccessibleName(tr("参加番号 %1").arg(SpokenDigits(static_cast<std::uint32_t>(code))));
    SetChoicesEnabled(false);
    ShowStatus(*status_, tr("参加を待っています…"), false);
}

void HostDialog::ShowPortUnusable(const QString& reason) {
    SetChoicesEnabled(true);
    ShowStatus(*status_, tr("ポートが使えません: %1").arg(reason), true);
}

void HostDialog::ShowTooManyWrongCodes() {
    SetChoicesEnabled(true);
    code_->setText(QStringLiteral("––– –––"));
    ShowStatus(*status_, tr("まちがった番号が3回続いたので、受付をやめました"), true);
}

JoinDialog::JoinDialog(const GameSettings& settings, const NetworkSettings& network,
                       QWidget* parent)
    : FixedDialog(QStringLiteral("JoinGame"), tr("ネット対戦にくわわる"), JoinClientSize,
                  Background, parent) {
    ReadableWhenDisabled(*this);
    auto* addressLabel = AddLabel(this, tr("アドレス"), {16, 16, 96, 25}, Qt::AlignLeft);
    address_ = new QLineEdit(QString::fromStdString(network.Address), this);
    address_->setObjectName(QStringLiteral("TxtAddress"));
    address_->setGeometry(120, 16, 264, 25);
    address_->setMaxLength(LongestAddress);
    addressLabel->setBuddy(address_);
    address_->setAccessibleName(addressLabel->text());

    port_ = AddPortBox(this, network.Port, 52);

    auto* codeLabel = AddLabel(this, tr("参加番号"), {16, 88, 96, 25}, Qt::AlignLeft);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("TxtCode"));
    code_->setGeometry(120, 88, 96, 25);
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

void JoinDialog::AskToJoin() {
    if (code_->text().size() != 6) {
        ShowStatus(*status_, tr("6けたの参加番号を入れてください"), true);
        code_->setFocus();
        return;
    }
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

void JoinDialog::ShowConnecting() {
    SetChoicesEnabled(false);
    ShowStatus(*status_, tr("接続しています…"), false);
}

void JoinDialog::ShowProblem(JoinProblem problem, ProgramVersion host, ProgramVersion own) {
    SetChoicesEnabled(true);
    QString text;
    switch (problem) {
        case JoinProblem::BadAddress:
            text = tr("アドレスが正しくありません");
            address_->setFocus();
            break;
        case JoinProblem::CouldNotConnect:
            text = tr("接続できませんでした");
            break;
        case JoinProblem::WrongCode:
            text = tr("番号がちがいます");
            code_->selectAll();
            code_->setFocus();
            break;
        case JoinProblem::Busy:
            text = tr("対戦中です");
            break;
        case JoinProblem::VersionsDiffer:
            text = tr("バージョンが違います（ホスト %1、こちら %2）")
                       .arg(VersionText(host), VersionText(own));
            break;
        case JoinProblem::Lost:
            text = tr("相手との接続が切れました");
            break;
    }
    ShowStatus(*status_, text, true);
}

}  // namespace zoruka
