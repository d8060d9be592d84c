#include "dialogs/options_dialog.h"
#include "art/fixed_colours.h"

#include <QCoreApplication>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "dialogs/dialog_parts.h"
#include "dialogs/frame_box.h"
#include "dialogs/icon_image.h"
#include "dialogs/internet_dialog.h"
#include "dialogs/key_list.h"
#include "dialogs/timing_dialog.h"
#include "settings/key_clashes.h"
#include "settings/key_names.h"

namespace zoruka {

namespace {

constexpr QSize ClientSize(456, 400);
const QColor Background(192, 192, 192);
// Disabled captions and key names, readable on the grey.
const QColor DisabledText(128, 128, 128);
// The captions of the three large frames stand out from everything else.
constexpr double LargeFramePointSize = 11.25;
// The warnings of keys chosen for more than one job: a paragraph each below the foot, in a
// dark red, wrapped to the dialog's width.
constexpr int ClashTop = 398;
constexpr int ClashMargin = 8;
const QColor ClashText(160, 0, 0);

struct FlagBox {
    const char* Name;
    const char* Caption;
    std::int32_t GameSettings::*Flag;
    QPoint Place;
};

// In the order the flags are shown and read: Sound, Beep, Count, Right, Joker, Joint, Whole,
// Candy. Positions are inside FrameSetup.
// Captions are looked up in the interface's language when the boxes are made.
// clang-format off
const std::array<FlagBox, 8> FlagBoxes{{
    {"ChkSound", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "サウンドを使う"), &GameSettings::Sound, {8, 16}},
    {"ChkBeep", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "お手つきを音で知らせる"), &GameSettings::Beep, {8, 40}},
    {"ChkCount", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "手札の残り枚数を表示する"), &GameSettings::Count, {8, 64}},
    {"ChkRight", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "右クリックで右の台札を出す"), &GameSettings::Right, {8, 88}},
    {"ChkJoker", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "ジョーカも使う"), &GameSettings::Joker, {232, 16}},
    {"ChkJoint", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "ＡとＫは連続する"), &GameSettings::Joint, {232, 40}},
    {"ChkWhole", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "場札も全て出す"), &GameSettings::Whole, {232, 64}},
    {"ChkCandy", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "マウスのお手つきを許す"), &GameSettings::Candy, {232, 88}},
}};
// clang-format on
constexpr QSize FlagBoxSize(193, 25);

struct DeviceButton {
    const char* Name;
    const char* Caption;
    std::int32_t Device;
    QRect Place;
};

// Left to right inside FrameDevice(side).
// clang-format off
const std::array<DeviceButton, 3> DeviceButtons{{
    {"SelKeybd", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "キーボードで遊ぶ"), DeviceKeybd, {16, 16, 129, 25}},
    {"SelMouse", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "マウスで遊ぶ"), DeviceMouse, {168, 16, 113, 25}},
    {"SelPaso", QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "パソコンが相手"), DevicePaso, {304, 16, 113, 25}},
}};
// clang-format on

// The upper side's frame stands above the lower side's.
constexpr std::array<QRect, SideCount> DeviceFrames{QRect(8, 240, 433, 97), QRect(8, 136, 433, 97)};
constexpr std::array<const char*, SideCount> SideCaptions{
    QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "下手"),
    QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "上手")};
constexpr std::array<int, SlotCount> SlotListLefts{8, 112, 216, 320};
constexpr QSize KeyListSize(89, 21);

QString Translated(const char* text) {
    return QCoreApplication::translate("zoruka::OptionsDialog", text);
}

// "1・3" in Japanese, "1 and 3" or "1, 2 and 4" in English: the field slots a key is on.
QString SlotNumbers(const std::vector<int>& held) {
    QString numbers;
    for (std::size_t each = 0; each < held.size(); ++each) {
        if (each > 0) {
            numbers += each + 1 == held.size()
                           ? QCoreApplication::translate("zoruka::OptionsDialog", "・",
                                                         "before the last field card number")
                           : QCoreApplication::translate("zoruka::OptionsDialog", "・",
                                                         "between field card numbers");
        }
        numbers += QString::number(held[each] + 1);
    }
    return numbers;
}

// "※「J」キーが4か所で重複：下手の場札 1・3、上手の場札 2、いっせのせキー".
QString ClashLine(const KeyClash& clash) {
    QStringList jobs;
    for (std::size_t side = 0; side < SideCount; ++side) {
        const std::vector<int>& held = clash.Slots[side];
        if (held.empty()) {
            continue;
        }
        const int count = static_cast<int>(held.size());
        //: The field cards of one side a key is chosen for; %1 is their numbers, 1 to 4.
        jobs << (side == 0 ? QCoreApplication::translate("zoruka::OptionsDialog", "下手の場札 %1",
                                                         nullptr, count)
                           : QCoreApplication::translate("zoruka::OptionsDialog", "上手の場札 %1",
                                                         nullptr, count))
                    .arg(SlotNumbers(held));
    }
    if (clash.Isse) {
        jobs << QCoreApplication::translate("zoruka::OptionsDialog", "いっせのせキー",
                                            "the last job a clashing key has");
    }
    //: %1 is the key, %n how many jobs it has, %2 the list of them.
    return QCoreApplication::translate("zoruka::OptionsDialog", "※「%1」キーが %n か所で重複：%2",
                                       nullptr, clash.Uses())
        .arg(QString::fromStdString(KeyPrintedName(clash.Code)),
             jobs.join(Translated(QT_TRANSLATE_NOOP("zoruka::OptionsDialog", "、"))));
}

QGroupBox* AddFrame(QWidget* parent, const QString& caption, const QRect& place, double pointSize) {
    auto* frame = new FrameBox(caption, parent);
    frame->setGeometry(place);
    frame->setFont(DialogFont(pointSize));
    return frame;
}

// A control inside a large frame must not take on the frame's larger caption type.
template <typename Control>
Control* InFrame(Control* control, const QRect& place) {
    control->setGeometry(place);
    control->setFont(DialogFont(DialogPointSize));
    return control;
}

}  // namespace

OptionsDialog::OptionsDialog(GameSettings& settings, SettingsStorage& storage, RandomSource& random,
                             QWidget* parent)
    : FixedDialog(QStringLiteral("Setup"), tr("オプション"), ClientSize, Background, parent),
      settings_(settings),
      storage_(storage),
      random_(random) {
    setPalette(WithReadableGreyedText(palette(), DisabledText));
    BuildFlags();
    BuildSide(1);
    BuildSide(0);
    BuildFoot();

    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        flagBoxes_[i]->setChecked(settings_.*FlagBoxes[i].Flag != 0);
    }
    ShowSide(0);
    ShowSide(1);
    keyLists_[IsseList]->SelectKey(settings_.Isse);

    // The warning follows every choice: a device, a key, a key outside the table.
    for (KeyList* list : keyLists_) {
        connect(list, &QComboBox::currentTextChanged, this, &OptionsDialog::ShowKeyClashes);
    }
    for (QButtonGroup* group : deviceGroups_) {
        connect(group, &QButtonGroup::idToggled, this, &OptionsDialog::ShowKeyClashes);
    }
    ShowKeyClashes();
}

void OptionsDialog::BuildFlags() {
    QGroupBox* frame =
        AddFrame(this, tr("ルール ＆ セットアップ"), {8, 8, 433, 121}, LargeFramePointSize);
    frame->setObjectName(QStringLiteral("FrameSetup"));
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        const FlagBox& flag = FlagBoxes[i];
        auto* box = InFrame(new QCheckBox(tr(flag.Caption), frame), QRect(flag.Place, FlagBoxSize));
        box->setObjectName(QLatin1String(flag.Name));
        flagBoxes_[i] = box;
    }
}

void OptionsDialog::BuildSide(int side) {
    const auto index = static_cast<std::size_t>(side);
    QGroupBox* frame =
        AddFrame(this, tr(SideCaptions[index]), DeviceFrames[index], LargeFramePointSize);
    frame->setObjectName(ControlName("FrameDevice", side));

    auto* group = new QButtonGroup(this);
    for (const DeviceButton& button : DeviceButtons) {
        auto* radio = InFrame(new QRadioButton(tr(button.Caption), frame), button.Place);
        radio->setObjectName(ControlName(button.Name, side));
        group->addButton(radio, button.Device);
    }
    // Selecting a button, by a click or by ShowSide, enables the keys for the keyboard only.
    connect(group, &QButtonGroup::idToggled, this, [this, side](int device, bool checked) {
        if (checked) {
            EnableKeyFrame(device == DeviceKeybd, side);
        }
    });
    deviceGroups_[index] = group;

    QGroupBox* keys = InFrame(new FrameBox(tr("キーの割り当て"), frame), QRect(8, 40, 417, 49));
    keys->setObjectName(ControlName("FrameKeybd", side));
    keyFrames_[index] = keys;
    for (int slot = 0; slot < SlotCount; ++slot) {
        auto* list = new KeyList(keys);
        list->setGeometry(
            QRect(QPoint(SlotListLefts[static_cast<std::size_t>(slot)], 16), KeyListSize));
        const int number = SlotCount * side + slot;
        list->setObjectName(ControlName("LstKey", number));
        // The frame labels the four lists; this tells them apart.
        list->setAccessibleDescription(
            tr("%1の場札 %2 のキー").arg(tr(SideCaptions[index])).arg(slot + 1));
        keyLists_[static_cast<std::size_t>(number)] = list;
    }
}

void OptionsDialog::BuildFoot() {
    QGroupBox* frame = AddFrame(this, tr("いっせのせキー"), {8, 344, 105, 49}, DialogPointSize);
    frame->setObjectName(QStringLiteral("FrameIsse"));
    auto* isse = new KeyList(frame);
    isse->setGeometry(QRect(QPoint(8, 16), KeyListSize));
    isse->setObjectName(ControlName("LstKey", IsseList));
    keyLists_[IsseList] = isse;

    keyClashes_ = new QLabel(this);
    keyClashes_->setObjectName(QStringLiteral("TxtKeyClash"));
    keyClashes_->setFont(DialogFont(DialogPointSize));
    QPalette red = keyClashes_->palette();
    red.setColor(QPalette::WindowText, ClashText);
    keyClashes_->setPalette(red);
    keyClashes_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    keyClashes_->setWordWrap(true);
    keyClashes_->hide();

    auto* icon = new IconImage(this);
    icon->setObjectName(QStringLiteral("ImgIcon"));
    icon->setAccessibleName(tr("タイマを開く"));
    icon->setGeometry(232, 352, 32, 32);
    connect(icon, &QAbstractButton::clicked, this, &OptionsDialog::OpenTimingDialog);

    // After the icon in the tab order, which follows the isse key's list.
    auto* internet = new QPushButton(tr("インターネット…"), this);
    internet->setObjectName(QStringLiteral("CmdInternet"));
    internet->setGeometry(120, 352, 105, 33);
    internet->setAutoDefault(false);
    connect(internet, &QPushButton::clicked, this, &OptionsDialog::OpenInternetDialog);

    // Neither button is the default or the cancel button: Return and Esc belong to the
    // focused control, so that a key list can take them.
    auto* okay = new QPushButton(tr("ＯＫ"), this);
    okay->setObjectName(QStringLiteral("CmdOkay"));
    okay->setGeometry(272, 352, 81, 33);
    okay->setAutoDefault(false);
    connect(okay, &QPushButton::clicked, this, &OptionsDialog::Okay);

    auto* cancel = new QPushButton(tr("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    cancel->setGeometry(360, 352, 81, 33);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OptionsDialog::ShowSide(int side) {
    const std::int32_t device = settings_.Device[static_cast<std::size_t>(side)];
    // A hand-edited device outside 0..2 selects no button and leaves the keys enabled.
    if (QAbstractButton* button = deviceGroups_[static_cast<std::size_t>(side)]->button(device)) {
        button->setChecked(true);
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        SlotList(side, slot)
            ->SelectKey(
                settings_.KeyCode[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)]);
    }
}

void OptionsDialog::ReadSide(int side, GameSettings& into) const {
    const auto index = static_cast<std::size_t>(side);
    const int device = deviceGroups_[index]->checkedId();
    if (device >= 0) {
        into.Device[index] = device;
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        into.KeyCode[index][static_cast<std::size_t>(slot)] = SlotList(side, slot)->ReadKeyChoice();
    }
}

void OptionsDialog::ShowKeyClashes() {
    // The choices as OK would store them, without storing them.
    GameSettings chosen = settings_;
    ReadSide(0, chosen);
    ReadSide(1, chosen);
    chosen.Isse = keyLists_[IsseList]->ReadKeyChoice();
    QStringList lines;
    for (const KeyClash& clash : FindKeyClashes(chosen)) {
        lines << ClashLine(clash);
    }
    // Without a clash the dialog keeps its own size; the warnings grow it downwards by as many
    // lines as they wrap to.
    keyClashes_->setText(lines.join(QLatin1Char('\n')));
    const int width = ClientSize.width() - 2 * ClashMargin;
    const int height = lines.isEmpty() ? 0 : keyClashes_->heightForWidth(width) + ClashMargin;
    keyClashes_->setGeometry(ClashMargin, ClashTop, width, height);
    keyClashes_->setVisible(!lines.isEmpty());
    setFixedSize(ClientSize + QSize(0, height));
}

void OptionsDialog::EnableKeyFrame(bool enabled, int side) {
    // The frame's lists follow it.
    keyFrames_[static_cast<std::size_t>(side)]->setEnabled(enabled);
}

KeyList* OptionsDialog::SlotList(int side, int slot) const {
    const int number = SlotCount * side + slot;
    return keyLists_[static_cast<std::size_t>(number)];
}

void OptionsDialog::Okay() {
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        settings_.*FlagBoxes[i].Flag = flagBoxes_[i]->isChecked() ? FlagOn : FlagOff;
    }
    ReadSide(0, settings_);
    ReadSide(1, settings_);
    settings_.Isse = keyLists_[IsseList]->ReadKeyChoice();
    storage_.SaveSetup(settings_);
    accept();
}

void OptionsDialog::OpenInternetDialog() {
    // Saved by the internet dialog's own OK, as the timings are.
    InternetDialog internet(settings_, storage_, this);
    internet.exec();
}

void OptionsDialog::OpenTimingDialog() {
    // The timings are saved by the timing dialog's own OK; Cancel here does not undo them.
    TimingDialog timing(settings_, storage_, random_, this);
    timing.exec();
}

}  // namespace zoruka
