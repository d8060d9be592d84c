#include "window/board_accessibility.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/cards.h"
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

// A pile's top card is the facts', while the pile shows on the board; it is heard where the
// front-most of the pile's pictures lies.
int FrontOfPile(const BoardScene& scene, int pile) {
    int front = -1;
    for (int face = 0; face < 4; ++face) {
        const int box = DaiPic(4 * pile + face);
        if (scene.IsShown(box) && (front < 0 || scene.At(box).Z > scene.At(front).Z)) {
            front = box;
        }
    }
    return front;
}

std::optional<BoardItemText> PileTop(const BoardScene& scene, const BoardFacts& facts, int pile) {
    const int front = FrontOfPile(scene, pile);
    const CardCode top = facts.PileTop[At(pile)];
    if (front < 0 || top == NoCard) {
        return std::nullopt;
    }
    return BoardItemText{QAccessible::Graphic, CardName(top),
                         Text(PileNames[static_cast<std::size_t>(pile)]),
                         scene.BoundsOnBoard(front)};
}

std::optional<BoardItemText> Hand(const BoardScene& scene, const BoardFacts& facts, int side) {
    const int front = TePic(2 * side);
    if (!scene.IsShown(front)) {
        return std::nullopt;
    }
    QString name =
        QCoreApplication::translate("zoruka::BoardAccessible", "%1の手札").arg(SideName(side));
    // The count is heard only while it is shown on the pile.
    if (scene.IsShown(TeTxt(side))) {
        const int cards = facts.HandCount[At(side)];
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

// A side's foul mark, while the side is under a foul.
std::optional<BoardItemText> Foul(const BoardScene& scene, const BoardFacts& facts, int side) {
    if (!facts.Fouled[At(side)]) {
        return std::nullopt;
    }
    return BoardItemText{
        QAccessible::Graphic,
        QCoreApplication::translate("zoruka::BoardAccessible", "%1 お手つき").arg(SideName(side)),
        {},
        scene.BoundsOnBoard(FoulPic(side))};
}

// The side's result once a match has one; the result picture stands on the side's foul mark.
std::optional<BoardItemText> Result(const BoardScene& scene, const BoardFacts& facts, int side) {
    if (facts.State != StateIdle || facts.Result == MatchResult::None) {
        return std::nullopt;
    }
    QString name = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "引分け"));
    if (facts.Result != MatchResult::Draw) {
        name = WinnerOf(facts.Result) == side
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

BoardFacts FactsOfMatch(const Match& record) {
    return {record.State, record.PileTop, record.HandCount, record.Fouled, record.Result};
}

BoardFacts FactsShownOn(const BoardScene& scene, MatchState shown) {
    BoardFacts facts;
    facts.State = shown;
    for (int pile = 0; pile < 2; ++pile) {
        const int front = FrontOfPile(scene, pile);
        if (front >= 0 && scene.At(front).Shows == Picture::Card) {
            facts.PileTop[At(pile)] = scene.At(front).Card;
        }
    }
    for (int side = 0; side < SideCount; ++side) {
        facts.HandCount[At(side)] = QString::fromStdString(scene.At(TeTxt(side)).Text).toInt();
        facts.Fouled[At(side)] = scene.IsShown(FoulPic(side));
    }
    // A result picture stands centred on the foul mark of the side it tells of.
    const auto sideUnder = [&scene](int picture) {
        const Rect at = scene.BoundsOnBoard(picture);
        const Rect lower = scene.BoundsOnBoard(FoulPic(0));
        const Rect upper = scene.BoundsOnBoard(FoulPic(1));
        const int middle = at.Top + at.Height / 2;
        return std::abs(middle - (lower.Top + lower.Height / 2)) <=
                       std::abs(middle - (upper.Top + upper.Height / 2))
                   ? 0
                   : 1;
    };
    if (scene.IsShown(MsgDrawPic)) {
        facts.Result = MatchResult::Draw;
    } else if (scene.IsShown(MsgWinPic)) {
        facts.Result = WonBy(sideUnder(MsgWinPic));
    } else if (scene.IsShown(MsgLosePic)) {
        facts.Result = WonBy(OtherSide(sideUnder(MsgLosePic)));
    }
    return facts;
}

std::optional<BoardItemText> DescribeBoardItem(const BoardScene& scene, const BoardFacts& facts,
                                               int item) {
    const auto first = [item](BoardItem of) { return item - static_cast<int>(of); };
    if (item < static_cast<int>(BoardItem::PileTop0)) {
        const int slot = first(BoardItem::FieldCard0);
        const int side = slot / SlotCount;
        return CardItem(scene, BaPic(slot),
                        QCoreApplication::translate("zoruka::BoardAccessible", "%1の場札 %2")
                            .arg(SideName(side))
                            .arg(slot % SlotCount + 1));
    }
    if (item < static_cast<int>(BoardItem::Hand0)) {
        return PileTop(scene, facts, first(BoardItem::PileTop0));
    }
    if (item < static_cast<int>(BoardItem::Signal)) {
        return Hand(scene, facts, first(BoardItem::Hand0));
    }
    if (item == static_cast<int>(BoardItem::Signal)) {
        return Signal(scene);
    }
    if (item < static_cast<int>(BoardItem::GoHand0)) {
        return Foul(scene, facts, first(BoardItem::Foul0));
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
        return Result(scene, facts, first(BoardItem::Result0));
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
        const auto shown = DescribeBoardItem(board_->Scene(), board_->Facts(), item_);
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
        const auto shown = DescribeBoardItem(board_->Scene(), board_->Facts(), item_);
        return shown ? board_->ScreenRect(shown->Bounds) : QRect();
    }

    QAccessible::Role role() const override {
        const auto shown = DescribeBoardItem(board_->Scene(), board_->Facts(), item_);
        return shown ? shown->Role : QAccessible::Graphic;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !DescribeBoardItem(board_->Scene(), board_->Facts(), item_).has_value();
        state.readOnly = true;
        return state;
    }

  private:
    BoardAccessible* board_;
    int item_;
};

// The board's news line: a status line whose one child is the last news. A screen reader
// speaks a notification in a status line as it shows, by its text alone, without first
// saying what kind of object it is; and it reads the status line on its own command.
class BoardNewsLineAccessible final : public QAccessibleInterface {
  public:
    explicit BoardNewsLineAccessible(BoardAccessible* board) : board_(board) {}

    bool isValid() const override { return board_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_->window(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return board_; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? board_->LatestNews() : nullptr;
    }
    int childCount() const override { return board_->LatestNews() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child == board_->LatestNews() ? 0 : -1;
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name
                   ? QCoreApplication::translate("zoruka::BoardAccessible", "お知らせ")
                   : QString();
    }
    QRect rect() const override { return board_->rect(); }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

  private:
    BoardAccessible* board_;
};

// One news of the board: a notification in the news line whose text never changes, so that a
// screen reader that asks for it after the next news has come still hears this one.
class BoardNewsAccessible final : public QAccessibleInterface {
  public:
    BoardNewsAccessible(BoardAccessible* board, QString news)
        : board_(board), news_(std::move(news)) {}

    bool isValid() const override { return board_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_->window(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return board_->NewsLine(); }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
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

BoardAccessible::BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Pane) {
    for (int item = 0; item < BoardItemCount; ++item) {
        const auto shown = DescribeBoardItem(Scene(), Facts(), item);
        announced_[static_cast<std::size_t>(item)] = shown ? shown->Name : QString();
    }
    lastState_ = Facts().State;
}

BoardAccessible::~BoardAccessible() {
    for (const QAccessible::Id id : ids_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    for (const QAccessible::Id id : newsIds_) {
        QAccessible::deleteAccessibleInterface(id);
    }
    if (newsLineId_ != 0) {
        QAccessible::deleteAccessibleInterface(newsLineId_);
    }
}

const BoardScene& BoardAccessible::Scene() const {
    return static_cast<const BoardView*>(widget())->Scene();
}

const BoardSource& BoardAccessible::Source() const {
    return static_cast<const BoardView*>(widget())->AccessibleSource();
}

BoardFacts BoardAccessible::Facts() const {
    return Source().Facts();
}

Tick BoardAccessible::Now() const {
    return Source().Clock != nullptr ? Source().Clock->Now() : 0;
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

std::vector<int> BoardAccessible::ShownItems() const {
    std::vector<int> shown;
    for (int item = 0; item < BoardItemCount; ++item) {
        if (DescribeBoardItem(Scene(), Facts(), item)) {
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

QAccessibleInterface* BoardAccessible::LatestNews() const {
    return newsIds_.empty() ? nullptr : QAccessible::accessibleInterface(newsIds_.back());
}

QAccessibleInterface* BoardAccessible::NewsLine() const {
    if (newsLineId_ == 0) {
        newsLineId_ = QAccessible::registerAccessibleInterface(
            new BoardNewsLineAccessible(const_cast<BoardAccessible*>(this)));
    }
    return QAccessible::accessibleInterface(newsLineId_);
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
    int next = static_cast<int>(shown.size());
    if (!news_.isEmpty()) {
        if (index == next) {
            return NewsLine();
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
        if (item->role() != QAccessible::StatusBar && item->rect().contains(x, y)) {
            found = item;
        }
    }
    return found;
}

namespace {

// The keys of the news of a deal and of a flip among those that wait; items are 0 and up.
constexpr int DealNews = -1;
constexpr int FlipNews = -2;

bool Within(int item, BoardItem first, int count) {
    return item >= static_cast<int>(first) && item < static_cast<int>(first) + count;
}

int Offset(int item, BoardItem first) {
    return item - static_cast<int>(first);
}

QString PileWord(int pile) {
    return pile == 0 ? Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "左"))
                     : Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "右"));
}

//: A card and the pile it now tops: "9 of spades, left".
QString OnPile(const QString& card, int pile) {
    return QCoreApplication::translate("zoruka::BoardAccessible", "%1、%2")
        .arg(card, PileWord(pile));
}

}  // namespace

QString RankOnlyName(std::int16_t card) {
    if (card == JokerCard || card == NoCard) {
        return CardName(card);
    }
    return RankName(CardRank(card));
}

Tick SpeakingTime(const QString& news) {
    // At a screen reader's default rate (espeak-ng at 170 words a minute) a Latin word takes
    // about 220 ms and 20 ms more a letter, a kana or kanji, about a syllable, 130 ms, and each
    // comma, colon or full stop a pause of about 310 ms; a little more of each here, and a
    // moment to start, so that the next news comes once this one has been said whole.
    constexpr Tick toStart = 100;
    constexpr Tick perWord = 240;
    constexpr Tick perLetter = 25;
    constexpr Tick perWideLetter = 140;
    constexpr Tick perPause = 350;
    Tick time = toStart;
    bool inWord = false;
    for (const QChar c : news) {
        const char16_t u = c.unicode();
        const bool latin = u < 0x3000 && c.isLetterOrNumber();
        if (latin) {
            time += inWord ? perLetter : perWord + perLetter;
        } else if (u == u',' || u == u'.' || u == u':' || u == u'、' || u == u'。') {
            time += perPause;
        } else if (u >= 0x3000 && !c.isSpace()) {
            time += perWideLetter;
        }
        inWord = latin;
    }
    return time;
}

void BoardAccessible::AnnounceChanges(const Announcer& announce) {
    const BoardFacts facts = Facts();
    const BoardSource& source = Source();
    const bool bothHere = source.PlaysHere(0) && source.PlaysHere(1);
    const auto sideWord = [bothHere](const QString& news, int side) {
        //: The side a news is about, where both sides are played at this machine.
        return bothHere ? QCoreApplication::translate("zoruka::BoardAccessible", "%1 %2")
                              .arg(SideName(side), news)
                        : news;
    };
    const bool flip = lastState_ == StateCountdown && facts.State == StatePlaying;
    bool reordered = false;
    bool ended = false;
    QStringList urgent;
    QStringList dealt;
    QStringList flipped;
    std::vector<Waiting> news;
    for (int item = 0; item < BoardItemCount; ++item) {
        const auto shown = DescribeBoardItem(Scene(), facts, item);
        const QString name = shown ? shown->Name : QString();
        QString& before = announced_[static_cast<std::size_t>(item)];
        if (name == before) {
            continue;
        }
        const bool appeared = before.isEmpty();
        if (Within(item, BoardItem::Result0, SideCount)) {
            // The result of each side played here, of both when none is; a draw is the same
            // news for both sides and is told once. What waited is out of date.
            const int side = Offset(item, BoardItem::Result0);
            if (!name.isEmpty() && !urgent.contains(name) &&
                (source.PlaysHere(side) || (!source.PlaysHere(0) && !source.PlaysHere(1)))) {
                urgent << name;
            }
            ended = !name.isEmpty();
        } else if (Within(item, BoardItem::Foul0, SideCount)) {
            const int side = Offset(item, BoardItem::Foul0);
            if (source.PlaysHere(side)) {
                if (appeared) {
                    // A new foul makes the end of the last one old news.
                    std::erase_if(waiting_, [item](const Waiting& w) { return w.Item == item; });
                    urgent << sideWord(
                        Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "お手つき")), side);
                } else if (name.isEmpty()) {
                    // A lock-out ends: the side may press again.
                    news.push_back({item,
                                    sideWord(Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible",
                                                                    "お手つき おわり")),
                                             side),
                                    {},
                                    -1});
                }
            }
        } else if (Within(item, BoardItem::PileTop0, 2) && !name.isEmpty()) {
            const int pile = Offset(item, BoardItem::PileTop0);
            // Plays come fast, and the rules look at the rank alone.
            const QString rank = RankOnlyName(facts.PileTop[At(pile)]);
            if (flip) {
                flipped << OnPile(rank, pile);
            } else {
                news.push_back({item, {}, {rank}, pile});
            }
        } else if (Within(item, BoardItem::FieldCard0, 2 * SlotCount) && !name.isEmpty()) {
            const int slot = Offset(item, BoardItem::FieldCard0);
            if (source.PlaysHere(slot / SlotCount)) {
                const QString rank = RankOnlyName(Scene().ShownCard(BaPic(slot)));
                if (facts.State == StateCountdown) {
                    dealt << rank;
                } else {
                    //: A card that has come into a field slot: "7 in 2".
                    news.push_back(
                        {item,
                         sideWord(QCoreApplication::translate("zoruka::BoardAccessible", "%1 %2番")
                                      .arg(rank)
                                      .arg(slot % SlotCount + 1),
                                  slot / SlotCount),
                         {},
                         -1});
                }
            }
        } else if ((Within(item, BoardItem::GoHand0, SideCount) ||
                    Within(item, BoardItem::GoField0, SideCount)) &&
                   appeared) {
            // A mark is news when it appears, and only for a side a person plays here; the
            // side is named only where both are played here.
            const bool handMark = Within(item, BoardItem::GoHand0, SideCount);
            const int side = Offset(item, handMark ? BoardItem::GoHand0 : BoardItem::GoField0);
            if (source.PlaysHere(side)) {
                const QString mark =
                    handMark
                        ? Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "いっせのせ"))
                        : Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "めくる場札をえらぶ"));
                news.push_back({item, sideWord(mark, side), {}, -1});
            }
        }
        QAccessibleInterface* iface = ItemInterface(item);
        before = name;
        if (name.isEmpty() || appeared) {
            reordered = true;
            QAccessibleEvent event(
                iface, name.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
            announce(&event);
            // A screen reader keeps the name an item had when it last showed: a slot that
            // shows again shows another card.
            if (!name.isEmpty()) {
                QAccessibleEvent renamed(iface, QAccessible::NameChanged);
                announce(&renamed);
            }
        } else {
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            announce(&event);
        }
    }
    lastState_ = facts.State;
    if (flip) {
        // The flip turns new cards onto both piles and answers the call for it: what waited
        // of the piles and of the flip's marks is out of date.
        std::erase_if(waiting_, [](const Waiting& w) {
            return w.Pile >= 0 || Within(w.Item, BoardItem::GoHand0, SideCount) ||
                   Within(w.Item, BoardItem::GoField0, SideCount);
        });
    }
    // The deal and the flip come before anything else that waits, but after what is being
    // said: a flip that came at once would cut off the cards dealt.
    std::vector<Waiting> first;
    if (!dealt.isEmpty()) {
        //: The field cards dealt to the player, left to right.
        first.push_back(
            {DealNews,
             QCoreApplication::translate("zoruka::BoardAccessible", "場札 %1")
                 .arg(dealt.join(Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "、")))),
             {},
             -1});
    }
    if (!flipped.isEmpty()) {
        //: The two cards turned onto the piles at the flip.
        first.push_back(
            {FlipNews,
             QCoreApplication::translate("zoruka::BoardAccessible", "めくり %1")
                 .arg(flipped.join(Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "。")))),
             {},
             -1});
    }
    waiting_.insert(waiting_.begin(), first.begin(), first.end());
    if (ended) {
        news.clear();
        waiting_.clear();
    }
    // A newer news of an item takes the place of the one that waits; a pile that changes again
    // while its news waits is told with each card in turn ("6 7 8, left").
    for (Waiting& each : news) {
        const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                       [&each](const Waiting& w) { return w.Item == each.Item; });
        if (same != waiting_.end() && each.Pile >= 0) {
            same->Cards << each.Cards;
            continue;
        }
        if (same != waiting_.end()) {
            waiting_.erase(same);
        }
        waiting_.push_back(std::move(each));
    }
    const bool due = source.Clock == nullptr || Now() >= quietAt_;
    if (!urgent.isEmpty() || (due && !waiting_.empty())) {
        // Three or more cards that came into a side's field while the news waited are told as
        // the side's whole field, left to right, in one piece shorter than theirs.
        std::array<int, SideCount> refills{};
        for (const Waiting& each : waiting_) {
            if (Within(each.Item, BoardItem::FieldCard0, 2 * SlotCount)) {
                ++refills[At(Offset(each.Item, BoardItem::FieldCard0) / SlotCount)];
            }
        }
        QStringList told = urgent;
        std::array<bool, SideCount> fieldTold{};
        for (const Waiting& each : waiting_) {
            if (Within(each.Item, BoardItem::FieldCard0, 2 * SlotCount)) {
                const int side = Offset(each.Item, BoardItem::FieldCard0) / SlotCount;
                if (refills[At(side)] >= 3) {
                    if (!fieldTold[At(side)]) {
                        told << sideWord(FieldNews(facts, side, FieldWords::Ranks), side);
                        fieldTold[At(side)] = true;
                    }
                    continue;
                }
            }
            told << (each.Pile >= 0 ? OnPile(each.Cards.join(QLatin1Char(' ')), each.Pile)
                                    : each.Text);
        }
        waiting_.clear();
        //: Between two pieces of news told at once.
        Tell(told.join(Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "。"))), announce);
    } else if (reordered) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        announce(&event);
    }
}

void BoardAccessible::TellOnDemand(OnDemand what, const Announcer& announce) {
    const BoardFacts facts = Facts();
    const BoardSource& source = Source();
    const QString between = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "。"));
    QStringList told;
    if (what == OnDemand::BothPiles) {
        for (int pile = 0; pile < 2; ++pile) {
            const auto top =
                DescribeBoardItem(Scene(), facts, static_cast<int>(BoardItem::PileTop0) + pile);
            if (top) {
                told << OnPile(top->Name, pile);
            }
        }
        if (told.isEmpty()) {
            told << Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "台札なし"));
        }
    } else {
        const bool bothHere = source.PlaysHere(0) && source.PlaysHere(1);
        for (int side = 0; side < SideCount; ++side) {
            if (!source.PlaysHere(side)) {
                continue;
            }
            const QString field = FieldNews(facts, side, FieldWords::Names);
            told << (bothHere ? QCoreApplication::translate("zoruka::BoardAccessible", "%1 %2")
                                    .arg(SideName(side), field)
                              : field);
        }
    }
    if (!told.isEmpty()) {
        Tell(told.join(between), announce);
    }
}

QString BoardAccessible::FieldNews(const BoardFacts& facts, int side, FieldWords words) const {
    QStringList cards;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const int item = static_cast<int>(BoardItem::FieldCard0) + side * SlotCount + slot;
        const auto card = DescribeBoardItem(Scene(), facts, item);
        if (!card) {
            cards << Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "なし"));
        } else if (words == FieldWords::Ranks) {
            cards << RankOnlyName(Scene().ShownCard(BaPic(side * SlotCount + slot)));
        } else {
            cards << card->Name;
        }
    }
    return QCoreApplication::translate("zoruka::BoardAccessible", "場札 %1")
        .arg(words == FieldWords::Ranks
                 ? cards.join(QLatin1Char(' '))
                 : cards.join(Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "、"))));
}

std::optional<Tick> BoardAccessible::WaitingNewsDue() const {
    if (waiting_.empty()) {
        return std::nullopt;
    }
    return quietAt_;
}

void BoardAccessible::Tell(const QString& news, const Announcer& announce) {
    TellNews(news);
    quietAt_ = Now() + SpeakingTime(news);
    // Screen readers speak a notification as it shows: each news is one of its own, which
    // takes the last one's place in the news line.
    QAccessibleEvent shows(LatestNews(), QAccessible::ObjectShow);
    announce(&shows);
    QAccessibleEvent reordered(NewsLine(), QAccessible::ObjectReorder);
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
