/*
 * Builds small dialog pieces as child widgets at fixed pixel positions. Each piece belongs to the
 * parent passed in, which deletes it, so callers keep the returned pointers only for access. A
 * level's row head joins a drawn mark with a name label, and the label and the spoken name take
 * their text from the same translated caption.
 */
#include "dialogs/dialog_parts.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>
#include <array>

#include "art/board_fonts.h"
#include "engine/game_settings.h"

namespace zoruka {

namespace {

// Drawn rather than loaded so that it stays crisp at any scale.
class LevelMark : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tick;
        tick.moveTo(3.0, 9.0);
        tick.lineTo(7.0, 13.5);
        tick.lineTo(14.0, 3.5);
        painter.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    }
};

}  // namespace

QFont DialogFont(double pointSize, bool bold) {
    QFont font(GothicFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& place, Qt::Alignment alignment,
                 bool bold) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Other labels get no font of their own and so follow the parent's; a bold one is fixed at
    // DialogPointSize.
    if (bold) {
        label->setFont(DialogFont(DialogPointSize, true));
    }
    return label;
}

// The right end is excluded: from 16 to 105 at top 40, the rule is 89 pixels wide and fills rows
// 39 and 40.
void AddRule(QWidget* parent, int left, int right, int top) {
    auto* rule = new QWidget(parent);
    // Two pixels wide, centred on the row the rule is drawn along.
    rule->setGeometry(left, top - 1, right - left, 2);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Qt::black);
    rule->setPalette(palette);
    // Without this a plain child widget does not paint its Window colour, and the rule would be
    // invisible.
    rule->setAutoFillBackground(true);
}

QString ControlName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

namespace {

// Each name begins with a blank, which keeps it clear of the level mark beside it.
QString LevelCaption(int level) {
    // The macro only marks the texts for translation; the lookup happens at each call, so labels
    // made earlier keep their old language. The level is an unchecked index and must lie from 0 to
    // LevelCount - 1.
    constexpr std::array<const char*, LevelCount> levelNames{
        QT_TRANSLATE_NOOP("zoruka::LevelRowHead", " はじめて"),
        QT_TRANSLATE_NOOP("zoruka::LevelRowHead", " まあまあ"),
        QT_TRANSLATE_NOOP("zoruka::LevelRowHead", " すごいよ")};
    return QCoreApplication::translate("zoruka::LevelRowHead",
                                       levelNames[static_cast<std::size_t>(level)]);
}

}  // namespace

QString LevelName(int level) {
    return LevelCaption(level).trimmed();
}

QWidget* AddLevelRowHead(QWidget* parent, int level, int top) {
    auto* mark = new LevelMark(parent);
    // The mark covers columns 16 to 32 and the name label starts at 32, so they share one column.
    mark->setGeometry(16, top, 17, 17);
    mark->setObjectName(ControlName("ChkLevel", level));
    // The mark is only a drawing, so a screen reader depends on this name.
    mark->setAccessibleName(QCoreApplication::translate("zoruka::LevelRowHead", "いまのレベル"));
    AddLevelName(parent, level, top)->setObjectName(ControlName("TxtLevel", level));
    return mark;
}

QLabel* AddLevelName(QWidget* parent, int level, int top) {
    return AddLabel(parent, LevelCaption(level), {32, top, 73, 17}, Qt::AlignHCenter);
}

}  // namespace zoruka
