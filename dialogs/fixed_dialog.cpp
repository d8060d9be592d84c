#include "dialogs/fixed_dialog.h"

#include <QPalette>
#include <QScreen>

#include "dialogs/dialog_parts.h"

namespace zoruka {

FixedDialog::FixedDialog(const QString& name, const QString& caption, QSize clientSize,
                         const QColor& background, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(DialogFont(DialogPointSize));
}

void FixedDialog::showEvent(QShowEvent* event) {
    if (const QScreen* shownOn = screen()) {
        const QRect area = shownOn->geometry();
        const QSize frame = frameGeometry().size();
        move(area.topLeft() +
             QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2));
    }
    QDialog::showEvent(event);
}

}  // namespace zoruka
