// The Options dialog driven as a person would: clicks, keys pressed in the key lists, OK,
// Cancel and the close box, checked against the settings record and the settings file.

#include <QAbstractItemView>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "dialogs/options_dialog.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/readable_text.h"

namespace zoruka::testing {
namespace {

// Works the Options dialog by mouse and keyboard and compares the widgets, the settings record and
// the saved file. The record is shown in check boxes, device buttons and nine key lists, and OK
// takes their state back into the record and the file. Lists 0 to 3 belong to the lower side, 4 to
// 7 to the upper side and 8 is the isse key; a list's last entry, the free one, holds a code
// without a name in the table. The tests set the record before they build the dialog, which shows
// what it holds at that time.
QComboBox* List(const QWidget& dialog, int number) {
    return Child<QComboBox>(dialog, QStringLiteral("LstKey(%1)").arg(number));
}

QAbstractButton* Button(const QWidget& dialog, const char* name, int side) {
    return Child<QAbstractButton>(dialog,
                                  QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(side));
}

void Click(const QWidget& dialog, const QString& name) {
    QTest::mouseClick(Child<QWidget>(dialog, name), Qt::LeftButton);
}

// The fields the dialog edits.
void CompareSetup(const GameSettings& actual, const GameSettings& expected) {
    // A failed QCOMPARE leaves this helper and not the test that called it; the test still counts
    // as failed. Device and KeyCode are compared as whole arrays.
    QCOMPARE(actual.Sound, expected.Sound);
    QCOMPARE(actual.Beep, expected.Beep);
    QCOMPARE(actual.Count, expected.Count);
    QCOMPARE(actual.Right, expected.Right);
    QCOMPARE(actual.Joker, expected.Joker);
    QCOMPARE(actual.Joint, expected.Joint);
    QCOMPARE(actual.Whole, expected.Whole);
    QCOMPARE(actual.Candy, expected.Candy);
    QCOMPARE(actual.Isse, expected.Isse);
    QCOMPARE(actual.Device, expected.Device);
    QCOMPARE(actual.KeyCode, expected.KeyCode);
}

using Flag = std::int32_t GameSettings::*;
// Pairs a check box with the field it edits, as a pointer to member, so one loop can serve the
// eight flags. The order counts: the table of flag rows names ChkWhole by its place, 6.
const std::array<std::pair<const char*, Flag>, 8> Flags{{
    {"ChkSound", &GameSettings::Sound},
    {"ChkBeep", &GameSettings::Beep},
    {"ChkCount", &GameSettings::Count},
    {"ChkRight", &GameSettings::Right},
    {"ChkJoker", &GameSettings::Joker},
    {"ChkJoint", &GameSettings::Joint},
    {"ChkWhole", &GameSettings::Whole},
    {"ChkCandy", &GameSettings::Candy},
}};

}  // namespace

// QtTest takes the rows of a test from the slot of the same name with _data at its end, so such a
// pair must be renamed together. The tests share no settings: each builds its own TempSettings and
// dialog.
class OptionsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheBuiltInSettings();
    void keyboardButtonEnablesThatSidesKeys();
    void deviceOutsideTheButtonsSelectsNone();
    void keyPressedInAListSelectsIt_data();
    void keyPressedInAListSelectsIt();
    void keyPressedInTheOpenListSelectsIt_data();
    void keyPressedInTheOpenListSelectsIt();
    void theOpenListDropsDownBelowItsBox();
    void typedTextIsNotSearchedFor();
    void freeEntryOfEachListIsItsOwn();
    void freeEntryZeroStoresNoKey();
    void codesBeyondTheTableSurviveOk();
    void flagsAreShownAsTickedAndStoredAsMinusOne_data();
    void flagsAreShownAsTickedAndStoredAsMinusOne();
    void okRewritesTheWholeSetupSection();
    void returnAndEscapeDoNotCloseTheDialog();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void iconOpensTheTimingDialog();
    void iconOpensTheTimingDialogFromTheKeyboard_data();
    void iconOpensTheTimingDialogFromTheKeyboard();
    void aKeyChosenTwiceIsFlagged_data();
    void aKeyChosenTwiceIsFlagged();
    void theFlagFollowsEveryChoiceAndOkStillSaves();
};

// With first-run settings the lower side has the mouse and the upper side the computer, so both
// key groups are off while their lists still show the built-in keys. The isse list belongs to
// neither side and stays usable.
void OptionsDialogTest::showsTheBuiltInSettings() {
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("オプション"));
    // The size without a clash warning; the clash tests look for it again when no warning is
    // shown.
    QCOMPARE(dialog.size(), QSize(456, 400));
    for (const auto& [name, flag] : Flags) {
        // string_view compares the characters; comparing the two const char pointers would compare
        // addresses. ChkRight is the one flag that starts unticked.
        QCOMPARE(Child<QCheckBox>(dialog, QLatin1String(name))->isChecked(),
                 std::string_view(name) != "ChkRight");
    }
    QVERIFY(Button(dialog, "SelMouse", 0)->isChecked());
    QVERIFY(!Button(dialog, "SelKeybd", 0)->isChecked());
    QVERIFY(!Button(dialog, "SelPaso", 0)->isChecked());
    QVERIFY(Button(dialog, "SelPaso", 1)->isChecked());
    QVERIFY(!Button(dialog, "SelKeybd", 1)->isChecked());
    QVERIFY(!Button(dialog, "SelMouse", 1)->isChecked());

    const QStringList shown[] = {{"J", "K", "L", "(186)"}, {"A", "S", "D", "F"}};
    for (int side = 0; side < 2; ++side) {
        QVERIFY(!Child<QGroupBox>(dialog, QStringLiteral("FrameKeybd(%1)").arg(side))->isEnabled());
        for (int slot = 0; slot < 4; ++slot) {
            QComboBox* list = List(dialog, 4 * side + slot);
            // 84 named keys come first, at 0 to 83, and the free entry is last, at 84.
            QCOMPARE(list->count(), 85);
            QCOMPARE(list->currentText(), shown[side][slot]);
            QVERIFY(!list->isEnabled());
            QVERIFY(!list->isEditable());
        }
    }
    QCOMPARE(List(dialog, 8)->currentText(), QStringLiteral("Return"));
    QVERIFY(List(dialog, 8)->isEnabled());
    // A screen reader hears each key as it is printed on the keyboard.
    const QStringList heard{"J", "K", "L", ";"};
    for (int slot = 0; slot < 4; ++slot) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List(dialog, slot));
        QCOMPARE(list->role(), QAccessible::ComboBox);
        QCOMPARE(list->text(QAccessible::Name), heard[slot]);
        QCOMPARE(list->text(QAccessible::Value), heard[slot]);
    }
    // Every other list's free entry starts as "(0)".
    QCOMPARE(List(dialog, 8)->itemText(84), QStringLiteral("(0)"));
    QCOMPARE(List(dialog, 4)->itemText(84), QStringLiteral("(0)"));
}

void OptionsDialogTest::keyboardButtonEnablesThatSidesKeys() {
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();

    QTest::mouseClick(Button(dialog, "SelKeybd", 0), Qt::LeftButton);
    for (int slot = 0; slot < 4; ++slot) {
        QVERIFY(List(dialog, slot)->isEnabled());
        QVERIFY(!List(dialog, 4 + slot)->isEnabled());
    }
    QVERIFY(!Button(dialog, "SelMouse", 0)->isChecked());

    // Both other devices must switch the lists off and the keyboard button must bring them back,
    // so the pass for a device ends as it began.
    for (const char* other : {"SelMouse", "SelPaso"}) {
        QTest::mouseClick(Button(dialog, other, 0), Qt::LeftButton);
        QVERIFY(!List(dialog, 0)->isEnabled());
        QVERIFY(!List(dialog, 3)->isEnabled());
        QTest::mouseClick(Button(dialog, "SelKeybd", 0), Qt::LeftButton);
        QVERIFY(List(dialog, 3)->isEnabled());
    }
    // The selections stayed while the lists were off.
    QCOMPARE(List(dialog, 3)->currentText(), QStringLiteral("(186)"));

    Click(dialog, QStringLiteral("CmdOkay"));
    QCOMPARE(temp.Settings.Device[0], DeviceKeybd);
    QCOMPARE(temp.Settings.Device[1], DevicePaso);
    QCOMPARE(temp.Reloaded().Device[0], DeviceKeybd);
}

// A stored device that matches no button must not be turned into one of the three: with none
// ticked, OK gives 3 back. A button clicked by the player does replace it.
void OptionsDialogTest::deviceOutsideTheButtonsSelectsNone() {
    TempSettings temp;
    temp.Settings.Device[1] = 3;
    {
        OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
        dialog.show();
        for (const char* name : {"SelKeybd", "SelMouse", "SelPaso"}) {
            QVERIFY(!Button(dialog, name, 1)->isChecked());
        }
        // Such a side is a person's side, whose keys stay open to change.
        QVERIFY(List(dialog, 4)->isEnabled());
        Click(dialog, QStringLiteral("CmdOkay"));
        QCOMPARE(temp.Settings.Device[1], 3);
        QCOMPARE(temp.Reloaded().Device[1], 3);
    }
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QTest::mouseClick(Button(dialog, "SelMouse", 1), Qt::LeftButton);
    QVERIFY(!List(dialog, 4)->isEnabled());
    Click(dialog, QStringLiteral("CmdOkay"));
    QCOMPARE(temp.Settings.Device[1], DeviceMouse);
}

// A key with a name in the table shows that name; another shows its code in brackets, as 220 for
// the backslash, and a key without a code gives 0. The keypad modifier tells the keypad's 5, code
// 101, from the ordinary 5; Shift changes nothing.
void OptionsDialogTest::keyPressedInAListSelectsIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("code");
    QTest::newRow("letter") << int(Qt::Key_J) << Qt::KeyboardModifiers() << "J" << 74;
    QTest::newRow("shift ignored")
        << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "J" << 74;
    QTest::newRow("digit") << int(Qt::Key_7) << Qt::KeyboardModifiers() << "7" << 55;
    QTest::newRow("keypad digit") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "KP(5)" << 101;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "Return" << 13;
    QTest::newRow("function key") << int(Qt::Key_F12) << Qt::KeyboardModifiers() << "F12" << 123;
    QTest::newRow("arrow") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << "←" << 37;
    QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "Return" << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << "Esc" << 27;
    QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << "Space" << 32;
    QTest::newRow("outside the table")
        << int(Qt::Key_Backslash) << Qt::KeyboardModifiers() << "(220)" << 220;
    QTest::newRow("default fourth key")
        << int(Qt::Key_Semicolon) << Qt::KeyboardModifiers() << "(186)" << 186;
    QTest::newRow("alt") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << "(18)"
                         << 18;
    QTest::newRow("no code") << int(Qt::Key_VolumeUp) << Qt::KeyboardModifiers() << "(0)" << 0;
}

// Gives the same key to a list of either side and to the isse list, then follows its code through
// OK into the record and the file.
void OptionsDialogTest::keyPressedInAListSelectsIt() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, shown);
    QFETCH(int, code);
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    // Slot lists are disabled unless their side has the keyboard, so both sides are switched to it
    // first.
    QTest::mouseClick(Button(dialog, "SelKeybd", 0), Qt::LeftButton);
    QTest::mouseClick(Button(dialog, "SelKeybd", 1), Qt::LeftButton);

    // A slot list of the lower side, a slot list of the upper side and the isse list.
    for (int number : {2, 5, 8}) {
        QComboBox* list = List(dialog, number);
        list->setFocus();
        QTest::keyClick(list, static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(list->currentText(), shown);
        // Return and Esc belong to the list, not to the dialog.
        QVERIFY(dialog.isVisible());
    }
    Click(dialog, QStringLiteral("CmdOkay"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // List numbers turn into side and slot: list 2 is KeyCode[0][2], and list 5 is 4 * 1 + 1, so
    // KeyCode[1][1].
    QCOMPARE(temp.Settings.KeyCode[0][2], code);
    QCOMPARE(temp.Settings.KeyCode[1][1], code);
    QCOMPARE(temp.Settings.Isse, code);
    const GameSettings stored = temp.Reloaded();
    QCOMPARE(stored.KeyCode[0][2], code);
    QCOMPARE(stored.KeyCode[1][1], code);
    QCOMPARE(stored.Isse, code);
    // The others stayed.
    QCOMPARE(stored.KeyCode[0][1], 75);
    QCOMPARE(stored.KeyCode[1][2], 68);
}

void OptionsDialogTest::keyPressedInTheOpenListSelectsIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    // Return would pick the highlighted name and Esc would keep the old one; both are keys.
    QTest::newRow("return") << int(Qt::Key_Return) << "Return";
    QTest::newRow("escape") << int(Qt::Key_Escape) << "Esc";
    QTest::newRow("letter") << int(Qt::Key_R) << "R";
}

void OptionsDialogTest::keyPressedInTheOpenListSelectsIt() {
    QFETCH(int, key);
    QFETCH(QString, shown);
    TempSettings temp;
    // Q is none of the keys in the rows, so a match after the press shows that the press chose it.
    temp.Settings.Isse = 'Q';
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QComboBox* list = List(dialog, 8);
    list->showPopup();
    // Opening and closing may take a moment, so these checks wait for the state instead of testing
    // it once.
    QTRY_VERIFY(list->view()->isVisible());
    // The key goes to the view, which has the keyboard while the list is open, and not to the box.
    QTest::keyClick(list->view(), static_cast<Qt::Key>(key));
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(list->currentText(), shown);
    QVERIFY(dialog.isVisible());
}

void OptionsDialogTest::theOpenListDropsDownBelowItsBox() {
    // A key in the middle of the list: a list laid over its box would put it on the box.
    TempSettings temp;
    temp.Settings.Isse = 'Q';
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QComboBox* list = List(dialog, 8);
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    const QRect open(list->view()->window()->mapToGlobal(QPoint(0, 0)),
                     list->view()->window()->size());
    const QPoint boxBottom = list->mapToGlobal(QPoint(0, list->height()));
    // The list may lie under the box or, where the screen has no room below, wholly above it. One
    // pixel of overlap is allowed: with the box's foot at 124, a top at 123 passes.
    QVERIFY2(open.top() >= boxBottom.y() - 1 || open.bottom() <= list->mapToGlobal(QPoint()).y(),
             qPrintable(QStringLiteral("list %1..%2, box bottom %3")
                            .arg(open.top())
                            .arg(open.bottom())
                            .arg(boxBottom.y())));
    // Bounds the popup to less than twelve box heights, so the 85 entries have to scroll.
    QVERIFY(open.height() < list->height() * 12);
    list->hidePopup();
}

void OptionsDialogTest::typedTextIsNotSearchedFor() {
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QComboBox* list = List(dialog, 8);
    // A search for "re" would find "Return"; each key names itself instead.
    QTest::keyClicks(list, QStringLiteral("re"));
    QCOMPARE(list->currentText(), QStringLiteral("E"));

    // Composed text comes as an input method event and not as key presses, so it is sent on its
    // own and must change nothing.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("れ"));
    QApplication::sendEvent(list, &composed);
    QCOMPARE(list->currentText(), QStringLiteral("E"));
    QVERIFY(!list->isEditable());
}

// Follows several free entries side by side: 220 goes into list 0, list 3 keeps its 186 and list 1
// its 0. One shared entry would show the newest code in the others.
void OptionsDialogTest::freeEntryOfEachListIsItsOwn() {
    TempSettings temp;
    temp.Settings.Device[0] = DeviceKeybd;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QVERIFY(List(dialog, 0)->isEnabled());
    QTest::keyClick(List(dialog, 0), Qt::Key_Backslash);
    QCOMPARE(List(dialog, 0)->currentText(), QStringLiteral("(220)"));
    QCOMPARE(List(dialog, 3)->currentText(), QStringLiteral("(186)"));
    QCOMPARE(List(dialog, 1)->itemText(84), QStringLiteral("(0)"));
    // A named key leaves the list's free entry as it was.
    QTest::keyClick(List(dialog, 3), Qt::Key_M);
    QCOMPARE(List(dialog, 3)->itemText(84), QStringLiteral("(186)"));
    // Picks the free entry again after M, so the fourth slot ends at 186 as before.
    QTest::keyClick(List(dialog, 3), Qt::Key_Semicolon);

    Click(dialog, QStringLiteral("CmdOkay"));
    QCOMPARE(temp.Settings.KeyCode[0], (std::array<std::int32_t, 4>{220, 75, 76, 186}));
    QCOMPARE(temp.Reloaded().KeyCode[0], (std::array<std::int32_t, 4>{220, 75, 76, 186}));
}

// The isse list starts at Return, so the 0 stored here comes from the click on the free entry.
void OptionsDialogTest::freeEntryZeroStoresNoKey() {
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QComboBox* list = List(dialog, 8);
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex freeEntry = view->model()->index(84, 0);
    // visualRect gives a place in the viewport, so the last entry must be scrolled into view
    // before its centre can be clicked.
    view->scrollTo(freeEntry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(freeEntry).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentText(), QStringLiteral("(0)"));

    Click(dialog, QStringLiteral("CmdOkay"));
    QCOMPARE(temp.Settings.Isse, 0);
    QCOMPARE(temp.Reloaded().Isse, 0);
}

// Codes that no key of the table gives, from a settings file edited by hand, come back as
// they were: the lists hold all 32 bits, not only the low 16.
void OptionsDialogTest::codesBeyondTheTableSurviveOk() {
    TempSettings temp;
    temp.Settings.KeyCode[0][0] = 70000;
    // 65 + 65536 is 65601; cut to 16 bits it would be 65 and come up as the key A.
    temp.Settings.KeyCode[1][3] = 65 + 65536;
    // The smallest 32-bit value is written as a difference because 2147483648 does not fit a
    // 32-bit int, and the minus sign is applied after the literal.
    temp.Settings.KeyCode[1][0] = -2147483647 - 1;
    temp.Settings.Isse = -1;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QCOMPARE(List(dialog, 0)->currentText(), QStringLiteral("(70000)"));
    QCOMPARE(List(dialog, 7)->currentText(), QStringLiteral("(65601)"));
    QCOMPARE(List(dialog, 4)->currentText(), QStringLiteral("(-2147483648)"));
    QCOMPARE(List(dialog, 8)->currentText(), QStringLiteral("(-1)"));

    const GameSettings before = temp.Settings;
    Click(dialog, QStringLiteral("CmdOkay"));
    // The whole record is compared here, so OK must leave fields outside the dialog alone too.
    QVERIFY(temp.Settings == before);
    CompareSetup(temp.Reloaded(), before);
}

// Columns: which flag, the value stored, whether the box starts ticked, whether it is clicked, and
// the value saved. A number other than 0 shows as ticked and is saved as -1: 1 and -7 become -1
// without a click.
void OptionsDialogTest::flagsAreShownAsTickedAndStoredAsMinusOne_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<std::int32_t>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("click");
    QTest::addColumn<std::int32_t>("saved");
    for (int flag = 0; flag < 8; ++flag) {
        const char* name = Flags[static_cast<std::size_t>(flag)].first;
        QTest::addRow("%s stored as 1", name) << flag << 1 << true << false << -1;
        QTest::addRow("%s stored as 0", name) << flag << 0 << false << false << 0;
        QTest::addRow("%s ticked off", name) << flag << -1 << true << true << 0;
        QTest::addRow("%s ticked on", name) << flag << 0 << false << true << -1;
    }
    QTest::newRow("stored as -7") << 6 << -7 << true << false << -1;
}

void OptionsDialogTest::flagsAreShownAsTickedAndStoredAsMinusOne() {
    QFETCH(int, flag);
    QFETCH(std::int32_t, stored);
    QFETCH(bool, ticked);
    QFETCH(bool, click);
    QFETCH(std::int32_t, saved);
    const auto& [name, field] = Flags[static_cast<std::size_t>(flag)];
    TempSettings temp;
    // field is a pointer to member, so .* reaches the same flag in the record, in the reloaded
    // copy and in the first-run settings.
    temp.Settings.*field = stored;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    QCheckBox* box = Child<QCheckBox>(dialog, QLatin1String(name));
    QCOMPARE(box->isChecked(), ticked);
    if (click) {
        QTest::mouseClick(box, Qt::LeftButton);
    }
    Click(dialog, QStringLiteral("CmdOkay"));
    QCOMPARE(temp.Settings.*field, saved);
    QCOMPARE(temp.Reloaded().*field, saved);
    // The other flags keep their first-run values.
    for (const auto& [otherName, otherField] : Flags) {
        if (otherField != field) {
            QCOMPARE(temp.Settings.*otherField, InitialSettings().*otherField);
        }
    }
}

// A section with one key of the dialog and one foreign key must end with the dialog's keys written
// out and the foreign line kept.
void OptionsDialogTest::okRewritesTheWholeSetupSection() {
    TempSettings temp;
    temp.WriteFile("[Setup]\r\nSound=1\r\nMine=kept\r\n");
    // The file is not loaded here, so the record is given the same 1 by hand; OK writes it as -1.
    temp.Settings.Sound = 1;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    Click(dialog, QStringLiteral("CmdOkay"));

    const QByteArray text = temp.FileText();
    for (const char* key :
         {"Sound=-1", "Beep=-1", "Count=-1", "Right=0", "Joker=-1", "Joint=-1", "Whole=-1",
          "Candy=-1", "Skill=0", "Isse=13", "Human=1,", "Rival=0,", "Mine=kept"}) {
        QVERIFY2(text.contains(key), key);
    }
    CompareSetup(temp.Reloaded(), InitialSettings());
}

// A plain QDialog rejects on Escape and lets Return press the default button. Both can be chosen
// as game keys, so here neither may close the dialog from a check box, a device button, OK or
// Cancel.
void OptionsDialogTest::returnAndEscapeDoNotCloseTheDialog() {
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    for (const char* focused : {"ChkSound", "SelPaso(1)", "CmdOkay", "CmdCancel"}) {
        QWidget* control = Child<QWidget>(dialog, QLatin1String(focused));
        control->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(control, key);
            QVERIFY2(dialog.isVisible(), focused);
        }
    }
    QVERIFY(!temp.FileText().contains("Setup"));
}

void OptionsDialogTest::cancelChangesNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

// Changes two flags, a device and two keys, then leaves by Cancel or by the close box; both must
// end as Rejected with the record and the file as they were.
void OptionsDialogTest::cancelChangesNothing() {
    QFETCH(bool, closeBox);
    TempSettings temp;
    // Writes a section first, so that the comparison at the end is against a file with something
    // in it.
    SaveSetup(temp.Settings);
    const QByteArray file = temp.FileText();
    const GameSettings before = temp.Settings;

    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    Click(dialog, QStringLiteral("ChkRight"));
    Click(dialog, QStringLiteral("ChkSound"));
    QTest::mouseClick(Button(dialog, "SelKeybd", 1), Qt::LeftButton);
    QTest::keyClick(List(dialog, 4), Qt::Key_Q);
    QTest::keyClick(List(dialog, 8), Qt::Key_Space);
    if (closeBox) {
        QVERIFY(dialog.close());
    } else {
        Click(dialog, QStringLiteral("CmdCancel"));
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(temp.Settings == before);
    QCOMPARE(temp.FileText(), file);
}

void OptionsDialogTest::iconOpensTheTimingDialogFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int{Qt::Key_Space};
    QTest::newRow("Return") << int{Qt::Key_Return};
    QTest::newRow("Enter") << int{Qt::Key_Enter};
}

// Tab moves on from the isse key's list to the icon, and its key presses it.
void OptionsDialogTest::iconOpensTheTimingDialogFromTheKeyboard() {
    QFETCH(int, key);
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    dialog.activateWindow();
    // QApplication::focusWidget is null unless a window of the program is active, so the focus
    // steps have to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    List(dialog, 8)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* icon = Child<QWidget>(dialog, QStringLiteral("ImgIcon"));
    QCOMPARE(QApplication::focusWidget(), icon);
    bool opened = false;
    // Registered before the key press, since the timing dialog is modal and must be cancelled from
    // inside that press; the check of opened follows straight after it.
    WhenModalOpens([&](QWidget& timing) {
        opened = timing.objectName() == QStringLiteral("Timer");
        QTest::mouseClick(Child<QWidget>(timing, QStringLiteral("CmdCancel")), Qt::LeftButton);
    });
    QTest::keyClick(icon, static_cast<Qt::Key>(key));
    QVERIFY(opened);
    QVERIFY(dialog.isVisible());
}

void OptionsDialogTest::iconOpensTheTimingDialog() {
    TempSettings temp;
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    bool opened = false;
    WhenModalOpens([&](QWidget& timing) {
        opened = true;
        QCOMPARE(timing.objectName(), QStringLiteral("Timer"));
        QCOMPARE(timing.parentWidget(), &dialog);
        auto* box = Child<QLineEdit>(timing, QStringLiteral("TxtPaso(0)"));
        // The old number is selected so that 500 takes its place and is not added to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("500"));
        QTest::mouseClick(Child<QWidget>(timing, QStringLiteral("CmdOkay")), Qt::LeftButton);
    });
    Click(dialog, QStringLiteral("ImgIcon"));
    QVERIFY(opened);
    QCOMPARE(temp.Settings.Times[0].Paso, 500);
    // The timing dialog saved by itself; cancelling the options does not take it back.
    Click(dialog, QStringLiteral("CmdCancel"));
    QCOMPARE(temp.Settings.Times[0].Paso, 500);
    QCOMPARE(temp.Reloaded().Times[0].Paso, 500);
    // Cancel wrote no [Setup], and the times are stored outside that section.
    QVERIFY(!temp.FileText().contains("[Setup]"));
}

// Each press: the list number (0..3 lower slots, 4..7 upper slots, 8 the isse key) and the key.
using Presses = QList<QPair<int, int>>;

// The lists start at J K L (186), A S D F and Return, so a press may clash with a built-in key: J
// in list 2 meets the J of list 0 and is told as slots 1 and 3, counted from 1. The number in the
// text tells how many places share the key, and the places run from the lower side to the upper
// side to the isse key.
void OptionsDialogTest::aKeyChosenTwiceIsFlagged_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<Presses>("presses");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no clash") << DeviceKeybd << DeviceKeybd << Presses{} << QString();
    QTest::newRow("two slots of one side")
        << DeviceKeybd << DevicePaso << Presses{{2, Qt::Key_J}}
        << QStringLiteral("※「J」キーが 2 か所で重複：下手の場札 1・3");
    QTest::newRow("both sides") << DeviceKeybd << DeviceKeybd << Presses{{7, Qt::Key_J}}
                                << QStringLiteral(
                                       "※「J」キーが 2 か所で重複：下手の場札 1、上手の場札 4");
    QTest::newRow("a slot and the isse key")
        << DevicePaso << DeviceKeybd << Presses{{8, Qt::Key_F}}
        << QStringLiteral("※「F」キーが 2 か所で重複：上手の場札 4、いっせのせキー");
    QTest::newRow("a punctuation key, as printed")
        << DeviceKeybd << DeviceKeybd << Presses{{4, Qt::Key_Backslash}, {5, Qt::Key_Backslash}}
        << QStringLiteral("※「\\」キーが 2 か所で重複：上手の場札 1・2");
    QTest::newRow("two keys, a line each")
        << DeviceKeybd << DeviceKeybd << Presses{{1, Qt::Key_J}, {4, Qt::Key_L}, {8, Qt::Key_L}}
        << QStringLiteral(
               "※「J」キーが 2 か所で重複：下手の場札 1・2\n"
               "※「L」キーが 3 か所で重複：下手の場札 3、上手の場札 1、いっせのせキー");
    QTest::newRow("four jobs") << DeviceKeybd << DeviceKeybd
                               << Presses{{1, Qt::Key_J}, {4, Qt::Key_J}, {8, Qt::Key_J}}
                               << QStringLiteral(
                                      "※「J」キーが 4 か所で重複：下手の場札 1・2、上手の場札 1、"
                                      "いっせのせキー");
    QTest::newRow("a key in every list")
        << DeviceKeybd << DeviceKeybd
        << Presses{{1, Qt::Key_J}, {2, Qt::Key_J}, {3, Qt::Key_J}, {4, Qt::Key_J},
                   {5, Qt::Key_J}, {6, Qt::Key_J}, {7, Qt::Key_J}, {8, Qt::Key_J}}
        << QStringLiteral(
               "※「J」キーが 9 か所で重複：下手の場札 1・2・3・4、上手の場札 1・2・3・4、"
               "いっせのせキー");
    // A side at the mouse plays with no keys, so its lists are left out of the count.
    QTest::newRow("keys of a side at the mouse do not clash")
        << DeviceKeybd << DeviceMouse << Presses{{4, Qt::Key_J}, {5, Qt::Key_J}} << QString();
}

void OptionsDialogTest::aKeyChosenTwiceIsFlagged() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(Presses, presses);
    QFETCH(QString, warning);
    TempSettings temp;
    temp.Settings.Device = {lower, upper};
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    for (const auto& [list, key] : presses) {
        QTest::keyClick(List(dialog, list), static_cast<Qt::Key>(key));
    }
    auto* line = Child<QLabel>(dialog, QStringLiteral("TxtKeyClash"));
    // The warning line is visible exactly when there is something to say, and without it the
    // dialog keeps its plain size.
    QCOMPARE(line->isVisible(), !warning.isEmpty());
    if (warning.isEmpty()) {
        QCOMPARE(dialog.size(), QSize(456, 400));
        return;
    }
    QCOMPARE(line->text(), warning);
    // Below the foot, inside the grown dialog, every line readable in full.
    QVERIFY(line->geometry().top() >=
            Child<QWidget>(dialog, QStringLiteral("FrameIsse"))->geometry().bottom());
    QVERIFY(dialog.rect().contains(line->geometry()));
    QVERIFY2(ShowsWholeText(*line), qPrintable(line->text()));
}

// Steps through a clash that comes and goes: A in list 0 meets the upper side's built-in A once
// that side has the keyboard, and stops counting when that side takes the mouse.
void OptionsDialogTest::theFlagFollowsEveryChoiceAndOkStillSaves() {
    TempSettings temp;
    temp.Settings.Device = {DeviceKeybd, DevicePaso};
    OptionsDialog dialog(temp.Settings, temp.Storage, temp.Random);
    dialog.show();
    auto* line = Child<QLabel>(dialog, QStringLiteral("TxtKeyClash"));
    QTest::keyClick(List(dialog, 0), Qt::Key_A);
    QVERIFY2(!line->isVisible(), "the computer's keys are not played");
    Click(dialog, QStringLiteral("SelKeybd(1)"));
    QVERIFY(line->isVisible());
    QVERIFY(dialog.height() > 400);
    Click(dialog, QStringLiteral("SelMouse(1)"));
    QVERIFY(!line->isVisible());
    QCOMPARE(dialog.size(), QSize(456, 400));
    // Return is the isse key's built-in choice, so the lower side now clashes with that instead.
    QTest::keyClick(List(dialog, 3), Qt::Key_Return);
    QVERIFY(line->isVisible());

    // The choice is allowed: OK stores and saves it as it is.
    Click(dialog, QStringLiteral("CmdOkay"));
    // 65 is A and 13 is Return: the clashing key is stored as chosen.
    QCOMPARE(temp.Settings.KeyCode[0], (std::array<std::int32_t, 4>{65, 75, 76, 13}));
    QCOMPARE(temp.Reloaded().KeyCode[0], (std::array<std::int32_t, 4>{65, 75, 76, 13}));
}

}  // namespace zoruka::testing

// The class needs its full name here, outside the namespace, and the moc file is included since
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(zoruka::testing::OptionsDialogTest)
#include "options_dialog_test.moc"
