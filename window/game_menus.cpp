#include "window/game_menus.h"

namespace zoruka {
namespace {

QAction* AddItem(QMenu& menu, const char* name, const char* caption,
                 const char* shortcut = nullptr) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (shortcut != nullptr) {
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    }
    return action;
}

}  // namespace

GameMenus BuildGameMenus(QMenuBar& bar) {
    GameMenus m;
    m.game = bar.addMenu(QStringLiteral("ゲーム(&G)"));
    m.game->setObjectName(QStringLiteral("MenuGame"));
    m.start = AddItem(*m.game, "MenuStart", "スタート(&S)", "Ctrl+S");
    m.stop = AddItem(*m.game, "MenuStop", "ストップ(&T)", "Ctrl+T");
    m.game->addSeparator();
    // Plain check marks rather than an exclusive group's radio dots: the marks are set
    // only when the menu opens.
    const char* const captions[] = {"はじめて(&0)", "まあまあ(&1)", "すごいよ(&2)"};
    for (int level = 0; level < LevelCount; ++level) {
        const QByteArray name = "MenuSkill" + QByteArray::number(level);
        QAction* item = AddItem(*m.game, name.constData(), captions[level]);
        item->setCheckable(true);
        m.skill[static_cast<std::size_t>(level)] = item;
    }
    m.game->addSeparator();
    m.setup = AddItem(*m.game, "MenuSetup", "せってい(&O)");
    m.game->addSeparator();
    m.score = AddItem(*m.game, "MenuScore", "スコア(&C)");
    m.game->addSeparator();
    m.exit = AddItem(*m.game, "MenuExit", "おわり(&X)", "Ctrl+E");

    m.help = bar.addMenu(QStringLiteral("ヘルプ(&H)"));
    m.help->setObjectName(QStringLiteral("MenuHelp"));
    m.howto = AddItem(*m.help, "MenuHowto", "あそびかた(&P)");
    m.help->addSeparator();
    m.about = AddItem(*m.help, "MenuAbout", "バージョン情報(&A)");
    return m;
}

void RefreshGameMenu(const GameMenus& menus, MatchState state, std::int32_t skill) {
    const bool idle = state == StateIdle;
    menus.stop->setEnabled(!idle);
    menus.setup->setEnabled(idle);
    for (int level = 0; level < LevelCount; ++level) {
        QAction* item = menus.skill[static_cast<std::size_t>(level)];
        item->setChecked(level == skill);
        item->setEnabled(idle);
    }
}

}  // namespace zoruka
