#pragma once
// What assistive technology hears of the painted board: one interface for the board and one
// for each thing a player can see on it (the field cards, the pile tops, the hands and their
// counts, the signal, the foul marks, the go-marks, the result and the title), named in the
// interface's language. The changes a move makes are announced as accessibility events, and
// what a player must hear as it happens is told through a notification of the board's own,
// which screen readers speak when it shows.

#include <QAccessibleWidget>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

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

// What the item shows now, or nothing when it is not on the board. The cards and marks are
// read where the scene shows them; the hand counts, the fouls and the result from the match
// record.
std::optional<BoardItemText> DescribeBoardItem(const BoardScene& scene, const Match& record,
                                               int item);

// A card's name in the interface's language: "ハートの7", "7 of hearts".
QString CardName(std::int16_t card);

class BoardAccessible final : public QAccessibleWidget {
  public:
    using Announcer = std::function<void(QAccessibleEvent*)>;

    explicit BoardAccessible(BoardView* view);
    ~BoardAccessible() override;
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    // The shown items, the notification once there was news, then the Start button while it
    // is shown.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    // Announces every item that appeared, went or changed its name since the last call: a
    // played card, a refill, a countdown step, a foul, the result. What a player must hear of
    // them becomes the notification's text, shown anew: the countdown steps, the pile tops,
    // the field cards, fouls and go-marks of the sides people play, and the result.
    void AnnounceChanges(const Announcer& announce);
    // Tells news that is not on the board (the network status, the loss of the other player)
    // as a notification of its own, as the board's news are told.
    void Tell(const QString& news, const Announcer& announce);

    // The notification's text: the last news, empty before any.
    const QString& News() const { return news_; }

    const BoardScene& Scene() const;
    const Match& Record() const;
    QRect ScreenRect(const Rect& onBoard) const;

  private:
    std::vector<int> ShownItems() const;
    QAccessibleInterface* ItemInterface(int item) const;
    // The notification of the last news; none before any.
    QAccessibleInterface* NewsInterface() const;
    void TellNews(const QString& news);
    // The words a player hears for an item that now shows name (empty: it went) after before.
    QString NewsOf(int item, const QString& before, const QString& name) const;

    mutable std::array<QAccessible::Id, BoardItemCount> ids_{};
    // The last news first told, the newest last.
    std::deque<QAccessible::Id> newsIds_;
    std::array<QString, BoardItemCount> announced_;
    QString news_;
};

// The factory QAccessible asks for the board view's interface.
QAccessibleInterface* BoardAccessibleFactory(const QString& className, QObject* object);

}  // namespace zoruka
