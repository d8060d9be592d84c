#pragma once
// The pieces the Options, Scores and timing dialogs are built from: the type, labels and
// black rules at pixel positions, and the level mark.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace zoruka {

inline constexpr double DialogPointSize = 9.75;

// The board's Japanese gothic face at a dialog's point size.
QFont DialogFont(double pointSize, bool bold = false);

// A label without a background of its own.
QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& place, Qt::Alignment alignment,
                 bool bold = false);

// A black rule 2 pixels wide from one point to another on the same row.
void AddRule(QWidget* parent, int left, int right, int top);

// A control's object name as the dialogs name their control arrays: "ChkLevel(2)".
QString ControlName(const char* name, int index);

// The level's name as a screen reader says it, without the blank the dialogs show before it.
QString LevelName(int level);

// The head of a level's row at the given top: the 17 x 17 mark of the current level
// (ChkLevel, at the left edge) and the level's name (TxtLevel). Returns the mark, which the
// dialogs show for one row only.
QWidget* AddLevelRowHead(QWidget* parent, int level, int top);

// The level's name alone, as the row head shows it.
QLabel* AddLevelName(QWidget* parent, int level, int top);

}  // namespace zoruka
