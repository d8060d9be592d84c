#include "dialogs/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/dialog_parts.h"
#include "dialogs/frame_box.h"
#include "dialogs/icon_image.h"
#include "dialogs/key_list.h"
#include "dialogs/timing_dialog.h"
#include "settings/settings_file.h"

namespace zoruka {

namespace {

constexpr QSize ClientSize(456, 400);
const QColor Background(192, 192, 192);
// Disabled captions and key names, readable on the grey.
const QColor DisabledText(128, 128, 128);
// The captions of the three large frames stand out from everything else.
constexpr double LargeFramePointSize = 11.25;

struct FlagBox {
    const char* Name;
    const char* Caption;
    std::int32_t GameSettings::*Flag;
    QPoint Place;
};

// In the order the flags are shown and read: Sound, Beep, Count, Right, Joker, Joint, Whole,
// Candy. Positions are inside FrameSetup.
const std::array<FlagBox, 8> FlagBoxes{{
    {"ChkSound", "サウンドを使う", &GameSettings::Sound, {8, 16}},
    {"ChkBeep", "お手つきを音で知らせる", &GameSettings::Beep, {8, 40}},
    {"ChkCount", "手札の残り枚数を表示する", &GameSettings::Count, {8, 64}},
    {"ChkRight", "右クリックで右の台札を出す", &GameSettings::Right, {8, 88}},
    {"ChkJoker", "ジョーカも使う", &GameSettings::Joker, {232, 16}},
    {"ChkJoint", "ＡとＫは連続する", &GameSettings::Joint, {232, 40}},
    {"ChkWhole", "場札も全て出す", &GameSettings::Whole, {232, 64}},
    {"ChkCandy", "マウスのお手つきを許す", &GameSettings::Candy, {232, 88}},
}};
constexpr QSize FlagBoxSize(193, 25);

struct DeviceButton {
    const char* Name;
    const char* Caption;
    std::int32_t Device;
    QRect Place;
};

// Left to right inside FrameDevice(side).
const std::array<DeviceButton, 3> DeviceButtons{{
    {"SelKeybd", "キーボードで遊ぶ", DeviceKeybd, {16, 16, 129, 25}},
    {"SelMouse", "マウスで遊ぶ", DeviceMouse, {168, 16, 113, 25}},
    {"SelPaso", "パソコンが相手", DevicePaso, {304, 16, 113, 25}},
}};

// The upper side's frame stands above the lower side's.
constexpr std::array<QRect, SideCount> DeviceFrames{QRect(8, 240, 433, 97), QRect(8, 136, 433, 97)};
constexpr std::array<const char*, SideCount> SideCaptions{"下手", "上手"};
constexpr std::array<int, SlotCount> SlotListLefts{8, 112, 216, 320};
constexpr QSize KeyListSize(89, 21);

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

OptionsDialog::OptionsDialog(GameSettings& settings, RandomSource& random, QWidget* parent)
    : FixedDialog(QStringLiteral("Setup"), QStringLiteral("オプション"), ClientSize, Background,
                  parent),
      settings_(settings),
      random_(random) {
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(QPalette::Disabled, role, DisabledText);
    }
    setPalette(colours);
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
}

void OptionsDialog::BuildFlags() {
    QGroupBox* frame = AddFrame(this, QStringLiteral("ルール ＆ セットアップ"), {8, 8, 433, 121},
                                LargeFramePointSize);
    frame->setObjectName(QStringLiteral("FrameSetup"));
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        const FlagBox& flag = FlagBoxes[i];
        auto* box = InFrame(new QCheckBox(QString::fromUtf8(flag.Caption), frame),
                            QRect(flag.Place, FlagBoxSize));
        box->setObjectName(QLatin1String(flag.Name));
        flagBoxes_[i] = box;
    }
}

void OptionsDialog::BuildSide(int side) {
    const auto index = static_cast<std::size_t>(side);
    QGroupBox* frame = AddFrame(this, QString::fromUtf8(SideCaptions[index]), DeviceFrames[index],
                                LargeFramePointSize);
    frame->setObjectName(ControlName("FrameDevice", side));

    auto* group = new QButtonGroup(this);
    for (const DeviceButton& button : DeviceButtons) {
        auto* radio =
            InFrame(new QRadioButton(QString::fromUtf8(button.Caption), frame), button.Place);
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

    QGroupBox* keys =
        InFrame(new FrameBox(QStringLiteral("キーの割り当て"), frame), QRect(8, 40, 417, 49));
    keys->setObjectName(ControlName("FrameKeybd", side));
    keyFrames_[index] = keys;
    for (int slot = 0; slot < SlotCount; ++slot) {
        auto* list = new KeyList(keys);
        list->setGeometry(
            QRect(QPoint(SlotListLefts[static_cast<std::size_t>(slot)], 16), KeyListSize));
        const int number = SlotCount * side + slot;
        list->setObjectName(ControlName("LstKey", number));
        keyLists_[static_cast<std::size_t>(number)] = list;
    }
}

void OptionsDialog::BuildFoot() {
    QGroupBox* frame =
        AddFrame(this, QStringLiteral("いっせのせキー"), {8, 344, 105, 49}, DialogPointSize);
    frame->setObjectName(QStringLiteral("FrameIsse"));
    auto* isse = new KeyList(frame);
    isse->setGeometry(QRect(QPoint(8, 16), KeyListSize));
    isse->setObjectName(ControlName("LstKey", IsseList));
    keyLists_[IsseList] = isse;

    auto* icon = new IconImage(this);
    icon->setObjectName(QStringLiteral("ImgIcon"));
    icon->setGeometry(232, 352, 32, 32);
    connect(icon, &IconImage::Clicked, this, &OptionsDialog::OpenTimingDialog);

    // Neither button is the default or the cancel button: Return and Esc belong to the
    // focused control, so that a key list can take them.
    auto* okay = new QPushButton(QStringLiteral("ＯＫ"), this);
    okay->setObjectName(QStringLiteral("CmdOkay"));
    okay->setGeometry(272, 352, 81, 33);
    okay->setAutoDefault(false);
    connect(okay, &QPushButton::clicked, this, &OptionsDialog::Okay);

    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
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

void OptionsDialog::ReadSide(int side) {
    const auto index = static_cast<std::size_t>(side);
    const int device = deviceGroups_[index]->checkedId();
    if (device >= 0) {
        settings_.Device[index] = device;
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        settings_.KeyCode[index][static_cast<std::size_t>(slot)] =
            SlotList(side, slot)->ReadKeyChoice();
    }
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
    ReadSide(0);
    ReadSide(1);
    settings_.Isse = keyLists_[IsseList]->ReadKeyChoice();
    SaveSetup(settings_);
    accept();
}

void OptionsDialog::OpenTimingDialog() {
    // The timings are saved by the timing dialog's own OK; Cancel here does not undo them.
    TimingDialog timing(settings_, random_, this);
    timing.exec();
}

}  // namespace zoruka
