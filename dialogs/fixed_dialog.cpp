#include "dialogs/fixed_dialog.h"

#include <QPalette>

#include "dialogs/dialog_parts.h"
#include "window/centring.h"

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
    setFont(DialogFont(kDialogPointSize));
}

void FixedDialog::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

}  // namespace zoruka
