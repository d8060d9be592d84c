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
    m.Game = bar.addMenu(QStringLiteral("ゲーム(&G)"));
    m.Game->setObjectName(QStringLiteral("MenuGame"));
    m.Start = AddItem(*m.Game, "MenuStart", "スタート(&S)", "Ctrl+S");
    m.Stop = AddItem(*m.Game, "MenuStop", "ストップ(&T)", "Ctrl+T");
    m.Game->addSeparator();
    // Plain check marks rather than an exclusive group's radio dots: the marks are set
    // only when the menu opens.
    const char* const captions[] = {"はじめて(&0)", "まあまあ(&1)", "すごいよ(&2)"};
    for (int level = 0; level < LevelCount; ++level) {
        const QByteArray name = "MenuSkill" + QByteArray::number(level);
        QAction* item = AddItem(*m.Game, name.constData(), captions[level]);
        item->setCheckable(true);
        m.Skill[static_cast<std::size_t>(level)] = item;
    }
    m.Game->addSeparator();
    m.Setup = AddItem(*m.Game, "MenuSetup", "せってい(&O)");
    m.Game->addSeparator();
    m.Score = AddItem(*m.Game, "MenuScore", "スコア(&C)");
    m.Game->addSeparator();
    m.Exit = AddItem(*m.Game, "MenuExit", "おわり(&X)", "Ctrl+E");

    m.Help = bar.addMenu(QStringLiteral("ヘルプ(&H)"));
    m.Help->setObjectName(QStringLiteral("MenuHelp"));
    m.Howto = AddItem(*m.Help, "MenuHowto", "あそびかた(&P)");
    m.Help->addSeparator();
    m.About = AddItem(*m.Help, "MenuAbout", "バージョン情報(&A)");
    return m;
}

void RefreshGameMenu(const GameMenus& menus, MatchState state, std::int32_t skill) {
    const bool idle = state == StateIdle;
    menus.Stop->setEnabled(!idle);
    menus.Setup->setEnabled(idle);
    for (int level = 0; level < LevelCount; ++level) {
        QAction* item = menus.Skill[static_cast<std::size_t>(level)];
        item->setChecked(level == skill);
        item->setEnabled(idle);
    }
}

}  // namespace zoruka
