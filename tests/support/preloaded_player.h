#pragma once
// What the players preloaded into the real program share: finding its board window, closing
// the message boxes they report, choosing menu items and pressing keys as a player does. Each
// player tells what it sees through its own line writer.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>

namespace zoruka::preloaded {

using SayLine = void (*)(const QString& line);

inline QMainWindow* ShownBoardWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// No message box should appear; each one is told ("box: TEXT") and closed so that the program
// goes on.
inline void ReportBoxes(SayLine say) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible()) {
            say(QStringLiteral("box: ") + box->text());
            box->done(QMessageBox::Ok);
        }
    }
}

// Chooses the board's menu item of that object name; without one the program ends with 4.
inline void Trigger(QMainWindow* board, const char* item, SayLine say) {
    auto* action = board->findChild<QAction*>(QString::fromLatin1(item));
    if (action == nullptr) {
        say(QStringLiteral("no menu item ") + QString::fromLatin1(item));
        QCoreApplication::exit(4);
        return;
    }
    // Queued: a message box the item opens runs its own event loop, in which the player's timer
    // must go on to see and close it.
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}

// Sent at once, not posted: the board was just seen in play, and a posted Return that arrives
// after a clock tick has ended the match would press Start and begin another.
inline void PressKey(QMainWindow* board, Qt::Key key) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(board, &event);
    }
}

}  // namespace zoruka::preloaded
