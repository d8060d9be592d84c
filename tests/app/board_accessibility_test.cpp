// What a screen reader hears of the board: the tree of shown items after a deal, with the
// cards named in the interface's language, and the events a play, a countdown step and the
// end of a match send.

#include <QAccessible>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/interface_translators.h"
#include "engine/match_clock.h"
#include "engine/match_commands.h"
#include "engine/match_end.h"
#include "link/board_link.h"
#include "link/board_picture.h"
#include "tests/support/window_fakes.h"
#include "window/board_accessibility.h"
#include "window/board_view.h"
#include "window/board_window.h"
#include "window/network_commands.h"

namespace zoruka {
namespace {

// One event as an assistive technology receives it.
struct Heard {
    QAccessible::Event Type;
    QString Name;
    QAccessible::Role Role;
};

struct Harness : testing::WindowOnFakes {
    Harness() {
        Window->Board()->SetAccessibilityAnnouncer([this](QAccessibleEvent* event) {
            QAccessibleInterface* iface = event->accessibleInterface();
            Announcements.push_back({event->type(),
                                     iface ? iface->text(QAccessible::Name) : QString(),
                                     iface ? iface->role() : QAccessible::NoRole});
        });
        Window->show();
    }

    QAccessibleInterface* BoardInterface() {
        return QAccessible::queryAccessibleInterface(Window->Board());
    }
    // The shown child of the board with this description, or its name.
    QAccessibleInterface* Item(const QString& text) {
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
    // The notification a screen reader finds in the board's news line, a status line among
    // the board's children: there it is spoken by its text alone.
    QAccessibleInterface* ShownNews() {
        QAccessibleInterface* b = BoardInterface();
        for (int i = 0; i < b->childCount(); ++i) {
            QAccessibleInterface* line = b->child(i);
            if (line->role() == QAccessible::StatusBar && line->childCount() == 1 &&
                line->child(0)->role() == QAccessible::Notification &&
                line->child(0)->parent() == line && line->parent() == b) {
                return line->child(0);
            }
        }
        return nullptr;
    }
    bool HeardEvent(QAccessible::Event type, const QString& name) const {
        return std::any_of(Announcements.begin(), Announcements.end(),
                           [&](const Heard& h) { return h.Type == type && h.Name == name; });
    }
    // What a screen reader speaks: each time the board's notification shows, its text.
    QStringList News() const {
        QStringList told;
        for (const Heard& h : Announcements) {
            if (h.Type == QAccessible::ObjectShow && h.Role == QAccessible::Notification) {
                told << h.Name;
            }
        }
        return told;
    }
    bool Told(const QString& news) const {
        const QStringList told = News();
        return std::any_of(told.begin(), told.end(),
                           [&](const QString& each) { return each.contains(news); });
    }

    std::vector<Heard> Announcements;
};

// A guest's link as its board sees it: no rules here, the host's match state shown, its own
// person below and the host's above.
struct ShowingLink final : BoardLink {
    explicit ShowingLink(Table& table) : Own(table) {}
    void SetBoardWatcher(std::function<void()> /*boardChanged*/) override {}
    bool RunsRules() const override { return false; }
    void MatchStarting() override {}
    void MasterClockBeat() override {}
    void BoardChanged() override {}
    Presser PresserHere() const override { return {Own.Settings, {false, true}, Own.Scene}; }
    void Press(const BoardCommand& /*command*/) override {}
    void StopAsked() override {}
    MatchState ShownState() const override { return State; }
    Table& Own;
    MatchState State = StateIdle;
};

struct NoNetwork final : NetworkCommands {
    void HostMatch() override {}
    void HostOverInternet() override {}
    void JoinWithInvitation() override {}
    void JoinMatch() override {}
    void LeaveMatch() override {}
    std::optional<int> HostLevel() const override { return std::nullopt; }
};

}  // namespace

class BoardAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void cardsAreNamedInTheInterfacesLanguage_data();
    void cardsAreNamedInTheInterfacesLanguage();
    void theTreeAfterADealListsTheShownCards();
    void aPlayACountdownStepAndTheEndAreAnnounced();
    void aPersonHearsTheirFoulsTheirCardsAndTheResult();
    void countsAndResultsAreReadFromTheMatch();
    void theNewsWaitsItsTurnAndKeepsUp();
    void manyRefillsAreToldAsTheWholeField_data();
    void manyRefillsAreToldAsTheWholeField();
    void aGuestsBoardTellsTheMatchItShows();
    void keysSayTheFieldAndThePilesAgain();
    void theJoinCodeIsToldDigitByDigit();
    void theBoardSpeaksEnglishUnderEnglish();
    void aNewsIsGivenTheTimeItTakesToSay_data();
    void aNewsIsGivenTheTimeItTakesToSay();
};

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
    QCOMPARE(board->child(board->childCount() - 1)->object(), h.Window->Board()->StartButton());

    h.StartAndPlay();
    QCOMPARE(h.Item(QStringLiteral("ゾルカ")), nullptr);
    for (int side = 0; side < SideCount; ++side) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const QString place =
                QStringLiteral("%1の場札 %2")
                    .arg(side == 0 ? QStringLiteral("下手") : QStringLiteral("上手"))
                    .arg(slot + 1);
            QAccessibleInterface* item = h.Item(place);
            QVERIFY2(item != nullptr, qPrintable(place));
            const auto card =
                h.Record()
                    .FieldCard[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)];
            QCOMPARE(item->text(QAccessible::Name), CardName(card));
            QCOMPARE(item->parent(), board);
            QCOMPARE(board->child(board->indexOfChild(item)), item);
            // Where the card is painted, and what is found there.
            // At the size the board is shown at, which a small screen makes smaller.
            const QRect onWidget = h.Window->Board()->OnWidget(
                h.MatchTable().Scene.BoundsOnBoard(BaPic(side * SlotCount + slot)));
            const QRect expected(h.Window->Board()->mapToGlobal(onWidget.topLeft()),
                                 onWidget.size());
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
    QVERIFY(h.Item(QStringLiteral("下手の手札 残り %1 枚").arg(lowerHand)) != nullptr);
    // No signal once the countdown is over, no foul, no result; the Start button is hidden.
    QCOMPARE(h.Item(QStringLiteral("信号 消灯")), nullptr);
    for (int i = 0; i < board->childCount(); ++i) {
        QVERIFY(board->child(i)->object() != h.Window->Board()->StartButton());
    }
}

void BoardAccessibilityTest::aPlayACountdownStepAndTheEndAreAnnounced() {
    Harness h;
    // A countdown step lights the next lamp: the signal's name changes.
    h.Window->Menus().Start->trigger();
    QVERIFY(h.HeardEvent(QAccessible::ObjectShow, QStringLiteral("信号 消灯")));
    h.Fakes.Clock.Advance(CountdownStepTime);
    h.Tick();
    QVERIFY(h.HeardEvent(QAccessible::NameChanged, QStringLiteral("信号 緑")));
    for (int step = 1; step < 4; ++step) {
        h.Fakes.Clock.Advance(CountdownStepTime);
        h.Tick();
    }
    QVERIFY(h.HeardEvent(QAccessible::NameChanged, QStringLiteral("信号 赤")));

    // A card played onto a pile: its slot goes and the pile's top card is named anew.
    h.Record().PileTop = {5, 30};
    h.Record().FieldCard[0][0] = 19;
    h.MatchTable().Scene.ShowCard(BaPic(0), 19);
    h.Window->ShowChanges();
    h.Announcements.clear();
    PressFieldCard(h.MatchTable(), LocalPress({0, 0}, h.MatchTable().Scene.ShownCard(BaPic(0)),
                                              PileChoice::Either, PressDevice::Mouse));
    h.Window->ShowChanges();
    QVERIFY(h.HeardEvent(QAccessible::ObjectHide, QString()));
    QVERIFY(h.HeardEvent(QAccessible::NameChanged, QStringLiteral("ハートの6")));

    // The end of a match is shown and told at once.
    h.MatchTable().Settings.Device = {DevicePaso, DevicePaso};
    for (int i = 0; i < 200000 && h.Record().State != StateIdle; ++i) {
        h.Fakes.Clock.Advance(MasterClockPeriod);
        h.Tick();
    }
    QCOMPARE(h.Record().State, StateIdle);
    const QStringList results{"下手の勝ち", "下手の負け", "上手の勝ち", "上手の負け", "引分け"};
    const QString last = h.News().value(h.News().size() - 1);
    // The result comes first in the news of the last play.
    QVERIFY2(std::any_of(results.begin(), results.end(),
                         [&](const QString& result) { return last.startsWith(result); }),
             qPrintable(last));
}

// The lower side at the mouse: the deal of its own cards, the flip, a foul, the end of the
// lock-out and a card it plays are told through the notification, card first; the countdown
// and the computer's field cards are not.
void BoardAccessibilityTest::aPersonHearsTheirFoulsTheirCardsAndTheResult() {
    Harness h;
    h.MatchTable().Settings.Right = FlagOn;
    h.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.Window.get()));
    h.Window->Menus().Start->trigger();
    QStringList own;
    for (int slot = 0; slot < SlotCount; ++slot) {
        own << RankOnlyName(h.Record().FieldCard[0][static_cast<std::size_t>(slot)]);
    }
    QCOMPARE(h.News(), QStringList{QStringLiteral("場札 ") + own.join(QStringLiteral("、"))});
    const Tick dealSaid = SpeakingTime(h.News().last());
    h.Announcements.clear();
    for (int step = 0; step < 4; ++step) {
        h.Fakes.Clock.Advance(CountdownStepTime);
        h.Tick();
    }
    QCOMPARE(h.Record().State, StatePlaying);
    // Nothing under the countdown, and the flip only once the deal has been said; then both
    // cards turned up, each with its pile.
    if (dealSaid > 4 * CountdownStepTime) {
        QCOMPARE(h.News(), QStringList{});
        h.Fakes.Clock.Advance(dealSaid - 4 * CountdownStepTime);
        h.Tick();
    }
    QCOMPARE(h.News(), QStringList{QStringLiteral("めくり %1、左。%2、右")
                                       .arg(RankOnlyName(h.Record().PileTop[0]),
                                            RankOnlyName(h.Record().PileTop[1]))});
    // The notification in the board's news line has the last news as its name.
    QAccessibleInterface* news = h.ShownNews();
    QVERIFY(news != nullptr);
    QCOMPARE(news->text(QAccessible::Name), h.News().last());
    // The board holds the keyboard focus during play.
    QVERIFY(h.Window->Board()->hasFocus());

    h.Record().PileTop = {5, 30};
    h.Record().FieldCard[0][0] = 19;
    h.MatchTable().Scene.ShowCard(BaPic(0), 19);
    h.Window->ShowChanges();
    h.Fakes.Clock.Advance(SpeakingTime(h.News().last()));
    h.Window->ShowChanges();
    h.Announcements.clear();
    // A foul is told at once, while the last news is still being said.
    PressFieldCard(h.MatchTable(), LocalPress({0, 0}, h.MatchTable().Scene.ShownCard(BaPic(0)),
                                              PileChoice::Right, PressDevice::Mouse));
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{QStringLiteral("お手つき")});
    QAccessibleInterface* foul = h.ShownNews();
    QVERIFY(foul != nullptr);
    QCOMPARE(foul->text(QAccessible::Name), QStringLiteral("お手つき"));
    h.Announcements.clear();
    for (int i = 0; i < 100 && h.Record().Fouled[0]; ++i) {
        h.Fakes.Clock.Advance(MasterClockPeriod);
        h.Tick();
    }
    h.Fakes.Clock.Advance(SpeakingTime(QStringLiteral("お手つき")));
    h.Tick();
    QVERIFY2(h.Told(QStringLiteral("お手つき おわり")), qPrintable(h.News().join('|')));
    // A reader that asks for the foul's news only now, after the next news, still hears it.
    QCOMPARE(foul->text(QAccessible::Name), QStringLiteral("お手つき"));
    h.Fakes.Clock.Advance(SpeakingTime(h.News().last()));
    h.Announcements.clear();
    PressFieldCard(h.MatchTable(), LocalPress({0, 0}, h.MatchTable().Scene.ShownCard(BaPic(0)),
                                              PileChoice::Left, PressDevice::Mouse));
    h.Window->ShowChanges();
    // The player's own play: the card, then its pile.
    QVERIFY2(h.Told(QStringLiteral("6、左")), qPrintable(h.News().join('|')));
}

// While a news is being said the next waits; the new tops of a pile are told in turn, and
// what waits is told, merged, once the last news has been said; the cards by rank, all the
// rules look at. A foul or the result does not wait.
void BoardAccessibilityTest::theNewsWaitsItsTurnAndKeepsUp() {
    Harness h;
    h.StartAndPlay();
    // The flip is told once the deal has been said.
    if (!h.News().last().startsWith(QStringLiteral("めくり "))) {
        h.Fakes.Clock.Advance(SpeakingTime(h.News().last()));
        h.Window->ShowChanges();
    }
    const QString flip = h.News().last();
    QVERIFY2(flip.startsWith(QStringLiteral("めくり ")), qPrintable(flip));
    h.Announcements.clear();
    h.Record().PileTop[0] = 20;  // the upper side plays the 7 of hearts, then the 8
    h.Window->ShowChanges();
    h.Record().PileTop[0] = 21;
    h.Window->ShowChanges();
    h.Record().PileTop[1] = 30;
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{});
    h.Fakes.Clock.Advance(SpeakingTime(flip) + 1);
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{QStringLiteral("7 8、左。4、右")});

    // A flip makes what waited of the piles out of date: only the flip's cards are told.
    h.Announcements.clear();
    h.Record().PileTop[0] = 22;
    h.Window->ShowChanges();
    h.Record().State = StateCountdown;
    h.Window->ShowChanges();
    h.Record().PileTop = {40, 2};
    h.Record().State = StatePlaying;
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{});
    h.Fakes.Clock.Advance(SpeakingTime(QStringLiteral("7 8、左。4、右")) + 1);
    h.Window->ShowChanges();
    QCOMPARE(h.News(),
             QStringList{
                 QStringLiteral("めくり %1、左。%2、右").arg(RankOnlyName(40), RankOnlyName(2))});

    // Told at once: a foul, with what waits after it, and the result.
    h.Announcements.clear();
    h.Record().PileTop[1] = 31;
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{});
    h.Record().Fouled[0] = true;
    h.MatchTable().Scene.SetVisible(FoulPic(0), true);
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{QStringLiteral("お手つき。5、右")});
    FinishGame(h.MatchTable(), MatchResult::LowerWon);
    h.Window->ShowChanges();
    QVERIFY2(h.News().last().startsWith(QStringLiteral("下手の勝ち")),
             qPrintable(h.News().join('|')));
}

void BoardAccessibilityTest::manyRefillsAreToldAsTheWholeField_data() {
    QTest::addColumn<int>("refills");
    QTest::newRow("two, each with its place") << 2;
    QTest::newRow("three, the whole field") << 3;
    QTest::newRow("four, the whole field") << 4;
}

void BoardAccessibilityTest::manyRefillsAreToldAsTheWholeField() {
    QFETCH(int, refills);
    Harness h;
    h.StartAndPlay();
    // Once the deal and the flip have been said, a play is told at once, and what comes while
    // it is being said waits.
    for (int i = 0; i < 2; ++i) {
        h.Fakes.Clock.Advance(SpeakingTime(h.News().last()) + 1);
        h.Window->ShowChanges();
    }
    h.Fakes.Clock.Advance(SpeakingTime(h.News().last()) + 1);
    h.Announcements.clear();
    h.Record().PileTop[0] = 20;
    h.Window->ShowChanges();
    QCOMPARE(h.News().size(), 1);
    const QString play = h.News().last();
    h.Announcements.clear();
    QStringList field;
    QStringList each;
    for (int slot = 0; slot < SlotCount; ++slot) {
        auto& card = h.Record().FieldCard[0][static_cast<std::size_t>(slot)];
        if (slot < refills) {
            card = static_cast<CardCode>(40 + slot);
            h.MatchTable().Scene.ShowCard(BaPic(slot), card);
            each << QStringLiteral("%1 %2番").arg(RankOnlyName(card)).arg(slot + 1);
        }
        field << RankOnlyName(card);
    }
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{});
    h.Fakes.Clock.Advance(SpeakingTime(play) + 1);
    h.Window->ShowChanges();
    QCOMPARE(h.News(), QStringList{refills >= 3 ? QStringLiteral("場札 ") + field.join(' ')
                                                : each.join(QStringLiteral("。"))});
}

// A guest's board runs no rules: what it says of the piles, the hands, its own fouls and the
// result comes from the host's picture it shows, turned so that its own side is below.
void BoardAccessibilityTest::aGuestsBoardTellsTheMatchItShows() {
    Harness host;
    host.StartAndPlay();
    host.Record().HandCount = {21, 22};
    host.MatchTable().Scene.UpdateHandDisplay(0, 21, true);
    host.MatchTable().Scene.UpdateHandDisplay(1, 22, true);
    host.Window->ShowChanges();

    Harness guest;
    NoNetwork network;
    ShowingLink link(guest.MatchTable());
    guest.Window->SetNetwork(&network);
    guest.Window->SetLink(&link);
    const auto show = [&](MatchState state) {
        link.State = state;
        ShowMirrored(TakePicture(host.MatchTable().Scene, static_cast<std::uint8_t>(state)),
                     guest.MatchTable().Scene);
        guest.Window->ShowChanges();
    };
    show(StatePlaying);
    QVERIFY(guest.Item(QStringLiteral("下手の手札 残り 22 枚")) != nullptr);
    QVERIFY(guest.Item(QStringLiteral("上手の手札 残り 21 枚")) != nullptr);
    QCOMPARE(guest.Item(QStringLiteral("左の台札"))->text(QAccessible::Name),
             CardName(host.Record().PileTop[1]));
    QCOMPARE(guest.Item(QStringLiteral("右の台札"))->text(QAccessible::Name),
             CardName(host.Record().PileTop[0]));

    // A new top of the host's left pile is the guest's right; a foul of the host's upper side
    // is the guest's own.
    guest.Fakes.Clock.Advance(10000);
    guest.Announcements.clear();
    host.Record().PileTop[0] = 20;
    host.MatchTable().Scene.ShowCard(DaiPic(host.Record().PileFace[0]), 20);
    host.MatchTable().Scene.BringToFront(DaiPic(host.Record().PileFace[0]));
    host.Record().Fouled[1] = true;
    host.MatchTable().Scene.SetVisible(FoulPic(1), true);
    host.Window->ShowChanges();
    show(StatePlaying);
    QCOMPARE(guest.News(), QStringList{QStringLiteral("お手つき。7、右")});

    FinishGame(host.MatchTable(), MatchResult::UpperWon);
    host.Window->ShowChanges();
    show(StateIdle);
    QVERIFY2(guest.Told(QStringLiteral("下手の勝ち")), qPrintable(guest.News().join('|')));
    QVERIFY(guest.Item(QStringLiteral("上手の負け")) != nullptr);
    guest.Window->SetLink(nullptr);
}

// The count a hand item says, a pile's top card and the result are the record's, wherever the
// pictures stand and whatever they show.
void BoardAccessibilityTest::countsAndResultsAreReadFromTheMatch() {
    Harness h;
    h.StartAndPlay();
    h.Record().HandCount[0] = 17;
    h.MatchTable().Scene.UpdateHandDisplay(0, 3, true);
    h.Window->ShowChanges();
    QVERIFY(h.Item(QStringLiteral("下手の手札 残り 17 枚")) != nullptr);
    h.Record().PileTop[0] = 20;
    QCOMPARE(h.Item(QStringLiteral("左の台札"))->text(QAccessible::Name),
             QStringLiteral("ハートの7"));

    FinishGame(h.MatchTable(), MatchResult::UpperWon);
    h.Window->ShowChanges();
    // The player at the lower side hears their own result.
    QCOMPARE(h.News().last(), QStringLiteral("下手の負け"));
    for (const int picture : {MsgWinPic, MsgLosePic, MsgDrawPic}) {
        h.MatchTable().Scene.MoveControl(picture, 0, 0, false);
    }
    h.Window->ShowChanges();
    QVERIFY(h.Item(QStringLiteral("上手の勝ち")) != nullptr);
    QVERIFY(h.Item(QStringLiteral("下手の負け")) != nullptr);
}

// F5 says the player's own field cards, F6 both pile tops, at once and without touching the
// match; a side that plays with one of those keys keeps its play.
void BoardAccessibilityTest::keysSayTheFieldAndThePilesAgain() {
    Harness h;
    h.MatchTable().Settings.Device = {DeviceKeybd, DevicePaso};
    h.StartAndPlay();
    h.Record().FieldCard[0][1] = NoCard;
    h.MatchTable().Scene.SetVisible(BaPic(1), false);
    h.Window->ShowChanges();
    const Match before = h.Record();
    const auto card = [&h](int slot) {
        return CardName(h.Record().FieldCard[0][static_cast<std::size_t>(slot)]);
    };
    const auto press = [&h](Qt::Key key) {
        h.Announcements.clear();
        QTest::keyClick(h.Window->Board(), key);
    };
    press(Qt::Key_F5);
    QCOMPARE(h.News(),
             QStringList{QStringLiteral("場札 %1、なし、%2、%3").arg(card(0), card(2), card(3))});
    press(Qt::Key_F6);
    QCOMPARE(h.News(), QStringList{QStringLiteral("%1、左。%2、右")
                                       .arg(CardName(h.Record().PileTop[0]),
                                            CardName(h.Record().PileTop[1]))});
    QVERIFY(h.Record() == before);

    // F6 as the lower side's first key plays that card.
    h.MatchTable().Settings.KeyCode[0][0] = HearPilesKey;
    h.Record().FieldCard[0][0] = 19;  // the 6 of hearts onto the 5 of spades
    h.MatchTable().Scene.ShowCard(BaPic(0), 19);
    h.Record().PileTop[0] = 5;
    h.Window->ShowChanges();
    press(Qt::Key_F6);
    QCOMPARE(h.Record().FieldCard[0][0], NoCard);
}

// The corner shows the code as one number; a screen reader hears it as a player reads it out,
// and only once the board has the keyboard: not while a box is open over it, and a moment after
// the keyboard has come back, when the reader has said where it is.
void BoardAccessibilityTest::theJoinCodeIsToldDigitByDigit() {
    Harness h;
    h.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.Window.get()));
    h.Window->Board()->setFocus();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ゾルカ"),
                    QStringLiteral("相手との接続が切れました"), QMessageBox::Ok, h.Window.get());
    box.open();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // A state that came and went while the box was open is old news.
    h.Window->ShowNetworkStatus({NetworkStatusKind::Joined, 0, std::nullopt});
    h.Window->ShowNetworkStatus({NetworkStatusKind::Waiting, 42917, std::nullopt});
    QCOMPARE(h.Window->NetworkStatusCorner()->text(),
             QStringLiteral("参加を待っています（番号 042917）"));
    QTest::qWait(600);
    QCOMPARE(h.News(), QStringList{});
    box.accept();
    h.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.Window.get()));
    h.Window->Board()->setFocus();
    QCOMPARE(h.News(), QStringList{});
    QTRY_COMPARE(h.News(), QStringList{QStringLiteral("参加を待っています（番号 0 4 2 9 1 7）")});
    QCOMPARE(h.Window->NetworkStatusCorner()->accessibleName(), h.News().last());
}

void BoardAccessibilityTest::theBoardSpeaksEnglishUnderEnglish() {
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
    QAccessibleInterface* first = h.Item(QStringLiteral("Upper side, field card 4"));
    QVERIFY(first != nullptr);
    QCOMPARE(first->text(QAccessible::Name), CardName(h.Record().FieldCard[1][3]));
    QVERIFY(h.Item(QStringLiteral("Right pile")) != nullptr);
    QVERIFY(
        h.Item(QStringLiteral("Lower side's hand, %1 cards left").arg(h.Record().HandCount[0])) !=
        nullptr);
}

namespace {

// How long espeak-ng, the voice a screen reader speaks through here, takes at its default rate
// (170 words a minute) to say the news, up to its last sound; the screen reader ends the news
// with a full stop. Nothing when espeak-ng cannot be run.
std::optional<Tick> SaidBySpeechSynthesizer(const QString& news) {
    QTemporaryDir folder;
    const QString wave = folder.filePath(QStringLiteral("news.wav"));
    QProcess speak;
    speak.start(QStringLiteral("espeak-ng"),
                {QStringLiteral("-v"), QStringLiteral("en"), QStringLiteral("-s"),
                 QStringLiteral("170"), QStringLiteral("-w"), wave, news + QLatin1Char('.')});
    if (!speak.waitForFinished(10000) || speak.exitCode() != 0) {
        return std::nullopt;
    }
    QFile file(wave);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // 16-bit mono samples after a 44-byte header, at the rate the header gives.
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44) {
        return std::nullopt;
    }
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint32_t rate = byteAt(24) | (byteAt(25) << 8) | (byteAt(26) << 16) |
                               (static_cast<std::uint32_t>(byteAt(27)) << 24);
    qsizetype last = 0;
    for (qsizetype i = 44; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(byteAt(i) | (byteAt(i + 1) << 8));
        if (std::abs(sample) > 300) {
            last = (i - 44) / 2;
        }
    }
    return rate == 0 ? std::nullopt : std::optional<Tick>(last * 1000 / rate);
}

}  // namespace

void BoardAccessibilityTest::aNewsIsGivenTheTimeItTakesToSay_data() {
    QTest::addColumn<QString>("news");
    for (const char* news :
         {"Your cards: 10, Ace, Queen, Jack", "Flip: 4, left. Jack, right", "9 8 9 8 7 6, left",
          "3 2 Ace 2 Ace 2 Ace, right", "Queen, right", "Joker, left", "5 in 4", "Call the flip",
          "Pick a field card to flip", "Foul", "Foul over", "Foul. 7, right", "Lower side wins",
          "Draw", "A player has joined", "Waiting for a player (code 0 4 2 9 1 7)",
          "King Ace 2 3 2 3 2 Ace, left. 6 in 3. 8 in 1. 10 in 2"}) {
        QTest::newRow(news) << QString::fromLatin1(news);
    }
}

void BoardAccessibilityTest::aNewsIsGivenTheTimeItTakesToSay() {
    // The next news waits for this one: given too little time, this one is cut off; given
    // much too long, the next comes late in a fast match.
    QFETCH(QString, news);
    const std::optional<Tick> said = SaidBySpeechSynthesizer(news);
    if (!said) {
        QSKIP("espeak-ng is not installed");
    }
    const Tick given = SpeakingTime(news);
    QVERIFY2(given >= *said && given <= *said * 14 / 10 + 100,
             qPrintable(QStringLiteral("%1 ms given, %2 ms to say").arg(given).arg(*said)));
}

}  // namespace zoruka

QTEST_MAIN(zoruka::BoardAccessibilityTest)
#include "board_accessibility_test.moc"
