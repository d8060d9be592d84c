/*
 * Sets the frame up once in the constructor, while the centring is repeated at each show event,
 * before Qt's own handling of it.
 */
#include "dialogs/fixed_dialog.h"

#include <QPalette>
#include <QScreen>

#include "art/fixed_colours.h"
#include "dialogs/dialog_parts.h"
#include "window/centring.h"

namespace zoruka {

FixedDialog::FixedDialog(const QString& name, const QString& caption, QSize clientSize,
                         const QColor& background, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    // CustomizeWindowHint drops the default title bar buttons, so only the hints listed here
    // apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    // The text keeps to colours that read on the fixed background under any desktop scheme.
    setPalette(WithFixedBackground(palette(), background));
    setAutoFillBackground(true);
    // Child widgets without their own font inherit this one.
    setFont(DialogFont(DialogPointSize));
}

void FixedDialog::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

}  // namespace zoruka
