// ゾルカ: the program opens its board window and runs until the window is closed.

#include <QApplication>

#include "app/game_session.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoruka"));
    zoruka::GameSession session;
    session.Show();
    return QApplication::exec();
}
