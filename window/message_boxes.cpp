#include "window/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace zoruka {

void PlainMessageBoxes::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ProgramName),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace zoruka
