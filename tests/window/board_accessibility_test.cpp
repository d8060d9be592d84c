// What a screen reader hears of the board: the tree of shown items after a deal, with the
// cards named in the interface's language, and the events a play, a countdown step and the
// end of a match send.

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/interface_translators.h"
#include "engine/match_clock.h"
#include "engine/match_commands.h"
#include "tests/support/window_fakes.h"
#include "window/board_accessibility.h"
#include "window/board_view.h"
#include "window/board_window.h"

namespace zoruka {
namespace {

// One event as an assistive technology receives it.
struct Heard {
    QAccessible::Event Type;
    QString Name;
};

// The window on fakes with a recorder in place of the platform's accessibility bridge. The
// recorder is set before the window is shown, so events sent from then on are kept as well.
struct Harness : testing::WindowOnFakes {
    Harness() {
        Window->Board()->SetAccessibilityAnnouncer([this](QAccessibleEvent* event) {
            QAccessibleInterface* iface = event->accessibleInterface();
            // The name is copied as the event arrives, because the same item may be called
            // something else a step later. An event without an interface is kept with an empty
            // name.
            Announcements.push_back(
                {event->type(), iface ? iface->text(QAccessible::Name) : QString()});
        });
        Window->show();
    }

    QAccessibleInterface* BoardInterface() {
        return QAccessible::queryAccessibleInterface(Window->Board());
    }
    // The shown child of the board with this description, or its name.
    QAccessibleInterface* Item(const QString& text) {
        // Matches either text, so a card is found by its place and a mark by its name. The first
        // match in child order wins, and null means that no shown item answers to the text, which
        // the tests use to prove that something is gone.
        QAccessibleInterface* b = BoardInterface();
        for (int i = 0; i < b->childCount(); ++i) {
            QAccessibleInterface* item = b->child(i);
            if (item->text(QAccessible::Description) == text ||
                item->text(QAccessible::Name) == text) {
                return item;
            }
        }
        return nullptr;
    }
    // Looks through everything recorded since the last clear, whatever the order; both type and
    // name must match exactly.
    bool HeardEvent(QAccessible::Event type, const QString& name) const {
        return std::any_of(Announcements.begin(), Announcements.end(),
                           [&](const Heard& h) { return h.Type == type && h.Name == name; });
    }

    std::vector<Heard> Announcements;
};

}  // namespace

class BoardAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void cardsAreNamedInTheInterfacesLanguage_data();
    void cardsAreNamedInTheInterfacesLanguage();
    void theTreeAfterADealListsTheShownCards();
    void aPlayACountdownStepAndTheEndAreAnnounced();
    void theBoardSpeaksEnglishUnderEnglish();
};

// Cards count through the suits in the order spades, hearts, diamonds, clubs, 13 to each: the 7 of
// hearts is 13 + 7 = 20 and the queen of clubs 39 + 12 = 51. The joker follows at 53, and 0 is a
// card seen from the back.
void BoardAccessibilityTest::cardsAreNamedInTheInterfacesLanguage_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("english");
    QTest::newRow("ace of spades") << 1 << "スペードのA"
                                   << "Ace of spades";
    QTest::newRow("7 of hearts") << 20 << "ハートの7"
                                 << "7 of hearts";
    QTest::newRow("10 of diamonds") << 36 << "ダイヤの10"
                                    << "10 of diamonds";
    QTest::newRow("jack of diamonds") << 37 << "ダイヤのJ"
                                      << "Jack of diamonds";
    QTest::newRow("queen of clubs") << 51 << "クラブのQ"
                                    << "Queen of clubs";
    QTest::newRow("king of clubs") << 52 << "クラブのK"
                                   << "King of clubs";
    QTest::newRow("joker") << 53 << "ジョーカー"
                           << "Joker";
    QTest::newRow("back") << 0 << "伏せたカード"
                          << "Face-down card";
}

void BoardAccessibilityTest::cardsAreNamedInTheInterfacesLanguage() {
    QFETCH(int, card);
    QFETCH(QString, japanese);
    QFETCH(QString, english);
    QCOMPARE(CardName(static_cast<std::int16_t>(card)), japanese);
    // The Japanese name is checked before the translators exist. They last until the end of this
    // row, and the next row counts on Japanese being back.
    const InterfaceTranslators translators(InterfaceLanguage::English);
    QCOMPARE(CardName(static_cast<std::int16_t>(card)), english);
}

void BoardAccessibilityTest::theTreeAfterADealListsTheShownCards() {
    Harness h;
    QAccessibleInterface* board = h.BoardInterface();
    QVERIFY(board != nullptr);
    QCOMPARE(board->role(), QAccessible::Pane);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("盤面"));

    // The idle screen: the title, both hand piles and the Start button.
    QVERIFY(h.Item(QStringLiteral("ゾルカ")) != nullptr);
    // The Start button is the last child of the board while it is shown.
    QCOMPARE(board->child(board->childCount() - 1)->object(), h.Window->Board()->StartButton());

    h.StartAndPlay();
    // The title belongs to the idle screen only, so it must have left the tree once play begins.
    QCOMPARE(h.Item(QStringLiteral("ゾルカ")), nullptr);
    for (int side = 0; side < SideCount; ++side) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const QString place =
                QStringLiteral("%1の場札 %2")
                    .arg(side == 0 ? QStringLiteral("下手") : QStringLiteral("上手"))
                    .arg(slot + 1);
            // The place is the item's description and the card its name, so the item is looked up
            // by place and then checked against the match record.
            QAccessibleInterface* item = h.Item(place);
            QVERIFY2(item != nullptr, qPrintable(place));
            const auto card =
                h.Record()
                    .FieldCard[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)];
            QCOMPARE(item->text(QAccessible::Name), CardName(card));
            QCOMPARE(item->parent(), board);
            // Parent, child and index must agree, or a screen reader walking the tree would lose
            // its way.
            QCOMPARE(board->child(board->indexOfChild(item)), item);
            // Where the card is painted, and what is found there.
            const Rect onBoard = h.MatchTable().Scene.BoundsOnBoard(BaPic(side * SlotCount + slot));
            // Accessible rectangles are in screen coordinates. Board pixels can be mapped directly
            // because the board is shown unzoomed here; side 1, slot 2 is control 1 * 4 + 2 = 6.
            const QRect expected(h.Window->Board()->mapToGlobal(QPoint(onBoard.Left, onBoard.Top)),
                                 QSize(onBoard.Width, onBoard.Height));
            QCOMPARE(item->rect(), expected);
            QCOMPARE(board->childAt(expected.center().x(), expected.center().y()), item);
        }
    }
    for (int pile = 0; pile < 2; ++pile) {
        QAccessibleInterface* top =
            h.Item(pile == 0 ? QStringLiteral("左の台札") : QStringLiteral("右の台札"));
        QVERIFY(top != nullptr);
        QCOMPARE(top->text(QAccessible::Name),
                 CardName(h.Record().PileTop[static_cast<std::size_t>(pile)]));
    }
    const int lowerHand = h.Record().HandCount[0];
    // The count is part of the text looked for, so a stale number would leave the item unfound.
    QVERIFY(h.Item(QStringLiteral("下手の手札 残り %1 枚").arg(lowerHand)) != nullptr);
    // No signal once the countdown is over, no foul, no result; the Start button is hidden.
    QCOMPARE(h.Item(QStringLiteral("信号 消灯")), nullptr);
    // A hidden button still exists as a widget, so the children are searched for the object
    // itself.
    for (int i = 0; i < board->childCount(); ++i) {
        QVERIFY(board->child(i)->object() != h.Window->Board()->StartButton());
    }
}

void BoardAccessibilityTest::aPlayACountdownStepAndTheEndAreAnnounced() {
    Harness h;
    // A countdown step lights the next lamp: the signal's name changes.
    h.Window->Menus().Start->trigger();
    // The signal appears with the start, before any lamp is lit, and is announced under its unlit
    // name.
    QVERIFY(h.HeardEvent(QAccessible::ObjectShow, QStringLiteral("信号 消灯")));
    h.Fakes.Clock.Advance(CountdownStepTime);
    h.Tick();
    QVERIFY(h.HeardEvent(QAccessible::NameChanged, QStringLiteral("信号 緑")));
    // The first of the four countdown steps was taken above; these three finish it. The red signal
    // is gone from the board by then, but its announcement is still in the record.
    for (int step = 1; step < 4; ++step) {
        h.Fakes.Clock.Advance(CountdownStepTime);
        h.Tick();
    }
    QVERIFY(h.HeardEvent(QAccessible::NameChanged, QStringLiteral("信号 赤")));

    // A card played onto a pile: its slot goes and the pile's top card is named anew.
    h.Record().PileTop = {5, 30};
    // Card 19 is the 6 of hearts (13 + 6). It fits the 5 of spades on the left pile but not the 4
    // of diamonds, card 30, on the right, so the play can only go left.
    h.Record().FieldCard[0][0] = 19;
    // The record and the scene are separate, so a card placed by hand has to be put into both.
    h.MatchTable().Scene.ShowCard(BaPic(0), 19);
    h.Window->ShowChanges();
    // Drops the events of the countdown and of this setup, so that the checks below hear only the
    // play and what follows it.
    h.Announcements.clear();
    PressFieldCard(h.MatchTable(), LocalPress({0, 0}, h.MatchTable().Scene.ShownCard(BaPic(0)),
                                              PileChoice::Either, PressDevice::Mouse));
    h.Window->ShowChanges();
    // The emptied slot is announced as hidden with no name, since it no longer shows a card.
    QVERIFY(h.HeardEvent(QAccessible::ObjectHide, QString()));
    QVERIFY(h.HeardEvent(QAccessible::NameChanged, QStringLiteral("ハートの6")));

    // The end of a match is shown and told at once.
    h.MatchTable().Settings.Device = {DevicePaso, DevicePaso};
    // Two computer sides finish the match on the manual clock. The limit of 200000 ticks turns a
    // match that never ends into a failed check below instead of a hang.
    for (int i = 0; i < 200000 && h.Record().State != StateIdle; ++i) {
        h.Fakes.Clock.Advance(MasterClockPeriod);
        h.Tick();
    }
    QCOMPARE(h.Record().State, StateIdle);
    const auto alert = std::find_if(h.Announcements.begin(), h.Announcements.end(),
                                    [](const Heard& e) { return e.Type == QAccessible::Alert; });
    QVERIFY(alert != h.Announcements.end());
    // Who wins is left to the play, so each of the five possible results is accepted.
    const QStringList results{"下手の勝ち", "下手の負け", "上手の勝ち", "上手の負け", "引分け"};
    QVERIFY2(results.contains(alert->Name), qPrintable(alert->Name));
    // What was announced must also stand on the board under the same name.
    QVERIFY(h.Item(alert->Name) != nullptr);
}

void BoardAccessibilityTest::theBoardSpeaksEnglishUnderEnglish() {
    // Built before the harness, so the window is created with English already in force, and
    // destroyed after it.
    const InterfaceTranslators translators(InterfaceLanguage::English);
    Harness h;
    QCOMPARE(h.BoardInterface()->text(QAccessible::Name), QStringLiteral("Board"));
    QVERIFY(h.Item(QStringLiteral("Zoruka")) != nullptr);
    h.Window->Menus().Start->trigger();
    h.Fakes.Clock.Advance(CountdownStepTime);
    h.Tick();
    QVERIFY(h.HeardEvent(QAccessible::NameChanged, QStringLiteral("Signal green")));
    for (int step = 1; step < 4; ++step) {
        h.Fakes.Clock.Advance(CountdownStepTime);
        h.Tick();
    }
    // Places are numbered from 1 for the listener, so field card 4 of the upper side is
    // FieldCard[1][3].
    QAccessibleInterface* first = h.Item(QStringLiteral("Upper side, field card 4"));
    QVERIFY(first != nullptr);
    QCOMPARE(first->text(QAccessible::Name), CardName(h.Record().FieldCard[1][3]));
    QVERIFY(h.Item(QStringLiteral("Right pile")) != nullptr);
    QVERIFY(
        h.Item(QStringLiteral("Lower side's hand, %1 cards left").arg(h.Record().HandCount[0])) !=
        nullptr);
}

}  // namespace zoruka

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(zoruka::BoardAccessibilityTest)
#include "board_accessibility_test.moc"
