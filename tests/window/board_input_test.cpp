// Clicks and keys on the board window, as a player makes them: what reaches the engine, with
// which button, and which keys start a match or play.

#include "window/board_window.h"

#include <QTest>

#include "engine/match_clock.h"
#include "tests/window/board_window_harness.h"

namespace zoruka {

using testing::Harness;

class BoardInputTest : public QObject {
    Q_OBJECT

  private slots:
    void fieldPressReachesTheEngineWithItsButton_data();
    void fieldPressReachesTheEngineWithItsButton();
    void pressesReachOnlyCardsHandsAndCounts_data();
    void pressesReachOnlyCardsHandsAndCounts();
    void enterPressesStartOnlyWhileItIsTheDefault();
    void bothEnterKeysDeclareIsseInPlay_data();
    void bothEnterKeysDeclareIsseInPlay();
    void plainKeysNeverReachTheStartButton();
    void slotKeysPlayAKeyboardSide();
};

void BoardInputTest::fieldPressReachesTheEngineWithItsButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("played");
    // With Right on, the left button aims at the left pile and any other at the right.
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
}

void BoardInputTest::fieldPressReachesTheEngineWithItsButton() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, played);
    Harness h([](GameSettings& s) { s.Right = FlagOn; });
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 2);
    h.Click(BaPic(2), button);
    if (played) {
        QCOMPARE(h.Record().PileTop[0], CardCode{19});
        QCOMPARE(h.Record().FieldCard[0][2], NoCard);
        QVERIFY(!h.Scene().IsShown(BaPic(2)));
        QCOMPARE(h.Record().FoulUntil[0], Tick{0});
    } else {
        QCOMPARE(h.Record().PileTop, (std::array<CardCode, 2>{5, 30}));
        QCOMPARE(h.Record().FieldCard[0][2], CardCode{19});
        QVERIFY(h.Record().FoulUntil[0] != 0);
        QVERIFY(h.Scene().IsShown(FoulPic(0)));
    }
}

void BoardInputTest::pressesReachOnlyCardsHandsAndCounts_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("stamps");
    QTest::newRow("upper field card of the computer") << BaPic(6) << true;
    QTest::newRow("computer's hand pile") << TePic(2) << true;
    QTest::newRow("lower count label") << TeTxt(0) << true;
    QTest::newRow("centre pile") << DaiPic(0) << false;
    QTest::newRow("go-mark at the hand") << GoTePic(0) << false;
    QTest::newRow("go-mark at the field") << GoBaPic(1) << false;
    QTest::newRow("foul mark") << FoulPic(1) << false;
    QTest::newRow("signal") << SigBackPic << false;
    QTest::newRow("signal lamp") << SigColor(1) << false;
    QTest::newRow("title") << TitlePic << false;
    QTest::newRow("result picture") << MsgWinPic << false;
}

void BoardInputTest::pressesReachOnlyCardsHandsAndCounts() {
    QFETCH(int, control);
    QFETCH(bool, stamps);
    Harness h;
    h.ShowActive();
    h.StartAndPlay();
    h.PutSixOfHeartsInSlot(0, 0);  // no stalemate: an isse declaration changes nothing
    if (!h.Scene().IsShown(control)) {
        const int shown =
            h.Scene().At(control).Parent >= 0 ? h.Scene().At(control).Parent : control;
        h.Scene().SetVisible(shown, true);
        h.Scene().SetVisible(control, true);
        if (control == MsgWinPic) {
            h.Scene().MoveControl(MsgWinPic, 276, 264, true);
        }
        h.Scene().BringToFront(shown);
        h.Window->ShowChanges();
    }
    const Match before = h.Record();
    h.Record().LastAction = 0;
    h.Fakes.Clock.Advance(7);
    h.Click(control);
    QCOMPARE(h.Record().LastAction, stamps ? h.Fakes.Clock.Now() : Tick{0});
    QCOMPARE(h.Record().FieldCard, before.FieldCard);
    QCOMPARE(h.Record().PileTop, before.PileTop);
    QCOMPARE(h.Record().FoulUntil, before.FoulUntil);
}

void BoardInputTest::enterPressesStartOnlyWhileItIsTheDefault() {
    Harness h;
    h.ShowActive();
    QTest::keyClick(h.Window.get(), Qt::Key_Return);
    QCOMPARE(h.Record().State, StateCountdown);
    QVERIFY(h.Window->MasterClockRunning());
    QVERIFY(h.StartButton()->isHidden());
    QVERIFY(!h.StartButton()->isDefault());

    // During a match Enter is the isse key: it is stamped, and starts nothing.
    for (int step = 0; step < 4; ++step) {
        h.Fakes.Clock.Advance(CountdownStepTime);
        h.Tick();
    }
    // A card that fits a pile: no stalemate, so the isse declaration is refused.
    h.PutSixOfHeartsInSlot(0, 0);
    const auto piles = h.Record().PileTop;
    h.Record().LastAction = 0;
    h.Fakes.Clock.Advance(3);
    QTest::keyClick(h.Board(), Qt::Key_Return);
    QCOMPARE(h.Record().State, StatePlaying);
    QCOMPARE(h.Record().PileTop, piles);
    QCOMPARE(h.Record().LastAction, h.Fakes.Clock.Now());

    // On the result screen the keypad's Enter starts the next match too.
    h.Window->Menus().Stop->trigger();
    h.MatchTable().Scene.PlaceStartButton(true, true);
    h.Window->ShowChanges();
    QCOMPARE(h.StartButton()->geometry().topLeft(), QPoint(252, 204));
    QTest::keyClick(h.Window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(h.Record().State, StateCountdown);
}

void BoardInputTest::bothEnterKeysDeclareIsseInPlay_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << Qt::KeyboardModifiers() << int{Qt::Key_Return};
    QTest::newRow("keypad Enter") << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << int{Qt::Key_Enter};
}

// With the default settings Enter is the isse key: at a stalemate either Enter key declares
// the flip for the person, and the countdown starts.
void BoardInputTest::bothEnterKeysDeclareIsseInPlay() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, key);
    Harness h;
    h.ShowActive();
    h.StartAndPlay();
    // Nines on both fields, a 4 and a queen on the piles: nothing fits, the hands are full.
    Match& m = h.Record();
    for (auto& side : m.FieldCard) {
        side.fill(9);
    }
    m.PileTop = {4, 12};
    QVERIFY(IsStalemate(h.MatchTable()));
    QTest::keyClick(h.Board(), static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(m.FlipChoice[0], FlipFromHand);
    QCOMPARE(m.State, StateCountdown);
}

void BoardInputTest::plainKeysNeverReachTheStartButton() {
    Harness h;
    h.ShowActive();
    h.StartButton()->setFocus();
    QVERIFY(h.StartButton()->hasFocus());
    // Space would click a focused push button.
    QTest::keyClick(h.StartButton(), Qt::Key_Space);
    QTest::keyClick(h.StartButton(), Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(h.Record().State, StateIdle);
    QVERIFY(!h.Window->MasterClockRunning());
}

void BoardInputTest::slotKeysPlayAKeyboardSide() {
    Harness h([](GameSettings& s) { s.Device[0] = DeviceKeybd; });
    h.ShowActive();
    h.StartAndPlay();
    // The lower side's keys are J, K, L and ';'; Shift does not matter.
    h.PutSixOfHeartsInSlot(0, 3);
    QTest::keyClick(h.Board(), Qt::Key_Colon, Qt::ShiftModifier);
    QCOMPARE(h.Record().PileTop[0], CardCode{19});
    QCOMPARE(h.Record().FieldCard[0][3], NoCard);
    h.PutSixOfHeartsInSlot(0, 0);
    QTest::keyClick(h.Board(), Qt::Key_J);
    QCOMPARE(h.Record().PileTop[0], CardCode{19});
    QCOMPARE(h.Record().FieldCard[0][0], NoCard);
}

}  // namespace zoruka

QTEST_MAIN(zoruka::BoardInputTest)
#include "board_input_test.moc"
