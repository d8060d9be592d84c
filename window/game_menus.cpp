#include "window/game_menus.h"

#include <QCoreApplication>
#include <algorithm>

namespace zoruka {
namespace {

// The menus' captions are looked up in the interface's language under this context.
constexpr const char* kContext = "zoruka::GameMenus";

QString Caption(const char* caption) {
    return QCoreApplication::translate(kContext, caption);
}

QAction* AddItem(QMenu& menu, const char* name, const char* caption,
                 const char* shortcut = nullptr) {
    QAction* action = menu.addAction(Caption(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (shortcut != nullptr) {
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    }
    return action;
}

std::size_t ZoomIndex(std::int32_t zoom) {
    const auto* step = std::find(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    return step == kZoomSteps.end() ? 0 : static_cast<std::size_t>(step - kZoomSteps.begin());
}

}  // namespace

GameMenus BuildGameMenus(QMenuBar& bar) {
    GameMenus m;
    m.game = bar.addMenu(Caption(QT_TRANSLATE_NOOP("zoruka::GameMenus", "ゲーム(&G)")));
    m.game->setObjectName(QStringLiteral("MenuGame"));
    m.start = AddItem(*m.game, "MenuStart", QT_TRANSLATE_NOOP("zoruka::GameMenus", "スタート(&S)"),
                      "Ctrl+S");
    m.stop = AddItem(*m.game, "MenuStop", QT_TRANSLATE_NOOP("zoruka::GameMenus", "ストップ(&T)"),
                     "Ctrl+T");
    m.game->addSeparator();
    // Plain check marks rather than an exclusive group's radio dots: the marks are set
    // only when the menu opens.
    const char* const captions[] = {QT_TRANSLATE_NOOP("zoruka::GameMenus", "はじめて(&0)"),
                                    QT_TRANSLATE_NOOP("zoruka::GameMenus", "まあまあ(&1)"),
                                    QT_TRANSLATE_NOOP("zoruka::GameMenus", "すごいよ(&2)")};
    for (int level = 0; level < kLevelCount; ++level) {
        const QByteArray name = "MenuSkill" + QByteArray::number(level);
        QAction* item = AddItem(*m.game, name.constData(), captions[level]);
        item->setCheckable(true);
        m.skill[static_cast<std::size_t>(level)] = item;
    }
    m.game->addSeparator();
    m.setup = AddItem(*m.game, "MenuSetup", QT_TRANSLATE_NOOP("zoruka::GameMenus", "せってい(&O)"));
    m.game->addSeparator();
    m.score = AddItem(*m.game, "MenuScore", QT_TRANSLATE_NOOP("zoruka::GameMenus", "スコア(&C)"));
    m.game->addSeparator();
    m.exit = AddItem(*m.game, "MenuExit", QT_TRANSLATE_NOOP("zoruka::GameMenus", "おわり(&X)"),
                     "Ctrl+E");

    m.view = bar.addMenu(Caption(QT_TRANSLATE_NOOP("zoruka::GameMenus", "表示(&V)")));
    m.view->setObjectName(QStringLiteral("MenuView"));
    const char* const zoomCaptions[] = {"100 %(&1)", "150 %(&5)", "200 %(&2)"};
    for (std::size_t step = 0; step < kZoomSteps.size(); ++step) {
        const QByteArray name = "MenuZoom" + QByteArray::number(kZoomSteps[step]);
        QAction* item = AddItem(*m.view, name.constData(), zoomCaptions[step]);
        item->setCheckable(true);
        m.zoom[step] = item;
    }
    m.zoom[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    m.view->addSeparator();
    m.zoomIn = AddItem(*m.view, "MenuZoomIn", QT_TRANSLATE_NOOP("zoruka::GameMenus", "拡大(&I)"));
    // Ctrl++ wants Shift on many layouts; Ctrl+= is the same key without it.
    m.zoomIn->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    m.zoomOut = AddItem(*m.view, "MenuZoomOut", QT_TRANSLATE_NOOP("zoruka::GameMenus", "縮小(&U)"),
                        "Ctrl+-");
    m.view->addSeparator();
    m.keyCaps =
        AddItem(*m.view, "MenuKeyCaps", QT_TRANSLATE_NOOP("zoruka::GameMenus", "キーを表示(&K)"));
    m.keyCaps->setCheckable(true);

    m.help = bar.addMenu(Caption(QT_TRANSLATE_NOOP("zoruka::GameMenus", "ヘルプ(&H)")));
    m.help->setObjectName(QStringLiteral("MenuHelp"));
    m.howto =
        AddItem(*m.help, "MenuHowto", QT_TRANSLATE_NOOP("zoruka::GameMenus", "あそびかた(&P)"));
    m.help->addSeparator();
    m.about =
        AddItem(*m.help, "MenuAbout", QT_TRANSLATE_NOOP("zoruka::GameMenus", "バージョン情報(&A)"));
    return m;
}

void RefreshGameMenu(const GameMenus& menus, MatchState state, std::int32_t skill) {
    const bool idle = state == StateIdle;
    menus.stop->setEnabled(!idle);
    menus.setup->setEnabled(idle);
    for (int level = 0; level < kLevelCount; ++level) {
        QAction* item = menus.skill[static_cast<std::size_t>(level)];
        item->setChecked(level == skill);
        item->setEnabled(idle);
    }
}

void RefreshViewMenu(const GameMenus& menus, const GameSettings& settings) {
    const std::size_t current = ZoomIndex(settings.Zoom);
    for (std::size_t step = 0; step < menus.zoom.size(); ++step) {
        menus.zoom[step]->setChecked(step == current);
    }
    menus.zoomIn->setEnabled(current + 1 < kZoomSteps.size());
    menus.zoomOut->setEnabled(current > 0);
    const bool anyKeyboard = PlaysWithKeys(settings, 0) || PlaysWithKeys(settings, 1);
    menus.keyCaps->setEnabled(anyKeyboard);
    menus.keyCaps->setChecked(anyKeyboard && KeyCapsOn(settings));
}

std::int32_t NextZoom(std::int32_t zoom, int steps) {
    const int index = std::clamp(static_cast<int>(ZoomIndex(zoom)) + steps, 0,
                                 static_cast<int>(kZoomSteps.size()) - 1);
    return kZoomSteps[static_cast<std::size_t>(index)];
}

}  // namespace zoruka
