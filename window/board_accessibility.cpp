/*
 * Presents the painted board to screen readers as a pane with child items, and tells them what
 * changes. DescribeBoardItem turns an item number into role, name, description and bounds, read
 * from the scene and the match record at the moment of asking, or into nothing while the item is
 * not shown. BoardAccessible builds its child list from those answers, followed by the latest news
 * and the Start button. AnnounceChanges compares the names with those it kept from the last call,
 * sends an event for each difference and joins what is worth speaking into one notification.
 */
#include "window/board_accessibility.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWindow>
#include <utility>

#include "engine/cards.h"
#include "engine/game_settings.h"
#include "window/board_view.h"
#include "window/message_boxes.h"

namespace zoruka {
namespace {

// Must stay equal to the context written out in the QT_TRANSLATE_NOOP marks. The marks file a text
// under that context for the translator, and Text looks it up under this one; if they differ, the
// source text is shown untranslated.
constexpr const char* Context = "zoruka::BoardAccessible";

QString Text(const char* source) {
    return QCoreApplication::translate(Context, source);
}

// Indexed by CardSuit, so the order of the names is the order of the suit numbers.
constexpr std::array<const char*, 4> SuitNames{
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "スペード"),
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "ハート"),
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "ダイヤ"),
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "クラブ")};

constexpr std::array<const char*, SideCount> SideNames{
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "下手"),
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "上手")};

constexpr std::array<const char*, 2> PileNames{
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "左の台札"),
    QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "右の台札")};

// Ace, jack, queen and king are read as letters and the other ranks as their number, so 1 gives
// "A" and 7 gives "7".
QString RankName(int rank) {
    switch (rank) {
        case 1:
            return Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "A"));
        case 11:
            return Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "J"));
        case 12:
            return Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "Q"));
        case 13:
            return Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "K"));
        default:
            return QString::number(rank);
    }
}

QString SideName(int side) {
    return Text(SideNames[static_cast<std::size_t>(side)]);
}

// The card a box shows, when it shows one.
std::optional<BoardItemText> CardItem(const BoardScene& scene, int box, const QString& place) {
    const Control& c = scene.At(box);
    // A shown box that holds some other picture is no card and gives no item. A box that shows a
    // card with the code NoCard still is one, and CardName calls it a face-down card.
    if (!scene.IsShown(box) || c.Shows != Picture::Card) {
        return std::nullopt;
    }
    return BoardItemText{QAccessible::Graphic, CardName(c.Card), place, scene.BoundsOnBoard(box)};
}

// A pile's top card is the record's, while the pile shows on the board; it is heard where the
// front-most of the pile's pictures lies.
std::optional<BoardItemText> PileTop(const BoardScene& scene, const Match& record, int pile) {
    int front = -1;
    // A pile has four pictures in a row of indices: pile 0 has 0 to 3, pile 1 has 4 to 7. The
    // highest Z among the shown ones wins, and on equal Z the lower index stays. If none is shown,
    // front remains -1 and the pile has no item.
    for (int face = 0; face < 4; ++face) {
        const int box = DaiPic(4 * pile + face);
        if (scene.IsShown(box) && (front < 0 || scene.At(box).Z > scene.At(front).Z)) {
            front = box;
        }
    }
    const CardCode top = record.PileTop[At(pile)];
    if (front < 0 || top == NoCard) {
        return std::nullopt;
    }
    return BoardItemText{QAccessible::Graphic, CardName(top),
                         Text(PileNames[static_cast<std::size_t>(pile)]),
                         scene.BoundsOnBoard(front)};
}

std::optional<BoardItemText> Hand(const BoardScene& scene, const Match& record, int side) {
    // The hand is placed by picture 2 * side, so side 0 uses picture 0 and side 1 picture 2. While
    // that picture is hidden the hand is no item, whatever the record counts.
    const int front = TePic(2 * side);
    if (!scene.IsShown(front)) {
        return std::nullopt;
    }
    QString name =
        QCoreApplication::translate("zoruka::BoardAccessible", "%1の手札").arg(SideName(side));
    // The count is heard only while it is shown on the pile.
    if (scene.IsShown(TeTxt(side))) {
        const int cards = record.HandCount[At(side)];
        // translate puts the count in for %n, and arg then fills %1 with the side: side 0 with 12
        // cards reads "下手の手札 残り 12 枚". As the count is part of the name, each change of it raises
        // a name change event, but NewsOf has no spoken news for it.
        name = QCoreApplication::translate("zoruka::BoardAccessible", "%1の手札 残り %n 枚",
                                           nullptr, cards)
                   .arg(SideName(side));
    }
    return BoardItemText{QAccessible::StaticText, name, {}, scene.BoundsOnBoard(front)};
}

// Left to right the lamps light green, yellow and red; the lit one is the signal's state.
std::optional<BoardItemText> Signal(const BoardScene& scene) {
    if (!scene.IsShown(SigBackPic)) {
        return std::nullopt;
    }
    QString name = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "信号 消灯"));
    // Lamp 0 is the red one, 1 yellow and 2 green. The first lit lamp in this order names the
    // signal, and with all three at LampOff the name stays "信号 消灯".
    if (scene.At(SigColor(0)).Fill != LampOff) {
        name = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "信号 赤"));
    } else if (scene.At(SigColor(1)).Fill != LampOff) {
        name = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "信号 黄"));
    } else if (scene.At(SigColor(2)).Fill != LampOff) {
        name = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "信号 緑"));
    }
    return BoardItemText{QAccessible::Indicator, name, {}, scene.BoundsOnBoard(SigBackPic)};
}

std::optional<BoardItemText> Mark(const BoardScene& scene, int control, const QString& name) {
    if (!scene.IsShown(control)) {
        return std::nullopt;
    }
    return BoardItemText{QAccessible::Graphic, name, {}, scene.BoundsOnBoard(control)};
}

// A side's foul mark, while the record has the side under a foul.
std::optional<BoardItemText> Foul(const BoardScene& scene, const Match& record, int side) {
    // Goes by the record rather than by whether the picture is shown, so the item comes and goes
    // with the foul itself; FoulPic only lends its place.
    if (!record.Fouled[At(side)]) {
        return std::nullopt;
    }
    return BoardItemText{
        QAccessible::Graphic,
        QCoreApplication::translate("zoruka::BoardAccessible", "%1 お手つき").arg(SideName(side)),
        {},
        scene.BoundsOnBoard(FoulPic(side))};
}

// The side's result once a match has one; the result picture stands on the side's foul mark.
std::optional<BoardItemText> Result(const BoardScene& scene, const Match& record, int side) {
    // A result counts only once the match is back in the idle state, so one left in the record is
    // not heard while another state runs.
    if (record.State != StateIdle || record.Result == MatchResult::None) {
        return std::nullopt;
    }
    QString name = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "引分け"));
    // A draw gives both sides the same words, which lets AnnounceChanges drop the second.
    // Otherwise the sides differ: if side 0 wins, item 0 reads "下手の勝ち" and item 1 "上手の負け".
    if (record.Result != MatchResult::Draw) {
        name = WinnerOf(record.Result) == side
                   ? QCoreApplication::translate("zoruka::BoardAccessible", "%1の勝ち")
                         .arg(SideName(side))
                   : QCoreApplication::translate("zoruka::BoardAccessible", "%1の負け")
                         .arg(SideName(side));
    }
    return BoardItemText{QAccessible::StaticText, name, {}, scene.BoundsOnBoard(FoulPic(side))};
}

}  // namespace

QString CardName(std::int16_t card) {
    // Both special codes must be handled before the suit is taken, because CardSuit's answer
    // indexes SuitNames without a range check.
    if (card == NoCard) {
        return Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "伏せたカード"));
    }
    if (card == JokerCard) {
        return Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "ジョーカー"));
    }
    //: %1 is the suit, %2 the rank: the seven of hearts.
    return QCoreApplication::translate("zoruka::BoardAccessible", "%1の%2")
        .arg(Text(SuitNames[static_cast<std::size_t>(CardSuit(card))]), RankName(CardRank(card)));
}

// Finds the kind of an item by comparing it with the start of the next block, so the tests must
// follow the order of the BoardItem values: field cards, pile tops, hands, signal, fouls, the two
// sorts of go marks, results, title. A new kind needs its test at the matching place, or its items
// are taken for the block around them. Numbers past the title give nothing.
std::optional<BoardItemText> DescribeBoardItem(const BoardScene& scene, const Match& record,
                                               int item) {
    const auto first = [item](BoardItem of) { return item - static_cast<int>(of); };
    if (item < static_cast<int>(BoardItem::PileTop0)) {
        // Field slots run through side 0 first and then side 1. Slot SlotCount + 2 is therefore
        // side 1, and is read as its card number 3, as people count from 1.
        const int slot = first(BoardItem::FieldCard0);
        const int side = slot / SlotCount;
        return CardItem(scene, BaPic(slot),
                        QCoreApplication::translate("zoruka::BoardAccessible", "%1の場札 %2")
                            .arg(SideName(side))
                            .arg(slot % SlotCount + 1));
    }
    if (item < static_cast<int>(BoardItem::Hand0)) {
        return PileTop(scene, record, first(BoardItem::PileTop0));
    }
    if (item < static_cast<int>(BoardItem::Signal)) {
        return Hand(scene, record, first(BoardItem::Hand0));
    }
    if (item == static_cast<int>(BoardItem::Signal)) {
        return Signal(scene);
    }
    if (item < static_cast<int>(BoardItem::GoHand0)) {
        return Foul(scene, record, first(BoardItem::Foul0));
    }
    if (item < static_cast<int>(BoardItem::GoField0)) {
        const int side = first(BoardItem::GoHand0);
        return Mark(scene, GoTePic(side),
                    QCoreApplication::translate("zoruka::BoardAccessible", "%1 いっせのせ")
                        .arg(SideName(side)));
    }
    if (item < static_cast<int>(BoardItem::Result0)) {
        const int side = first(BoardItem::GoField0);
        return Mark(scene, GoBaPic(side),
                    QCoreApplication::translate("zoruka::BoardAccessible", "%1 めくる場札をえらぶ")
                        .arg(SideName(side)));
    }
    if (item < static_cast<int>(BoardItem::Title)) {
        return Result(scene, record, first(BoardItem::Result0));
    }
    if (item == static_cast<int>(BoardItem::Title)) {
        return Mark(scene, TitlePic, ProgramName());
    }
    return std::nullopt;
}

namespace {

// One item of the board. It holds no state of its own: each question is answered from the
// scene as it is now.
class BoardItemAccessible final : public QAccessibleInterface {
  public:
    BoardItemAccessible(BoardAccessible* board, int item) : board_(board), item_(item) {}

    // An item stays valid as long as the board does, even while it is not shown. A reader that
    // still holds it then gets empty text, an empty rectangle and the invisible state instead of a
    // dead interface.
    bool isValid() const override { return board_->isValid(); }
    // No QObject stands behind an item, so Qt cannot tie its lifetime to one; the board registers
    // it by id and deletes it in its destructor.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_->window(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return board_; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

    QString text(QAccessible::Text t) const override {
        const auto shown = DescribeBoardItem(board_->Scene(), board_->Record(), item_);
        if (!shown) {
            return {};
        }
        switch (t) {
            case QAccessible::Name:
                return shown->Name;
            case QAccessible::Description:
                return shown->Description;
            default:
                return {};
        }
    }

    QRect rect() const override {
        const auto shown = DescribeBoardItem(board_->Scene(), board_->Record(), item_);
        return shown ? board_->ScreenRect(shown->Bounds) : QRect();
    }

    QAccessible::Role role() const override {
        const auto shown = DescribeBoardItem(board_->Scene(), board_->Record(), item_);
        return shown ? shown->Role : QAccessible::Graphic;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !DescribeBoardItem(board_->Scene(), board_->Record(), item_).has_value();
        state.readOnly = true;
        return state;
    }

  private:
    BoardAccessible* board_;
    int item_;
};

// One news of the board: a notification whose text never changes, so that a screen reader
// that asks for it after the next news has come still hears this one.
class BoardNewsAccessible final : public QAccessibleInterface {
  public:
    BoardNewsAccessible(BoardAccessible* board, QString news)
        : board_(board), news_(std::move(news)) {}

    bool isValid() const override { return board_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_->window(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return board_; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    // The text is the news as it was when this was made, unlike that of a board item, which is
    // worked out anew at each question.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? news_ : QString();
    }
    // It stands for the whole board, as a status line would.
    QRect rect() const override { return board_->rect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

  private:
    BoardAccessible* board_;
    QString news_;
};

// How many past news stay answerable after newer ones.
constexpr std::size_t KeptNews = 16;

// Null while the button is hidden, so childCount and child leave it out by the same test.
QAccessibleInterface* StartButtonInterface(const BoardView& view) {
    QPushButton* start = view.StartButton();
    return start->isVisible() ? QAccessible::queryAccessibleInterface(start) : nullptr;
}

}  // namespace

// Records the names as they are now, so that the first AnnounceChanges tells what changed since
// and not the whole board.
BoardAccessible::BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Pane) {
    for (int item = 0; item < BoardItemCount; ++item) {
        const auto shown = DescribeBoardItem(Scene(), Record(), item);
        announced_[static_cast<std::size_t>(item)] = shown ? shown->Name : QString();
    }
}

// Items and news hold a bare pointer to this board, so they must be deleted with it. An id of 0
// marks an item nobody has asked for yet; news ids are stored only after registration and need no
// such test.
BoardAccessible::~BoardAccessible() {
    for (const QAccessible::Id id : ids_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    for (const QAccessible::Id id : newsIds_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

const BoardScene& BoardAccessible::Scene() const {
    return static_cast<const BoardView*>(widget())->Scene();
}

const Match& BoardAccessible::Record() const {
    return static_cast<const BoardView*>(widget())->Record();
}

QRect BoardAccessible::ScreenRect(const Rect& onBoard) const {
    // Where the board shows it, at the size it is shown at.
    const QRect onWidget = static_cast<const BoardView*>(widget())->OnWidget(onBoard);
    return {widget()->mapToGlobal(onWidget.topLeft()), onWidget.size()};
}

QString BoardAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        return QCoreApplication::translate("zoruka::BoardAccessible", "盤面");
    }
    return QAccessibleWidget::text(t);
}

// Collects the shown items in rising item number, which is the order of reading. A child index is
// a position in this list, not an item number, and shifts when an earlier item appears or goes.
std::vector<int> BoardAccessible::ShownItems() const {
    std::vector<int> shown;
    for (int item = 0; item < BoardItemCount; ++item) {
        if (DescribeBoardItem(Scene(), Record(), item)) {
            shown.push_back(item);
        }
    }
    return shown;
}

// Makes the interface on first use and hands out the same one afterwards, also when the item has
// been hidden in between. indexOfChild compares pointers and depends on this.
QAccessibleInterface* BoardAccessible::ItemInterface(int item) const {
    QAccessible::Id& id = ids_[static_cast<std::size_t>(item)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new BoardItemAccessible(const_cast<BoardAccessible*>(this), item));
    }
    return QAccessible::accessibleInterface(id);
}

// Only the newest news is a child of the board; older ones can still be reached by their id until
// TellNews drops them.
QAccessibleInterface* BoardAccessible::NewsInterface() const {
    return newsIds_.empty() ? nullptr : QAccessible::accessibleInterface(newsIds_.back());
}

void BoardAccessible::TellNews(const QString& news) {
    news_ = news;
    newsIds_.push_back(
        QAccessible::registerAccessibleInterface(new BoardNewsAccessible(this, news)));
    // The new entry is added before the oldest is dropped, so the count reaches KeptNews + 1 for a
    // moment: the 17th news deletes the first.
    if (newsIds_.size() > KeptNews) {
        QAccessible::deleteAccessibleInterface(newsIds_.front());
        newsIds_.pop_front();
    }
}

// Must count by the same conditions as child, or readers would meet null children or miss the last
// one.
int BoardAccessible::childCount() const {
    const auto* view = static_cast<const BoardView*>(widget());
    return static_cast<int>(ShownItems().size()) + (news_.isEmpty() ? 0 : 1) +
           (StartButtonInterface(*view) ? 1 : 0);
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    const std::vector<int> shown = ShownItems();
    if (index >= 0 && index < static_cast<int>(shown.size())) {
        return ItemInterface(shown[static_cast<std::size_t>(index)]);
    }
    // Behind the items come the news, if there is one, and the Start button, if visible. With 20
    // items shown, the news is 20 and the button 21; without news the button moves up to 20.
    int next = static_cast<int>(shown.size());
    if (!news_.isEmpty()) {
        if (index == next) {
            return NewsInterface();
        }
        ++next;
    }
    if (index == next) {
        return StartButtonInterface(*static_cast<const BoardView*>(widget()));
    }
    return nullptr;
}

// Gives -1 for an item that is no longer shown and for older news, since neither is among the
// children now.
int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int index = 0; index < childCount(); ++index) {
        if (this->child(index) == child) {
            return index;
        }
    }
    return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    // Shown items do not overlap, except for the Start button, which lies in front and comes
    // last in the reading order.
    QAccessibleInterface* found = nullptr;
    for (int index = 0; index < childCount(); ++index) {
        QAccessibleInterface* item = child(index);
        // News is passed over because its rectangle is the whole board: coming after the items, it
        // would win over any item under the point. The loop runs to the end so that the last
        // match, the one in front, is kept.
        if (item->role() != QAccessible::Notification && item->rect().contains(x, y)) {
            found = item;
        }
    }
    return found;
}

// Decides what is spoken when an item's name goes from before to name, where an empty name means
// not shown. An empty answer means nothing is said; AnnounceChanges still sends the event for the
// change.
QString BoardAccessible::NewsOf(int item, const QString& before, const QString& name) const {
    const auto within = [item](BoardItem first, int count) {
        return item >= static_cast<int>(first) && item < static_cast<int>(first) + count;
    };
    const GameSettings& settings = static_cast<const BoardView*>(widget())->Settings();
    // Told whichever side is concerned. When one of them disappears its name is empty, and so is
    // the news.
    if (within(BoardItem::Signal, 1) || within(BoardItem::Result0, SideCount)) {
        return name;
    }
    if (name.isEmpty()) {
        // A lock-out ends: the side may press again.
        if (within(BoardItem::Foul0, SideCount)) {
            const int side = item - static_cast<int>(BoardItem::Foul0);
            if (IsHumanSide(settings, side)) {
                return QCoreApplication::translate("zoruka::BoardAccessible", "%1 お手つき おわり")
                    .arg(SideName(side));
            }
        }
        return {};
    }
    if (within(BoardItem::PileTop0, 2)) {
        const int pile = item - static_cast<int>(BoardItem::PileTop0);
        //: %1 is the pile, %2 the card now on its top.
        return QCoreApplication::translate("zoruka::BoardAccessible", "%1 %2")
            .arg(Text(PileNames[static_cast<std::size_t>(pile)]), name);
    }
    if (within(BoardItem::FieldCard0, 2 * SlotCount)) {
        const int slot = item - static_cast<int>(BoardItem::FieldCard0);
        // Field cards are spoken only for a side a person plays. For side 1, slot / SlotCount is 1
        // for the slots from SlotCount on.
        if (!IsHumanSide(settings, slot / SlotCount)) {
            return {};
        }
        const auto shown = DescribeBoardItem(Scene(), Record(), item);
        //: %1 is the place of a field card, %2 the card.
        return QCoreApplication::translate("zoruka::BoardAccessible", "%1 %2")
            .arg(shown ? shown->Description : QString(), name);
    }
    // Stays -1 for the hands and the title, so these are never spoken.
    int side = -1;
    if (within(BoardItem::Foul0, SideCount)) {
        side = item - static_cast<int>(BoardItem::Foul0);
    } else if (within(BoardItem::GoHand0, SideCount)) {
        side = item - static_cast<int>(BoardItem::GoHand0);
    } else if (within(BoardItem::GoField0, SideCount)) {
        side = item - static_cast<int>(BoardItem::GoField0);
    }
    // A mark is news when it appears, and only for a side a person plays.
    if (side >= 0 && before.isEmpty() && IsHumanSide(settings, side)) {
        return name;
    }
    return {};
}

void BoardAccessible::AnnounceChanges(const Announcer& announce) {
    bool reordered = false;
    QStringList urgent;
    QStringList news;
    for (int item = 0; item < BoardItemCount; ++item) {
        const auto shown = DescribeBoardItem(Scene(), Record(), item);
        const QString name = shown ? shown->Name : QString();
        // A reference into the kept names. It must hold the old name until NewsOf and appeared
        // have used it; after that it takes the new one, so the same change is not told again at
        // the next call.
        QString& before = announced_[static_cast<std::size_t>(item)];
        if (name == before) {
            continue;
        }
        // The result and the fouls are told first; a draw is the same news for both sides and
        // is told once.
        if (const QString told = NewsOf(item, before, name);
            !told.isEmpty() && !news.contains(told) && !urgent.contains(told)) {
            const bool first = (item >= static_cast<int>(BoardItem::Result0) &&
                                item < static_cast<int>(BoardItem::Title)) ||
                               (item >= static_cast<int>(BoardItem::Foul0) &&
                                item < static_cast<int>(BoardItem::GoHand0));
            (first ? urgent : news) << told;
        }
        QAccessibleInterface* iface = ItemInterface(item);
        const bool appeared = before.isEmpty();
        before = name;
        if (name.isEmpty() || appeared) {
            reordered = true;
            // The event lives on the stack, so it is valid only while announce runs. An item that
            // vanished needs its interface here as well, which is why ItemInterface also serves
            // hidden items.
            QAccessibleEvent event(
                iface, name.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
            announce(&event);
        } else {
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            announce(&event);
        }
    }
    // Within each of the two lists the order is that of the item numbers, so among the urgent ones
    // fouls come before results.
    news = urgent + news;
    if (!news.isEmpty()) {
        //: Between two pieces of news told at once.
        Tell(news.join(Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "。"))), announce);
    } else if (reordered) {
        // Sent here only when there is no news, because Tell ends with the same event.
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        announce(&event);
    }
}

void BoardAccessible::Tell(const QString& news, const Announcer& announce) {
    // Registered first, because NewsInterface returns the newest entry and the event below must
    // carry this one.
    TellNews(news);
    // Screen readers speak a notification as it shows: each news is one of its own, which
    // takes the last one's place among the board's children.
    QAccessibleEvent shows(NewsInterface(), QAccessible::ObjectShow);
    announce(&shows);
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    announce(&reordered);
}

QAccessibleInterface* BoardAccessibleFactory(const QString& className, QObject* object) {
    // The name must include the namespace, as Qt passes the class name of the meta-object. Null
    // for other classes lets Qt go on to its other factories, and the widget test comes before the
    // cast.
    if (className == QLatin1String("zoruka::BoardView") && object->isWidgetType()) {
        return new BoardAccessible(static_cast<BoardView*>(object));
    }
    return nullptr;
}

}  // namespace zoruka
