/*
 * Lets the player edit the internet settings: whether to ask the router for a port, a STUN server,
 * and a TURN server with its user name and password. The constructor fills the boxes from the
 * game's settings, which the dialog holds by reference, so nothing typed reaches them until OK is
 * pressed. Okay checks the texts in order and stops at the first bad one, showing the reason in
 * the red status line and moving the focus to that box. Only when all checks pass does it write
 * the settings, save them through the storage and close the dialog; Cancel closes it with the
 * settings unchanged.
 */
#include "dialogs/internet_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "dialogs/dialog_parts.h"
#include "dialogs/frame_box.h"
#include "settings/settings_file.h"

namespace zoruka {
namespace {

constexpr QSize ClientSize(440, 444);
const QColor Background(192, 192, 192);
const QColor ProblemText(160, 0, 0);

// A labelled box on one row of a frame: the label at the left, the box from left.
template <typename Box>
Box* AddRow(QWidget* frame, Box* box, const QString& caption, const char* name, int top, int left,
            int width) {
    // Positions are relative to the frame. The label ends at 12 + 104 = 116, so a box placed at
    // 120 leaves a gap of 4 pixels.
    auto* label = AddLabel(frame, caption, {12, top, 104, 25}, Qt::AlignLeft | Qt::AlignVCenter);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(left, top, width, 25);
    box->setFont(DialogFont(DialogPointSize));
    label->setBuddy(box);
    box->setAccessibleName(label->text());
    return box;
}

QSpinBox* PortBox(QWidget* frame, std::int32_t port) {
    auto* box = new QSpinBox(frame);
    // The range must come before the value: a new spin box stops at 99 and would cut a larger port
    // down to that.
    box->setRange(1, HighestPort);
    // A port is a name, not an amount: no thousands separator.
    box->setGroupSeparatorShown(false);
    box->setValue(port);
    return box;
}

QLineEdit* TextBox(QWidget* frame, const std::string& text, int longest) {
    auto* box = new QLineEdit(QString::fromStdString(text), frame);
    // A stored text longer than this is cut when the box is made, and OK then saves the shortened
    // text.
    box->setMaxLength(longest);
    return box;
}

}  // namespace

InternetDialog::InternetDialog(GameSettings& settings, SettingsStorage& storage, QWidget* parent)
    : FixedDialog(QStringLiteral("Internet"), tr("インターネット対戦の設定"), ClientSize,
                  Background, parent),
      settings_(settings),
      storage_(storage) {
    const InternetSettings& internet = settings.Internet;
    useRouter_ =
        new QCheckBox(tr("ホストするときルーターにポートを開けてもらう（UPnP・NAT-PMP）"), this);
    useRouter_->setObjectName(QStringLiteral("ChkUseRouter"));
    useRouter_->setGeometry(16, 12, 408, 25);
    useRouter_->setChecked(UseRouterOn(settings));

    auto* stun = new FrameBox(tr("STUN サーバー（外から見たアドレスを調べる）"), this);
    stun->setObjectName(QStringLiteral("FrameStun"));
    stun->setGeometry(16, 44, 408, 84);
    stunServer_ = AddRow(stun, TextBox(stun, internet.StunServer, LongestAddress), tr("アドレス"),
                         "TxtStunServer", 20, 120, 272);
    stunPort_ =
        AddRow(stun, PortBox(stun, internet.StunPort), tr("ポート"), "TxtStunPort", 50, 120, 96);

    auto* turn = new FrameBox(tr("TURN サーバー（つながらないときの中継）"), this);
    turn->setObjectName(QStringLiteral("FrameTurn"));
    turn->setGeometry(16, 136, 408, 144);
    turnServer_ = AddRow(turn, TextBox(turn, internet.TurnServer, LongestAddress), tr("アドレス"),
                         "TxtTurnServer", 20, 120, 272);
    turnPort_ =
        AddRow(turn, PortBox(turn, internet.TurnPort), tr("ポート"), "TxtTurnPort", 50, 120, 96);
    turnUser_ = AddRow(turn, TextBox(turn, internet.TurnUser, LongestTurnText), tr("ユーザー名"),
                       "TxtTurnUser", 80, 120, 272);
    turnPassword_ = AddRow(turn, TextBox(turn, internet.TurnPassword, LongestTurnText),
                           tr("パスワード"), "TxtTurnPassword", 110, 120, 272);
    // Only the display is masked: text() still gives the real password, so pressing OK without
    // touching the box keeps the stored one.
    turnPassword_->setEchoMode(QLineEdit::Password);

    auto* note = AddLabel(
        this,
        tr("どちらも空欄のままでかまいません。サーバーはゲームの側にはなく、クラブやコミュニティ、"
           "グローバルアドレスを持つ友だちなど、だれかが運営するものを入れます。パスワードは"
           "設定ファイルとは別の、あなただけが読めるファイルに保存します。"),
        {16, 284, 408, 72}, Qt::AlignLeft | Qt::AlignTop);
    note->setObjectName(QStringLiteral("TxtNote"));
    note->setWordWrap(true);

    status_ = AddLabel(this, QString(), {16, 358, 408, 38}, Qt::AlignLeft | Qt::AlignVCenter);
    status_->setObjectName(QStringLiteral("TxtStatus"));
    status_->setWordWrap(true);
    QPalette red = status_->palette();
    red.setColor(QPalette::WindowText, ProblemText);
    status_->setPalette(red);
    // This needs both the status label and the password box, so it comes after they are made.
    if (internet.TurnPasswordProblem != PrivateFileProblem::None) {
        ShowProblem(tr("保存されたパスワードは、ほかの人にも読めるファイルなどにあったので"
                       "使いませんでした。入れなおしてください。"),
                    turnPassword_);
    }

    auto* okay = new QPushButton(tr("ＯＫ"), this);
    okay->setObjectName(QStringLiteral("CmdOkay"));
    okay->setGeometry(248, 403, 81, 33);
    okay->setDefault(true);
    connect(okay, &QPushButton::clicked, this, &InternetDialog::Okay);
    auto* cancel = new QPushButton(tr("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    // 343 + 81 = 424, the right edge of the frames above (16 + 408).
    cancel->setGeometry(343, 403, 81, 33);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void InternetDialog::ShowProblem(const QString& text, QWidget* where) {
    status_->setText(text);
    status_->setAccessibleName(text);
    where->setFocus();
}

void InternetDialog::Okay() {
    // Blanks around an address are dropped, so an address of blanks alone counts as no server. The
    // user name and password are checked exactly as typed.
    const QString stunServer = stunServer_->text().trimmed();
    const QString turnServer = turnServer_->text().trimmed();
    for (const auto& [text, box] :
         {std::pair(stunServer, stunServer_), std::pair(turnServer, turnServer_)}) {
        if (!IsAddressText(text.toStdString())) {
            ShowProblem(tr("サーバーのアドレスには、英数字と「. : % - _ [ ]」だけが使えます"), box);
            return;
        }
    }
    for (QLineEdit* box : {turnUser_, turnPassword_}) {
        if (!IsTurnText(box->text().toStdString())) {
            ShowProblem(
                tr("ユーザー名とパスワードには、空白のない半角の英数字と記号だけが使えます"), box);
            return;
        }
    }
    // The user name and password are required only with a TURN server; if both are missing, the
    // focus goes to the user name.
    if (!turnServer.isEmpty() && (turnUser_->text().isEmpty() || turnPassword_->text().isEmpty())) {
        ShowProblem(tr("TURN サーバーにはユーザー名とパスワードも入れてください"),
                    turnUser_->text().isEmpty() ? turnUser_ : turnPassword_);
        return;
    }
    // No check follows from here on, so a refused entry never leaves the settings half changed.
    InternetSettings& internet = settings_.Internet;
    internet.UseRouter = useRouter_->isChecked() ? FlagOn : FlagOff;
    internet.StunServer = stunServer.toStdString();
    internet.StunPort = stunPort_->value();
    internet.TurnServer = turnServer.toStdString();
    internet.TurnPort = turnPort_->value();
    internet.TurnUser = turnUser_->text().toStdString();
    const std::string password = turnPassword_->text().toStdString();
    // An empty box clears the password, except while a problem with the stored one is still noted.
    // Then, with no TURN server given, the password in the settings and the noted problem both
    // stay, and the warning shows again when the dialog is next made from these settings.
    if (!password.empty() || internet.TurnPasswordProblem == PrivateFileProblem::None) {
        internet.TurnPassword = password;
    }
    storage_.SaveInternet(settings_);
    // The problem is cleared only after the save, so SaveInternet still sees it; a newly typed
    // password settles it.
    if (!password.empty()) {
        internet.TurnPasswordProblem = PrivateFileProblem::None;
    }
    accept();
}

}  // namespace zoruka
