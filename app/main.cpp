// ゾルカ: the program opens its board window and runs until the window is closed.

#include <QApplication>

#include "app/game_session.h"
#include "app/interface_translators.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoruka"));
    // The language is chosen once, before any window is made.
    const zoruka::InterfaceTranslators translators(
        zoruka::ChooseInterfaceLanguage(zoruka::LocaleVariablesOfEnvironment()));
    zoruka::GameSession session;
    session.Show();
    return QApplication::exec();
}
