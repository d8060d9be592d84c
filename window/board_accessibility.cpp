#include "window/board_accessibility.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWindow>

#include "engine/cards.h"
#include "engine/game_settings.h"
#include "window/board_view.h"
#include "window/message_boxes.h"

namespace zoruka {
namespace {

constexpr const char* Context = "zoruka::BoardAccessible";

QString Text(const char* source) {
    return QCoreApplication::translate(Context, source);
}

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
    if (!scene.IsShown(box) || c.Shows != Picture::Card) {
        return std::nullopt;
    }
    return BoardItemText{QAccessible::Graphic, CardName(c.Card), place, scene.BoundsOnBoard(box)};
}

// The front-most shown image of a pile's cross is its top card.
std::optional<BoardItemText> PileTop(const BoardScene& scene, int pile) {
    int top = -1;
    for (int face = 0; face < 4; ++face) {
        const int box = DaiPic(4 * pile + face);
        if (scene.IsShown(box) && (top < 0 || scene.At(box).Z > scene.At(top).Z)) {
            top = box;
        }
    }
    if (top < 0) {
        return std::nullopt;
    }
    return CardItem(scene, top, Text(PileNames[static_cast<std::size_t>(pile)]));
}

std::optional<BoardItemText> Hand(const BoardScene& scene, int side) {
    const int front = TePic(2 * side);
    if (!scene.IsShown(front)) {
        return std::nullopt;
    }
    QString name =
        QCoreApplication::translate("zoruka::BoardAccessible", "%1の手札").arg(SideName(side));
    // The count is heard only while it is shown on the pile.
    const int count = TeTxt(side);
    if (scene.IsShown(count)) {
        const int cards = QString::fromStdString(scene.At(count).Text).toInt();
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

// The result picture that stands on the side's foul mark, where the match's end puts it.
std::optional<BoardItemText> Result(const BoardScene& scene, int side) {
    const Rect mark = scene.BoundsOnBoard(FoulPic(side));
    for (const int picture : {MsgWinPic, MsgLosePic, MsgDrawPic}) {
        const Rect at = scene.BoundsOnBoard(picture);
        if (!scene.IsShown(picture) ||
            !mark.Contains(at.Left + at.Width / 2, at.Top + at.Height / 2)) {
            continue;
        }
        QString name = Text(QT_TRANSLATE_NOOP("zoruka::BoardAccessible", "引分け"));
        if (picture == MsgWinPic) {
            name = QCoreApplication::translate("zoruka::BoardAccessible", "%1の勝ち")
                       .arg(SideName(side));
        } else if (picture == MsgLosePic) {
            name = QCoreApplication::translate("zoruka::BoardAccessible", "%1の負け")
                       .arg(SideName(side));
        }
        return BoardItemText{QAccessible::StaticText, name, {}, at};
    }
    return std::nullopt;
}

}  // namespace

QString CardName(std::int16_t card) {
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

std::optional<BoardItemText> DescribeBoardItem(const BoardScene& scene, int item) {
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
        return PileTop(scene, first(BoardItem::PileTop0));
    }
    if (item < static_cast<int>(BoardItem::Signal)) {
        return Hand(scene, first(BoardItem::Hand0));
    }
    if (item == static_cast<int>(BoardItem::Signal)) {
        return Signal(scene);
    }
    if (item < static_cast<int>(BoardItem::GoHand0)) {
        const int side = first(BoardItem::Foul0);
        return Mark(scene, FoulPic(side),
                    QCoreApplication::translate("zoruka::BoardAccessible", "%1 お手つき")
                        .arg(SideName(side)));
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
        return Result(scene, first(BoardItem::Result0));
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

    bool isValid() const override { return board_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_->window(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return board_; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

    QString text(QAccessible::Text t) const override {
        const auto shown = DescribeBoardItem(board_->Scene(), item_);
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
        const auto shown = DescribeBoardItem(board_->Scene(), item_);
        return shown ? board_->ScreenRect(shown->Bounds) : QRect();
    }

    QAccessible::Role role() const override {
        const auto shown = DescribeBoardItem(board_->Scene(), item_);
        return shown ? shown->Role : QAccessible::Graphic;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !DescribeBoardItem(board_->Scene(), item_).has_value();
        state.readOnly = true;
        return state;
    }

  private:
    BoardAccessible* board_;
    int item_;
};

QAccessibleInterface* StartButtonInterface(const BoardView& view) {
    QPushButton* start = view.StartButton();
    return start->isVisible() ? QAccessible::queryAccessibleInterface(start) : nullptr;
}

}  // namespace

BoardAccessible::BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Pane) {
    for (int item = 0; item < BoardItemCount; ++item) {
        const auto shown = DescribeBoardItem(Scene(), item);
        announced_[static_cast<std::size_t>(item)] = shown ? shown->Name : QString();
    }
}

BoardAccessible::~BoardAccessible() {
    for (const QAccessible::Id id : ids_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

const BoardScene& BoardAccessible::Scene() const {
    return static_cast<const BoardView*>(widget())->Scene();
}

QRect BoardAccessible::ScreenRect(const Rect& onBoard) const {
    const QPoint topLeft = widget()->mapToGlobal(QPoint(onBoard.Left, onBoard.Top));
    return {topLeft, QSize(onBoard.Width, onBoard.Height)};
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
        if (DescribeBoardItem(Scene(), item)) {
            shown.push_back(item);
        }
    }
    return shown;
}

QAccessibleInterface* BoardAccessible::ItemInterface(int item) const {
    QAccessible::Id& id = ids_[static_cast<std::size_t>(item)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new BoardItemAccessible(const_cast<BoardAccessible*>(this), item));
    }
    return QAccessible::accessibleInterface(id);
}

int BoardAccessible::childCount() const {
    const auto* view = static_cast<const BoardView*>(widget());
    return static_cast<int>(ShownItems().size()) + (StartButtonInterface(*view) ? 1 : 0);
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    const std::vector<int> shown = ShownItems();
    if (index >= 0 && index < static_cast<int>(shown.size())) {
        return ItemInterface(shown[static_cast<std::size_t>(index)]);
    }
    if (index == static_cast<int>(shown.size())) {
        return StartButtonInterface(*static_cast<const BoardView*>(widget()));
    }
    return nullptr;
}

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
        if (item->rect().contains(x, y)) {
            found = item;
        }
    }
    return found;
}

void BoardAccessible::AnnounceChanges(const Announcer& announce) {
    bool reordered = false;
    for (int item = 0; item < BoardItemCount; ++item) {
        const auto shown = DescribeBoardItem(Scene(), item);
        const QString name = shown ? shown->Name : QString();
        QString& before = announced_[static_cast<std::size_t>(item)];
        if (name == before) {
            continue;
        }
        QAccessibleInterface* iface = ItemInterface(item);
        const bool appeared = before.isEmpty();
        before = name;
        if (name.isEmpty() || appeared) {
            reordered = true;
            QAccessibleEvent event(
                iface, name.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
            announce(&event);
        } else {
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            announce(&event);
        }
        // A foul and the match's end are told at once, whatever the reader is doing.
        const bool urgent = item >= static_cast<int>(BoardItem::Foul0) &&
                            item < static_cast<int>(BoardItem::GoHand0);
        const bool result = item >= static_cast<int>(BoardItem::Result0) &&
                            item < static_cast<int>(BoardItem::Title);
        if (!name.isEmpty() && (urgent || result)) {
            QAccessibleEvent alert(iface, QAccessible::Alert);
            announce(&alert);
        }
    }
    if (reordered) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        announce(&event);
    }
}

QAccessibleInterface* BoardAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("zoruka::BoardView") && object->isWidgetType()) {
        return new BoardAccessible(static_cast<BoardView*>(object));
    }
    return nullptr;
}

}  // namespace zoruka
