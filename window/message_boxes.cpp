#include "window/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>

namespace zoruka {
namespace {

constexpr const char* Context = "zoruka::PlainMessageBoxes";

// Every text a box is given: the sound error of the rules, the help error of the window and
// the word of a copy started while the game is open. Listed here so that the catalogue holds
// them.
constexpr const char* KnownTexts[] = {
    QT_TRANSLATE_NOOP("zoruka::PlainMessageBoxes", "サウンド・エラー"),
    QT_TRANSLATE_NOOP("zoruka::PlainMessageBoxes", "ヘルプエラー"),
    QT_TRANSLATE_NOOP("zoruka::PlainMessageBoxes", "ゾルカはもう開いています"),
};

}  // namespace

QString ProgramName() {
    return QCoreApplication::translate("zoruka::PlainMessageBoxes", "ゾルカ");
}

QString MessageText(const std::string& text) {
    for (const char* known : KnownTexts) {
        if (text == known) {
            return QCoreApplication::translate(Context, known);
        }
    }
    return QString::fromStdString(text);
}

void PlainMessageBoxes::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, ProgramName(), MessageText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void BoxesOverTheBoard::ShowMessage(const std::string& text) {
    paintBoard_();
    boxes_.ShowMessage(text);
}

void OneBoxAtATime::ShowMessage(const std::string& text) {
    if (open_) {
        if (*open_ != text && std::find(waiting_.begin(), waiting_.end(), text) == waiting_.end()) {
            waiting_.push_back(text);
        }
        return;
    }
    open_ = text;
    while (true) {
        boxes_.ShowMessage(*open_);
        if (waiting_.empty()) {
            break;
        }
        open_ = std::move(waiting_.front());
        waiting_.pop_front();
    }
    open_.reset();
}

}  // namespace zoruka
