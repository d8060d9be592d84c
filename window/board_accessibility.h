#pragma once
// What assistive technology hears of the painted board: one interface for the board and one
// for each thing a player can see on it (the field cards, the pile tops, the hands and their
// counts, the signal, the foul marks, the go-marks, the result and the title), named in the
// interface's language. The changes a move makes are announced as accessibility events, and
// what a player must hear as it happens is told through a notification in the board's news
// line, which screen readers speak by its text alone when it shows. A screen reader cuts a
// notification off when the next one shows, so the news is short, says the card first and waits,
// merged, while the last one is still being said; the player's own fouls and the result are told at
// once.

#include <QAccessibleWidget>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/seams.h"
#include "engine/table.h"
#include "scene/board_scene.h"

namespace zoruka {

class BoardView;

// Everything the board shows that has a name of its own, in reading order.
enum class BoardItem : int {
    FieldCard0,  // the lower side's four field cards, left to right, then the upper side's
    PileTop0 = FieldCard0 + 8,  // the left pile's top card, then the right pile's
    Hand0 = PileTop0 + 2,       // the lower side's hand pile, then the upper side's
    Signal = Hand0 + 2,
    Foul0,  // the lower side's foul mark, then the upper side's
    GoHand0 = Foul0 + 2,
    GoField0 = GoHand0 + 2,
    Result0 = GoField0 + 2,  // the lower side's result picture, then the upper side's
    Title = Result0 + 2,
    Count,
};
inline constexpr int BoardItemCount = static_cast<int>(BoardItem::Count);

struct BoardItemText {
    QAccessible::Role Role = QAccessible::Graphic;
    QString Name;
    QString Description;
    Rect Bounds;  // on the board
};

// What a board tells of its match besides the cards it shows: a board that runs the rules
// reads its match record; a guest's board, which runs none, reads the host's match as it
// shows it, mirrored.
struct BoardFacts {
    MatchState State = StateIdle;
    std::array<CardCode, 2> PileTop{};
    std::array<int, SideCount> HandCount{};
    std::array<bool, SideCount> Fouled{};
    MatchResult Result = MatchResult::None;
};
BoardFacts FactsOfMatch(const Match& record);
// From the pictures alone: the front card of each pile, the count labels, the foul marks and
// the result picture standing on a side's foul mark.
BoardFacts FactsShownOn(const BoardScene& scene, MatchState shown);

// Where the board's items and news read the match from, and whom the news is for.
struct BoardSource {
    std::function<BoardFacts()> Facts;
    // A person plays the side at this machine: its field cards, fouls and marks are news.
    std::function<bool(int side)> PlaysHere;
    // Paces the news; without a clock each is told at once.
    TickSource* Clock = nullptr;
};

// What the item shows now, or nothing when it is not on the board. The cards and marks are
// read where the scene shows them; the pile tops, hand counts, fouls and the result from the
// facts.
std::optional<BoardItemText> DescribeBoardItem(const BoardScene& scene, const BoardFacts& facts,
                                               int item);

// A card's name in the interface's language: "ハートの7", "7 of hearts".
QString CardName(std::int16_t card);
// Its rank alone, as plays are told: "7", "Jack", "Joker".
QString RankOnlyName(std::int16_t card);
// How long a screen reader takes to say a news at its default rate, about.
Tick SpeakingTime(const QString& news);

class BoardAccessible final : public QAccessibleWidget {
  public:
    using Announcer = std::function<void(QAccessibleEvent*)>;

    explicit BoardAccessible(BoardView* view);
    ~BoardAccessible() override;
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    // The shown items, the news line once there was news, then the Start button while it is
    // shown.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    // Announces every item that appeared, went or changed its name since the last call: a
    // played card, a refill, a countdown step, a foul, the result. What a player must hear of
    // them becomes the notification's text, shown anew, the cards by their rank, which is all
    // the rules look at: the cards dealt to the sides played here, the flip, each new pile
    // top, the fouls, refills and go-marks of those sides, and the result. The fouls, the deal,
    // the flip and the result are told at once; the rest waits while the last news is still
    // being said, a newer news of the same item taking the older one's place, and the new tops
    // of a pile told in turn.
    void AnnounceChanges(const Announcer& announce);
    // Tells news that is not on the board (the network status, the loss of the other player)
    // as a notification of its own, as the board's news are told.
    void Tell(const QString& news, const Announcer& announce);
    // What a player may ask to hear again: the field cards of the sides played here, slot by
    // slot, and the two pile tops.
    enum class OnDemand { OwnField, BothPiles };
    void TellOnDemand(OnDemand what, const Announcer& announce);
    // When the news that waits is due; nothing when none waits.
    std::optional<Tick> WaitingNewsDue() const;

    // The notification's text: the last news, empty before any.
    const QString& News() const { return news_; }
    // The news line, a status line among the board's children once there was news, and the
    // notification of the last news in it; none before any.
    QAccessibleInterface* NewsLine() const;
    QAccessibleInterface* LatestNews() const;

    const BoardScene& Scene() const;
    BoardFacts Facts() const;
    QRect ScreenRect(const Rect& onBoard) const;

  private:
    std::vector<int> ShownItems() const;
    QAccessibleInterface* ItemInterface(int item) const;
    void TellNews(const QString& news);
    // A side's field cards, left to right, as one news: by their names, as a player asks for
    // them, or by their ranks alone, short, as news of the match.
    enum class FieldWords { Names, Ranks };
    QString FieldNews(const BoardFacts& facts, int side, FieldWords words) const;
    const BoardSource& Source() const;
    Tick Now() const;

    // A news that waits for its turn, by the item it tells of: its text, or for a pile the
    // cards that came onto it since its last news.
    struct Waiting {
        int Item = 0;
        QString Text;
        QStringList Cards;
        int Pile = -1;
    };

    mutable std::array<QAccessible::Id, BoardItemCount> ids_{};
    mutable QAccessible::Id newsLineId_ = 0;
    // The last news first told, the newest last.
    std::deque<QAccessible::Id> newsIds_;
    std::array<QString, BoardItemCount> announced_;
    QString news_;
    std::vector<Waiting> waiting_;
    // When the last news told has been said, about.
    Tick quietAt_ = 0;
    MatchState lastState_ = StateIdle;
};

// The factory QAccessible asks for the board view's interface.
QAccessibleInterface* BoardAccessibleFactory(const QString& className, QObject* object);

}  // namespace zoruka
