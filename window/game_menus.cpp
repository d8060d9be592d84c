/*
 * Builds the board window's menu bar once and later sets the states of its items to fit the match,
 * the network link and the shown zoom. BuildGameMenus hands back a record of pointers, and the
 * refresh functions write marks and enabled states through it without keeping any state of their
 * own. RefreshGameMenu and RefreshNetworkItems both write the level items, so the order of the two
 * calls decides which result stands. RefreshViewMenu relies on NextZoom to tell whether zooming in
 * or out leads anywhere.
 */
#include "window/game_menus.h"

#include <QCoreApplication>

namespace zoruka {
namespace {

// The menus' captions are looked up in the interface's language under this context.
constexpr const char* Context = "zoruka::GameMenus";

// The caption arrives here as a variable, which the translation tools cannot collect, so the
// callers wrap their literals in QT_TRANSLATE_NOOP. A caption without a translation comes back
// unchanged.
QString Caption(const char* caption) {
    return QCoreApplication::translate(Context, caption);
}

// The menu owns the new action, so the returned pointer is good only as long as the menu lives.
// Without a shortcut argument the action gets none.
QAction* AddItem(QMenu& menu, const char* name, const char* caption,
                 const char* shortcut = nullptr) {
    QAction* action = menu.addAction(Caption(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (shortcut != nullptr) {
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    }
    return action;
}

}  // namespace

// Items appear in the order they are added here. The bar owns the menus and they own their items,
// so the returned record must not be used after the bar is gone.
GameMenus BuildGameMenus(QMenuBar& bar) {
    GameMenus m;
    m.Game = bar.addMenu(Caption(QT_TRANSLATE_NOOP("zoruka::GameMenus", "ゲーム(&G)")));
    m.Game->setObjectName(QStringLiteral("MenuGame"));
    m.Start = AddItem(*m.Game, "MenuStart", QT_TRANSLATE_NOOP("zoruka::GameMenus", "スタート(&S)"),
                      "Ctrl+S");
    m.Stop = AddItem(*m.Game, "MenuStop", QT_TRANSLATE_NOOP("zoruka::GameMenus", "ストップ(&T)"),
                     "Ctrl+T");
    m.Game->addSeparator();
    // Plain check marks rather than an exclusive group's radio dots: the mark follows the
    // level played, which on a guest is the host's.
    const char* const captions[] = {QT_TRANSLATE_NOOP("zoruka::GameMenus", "はじめて(&0)"),
                                    QT_TRANSLATE_NOOP("zoruka::GameMenus", "まあまあ(&1)"),
                                    QT_TRANSLATE_NOOP("zoruka::GameMenus", "すごいよ(&2)")};
    // The loop index is the level number that the refresh functions compare with, and it also
    // picks the caption, so LevelCount must not exceed the captions listed above.
    for (int level = 0; level < LevelCount; ++level) {
        const QByteArray name = "MenuSkill" + QByteArray::number(level);
        QAction* item = AddItem(*m.Game, name.constData(), captions[level]);
        item->setCheckable(true);
        m.Skill[static_cast<std::size_t>(level)] = item;
    }
    m.Game->addSeparator();
    m.Host = AddItem(*m.Game, "MenuHost",
                     QT_TRANSLATE_NOOP("zoruka::GameMenus", "ネット対戦をひらく(&N)"));
    m.Join = AddItem(*m.Game, "MenuJoin",
                     QT_TRANSLATE_NOOP("zoruka::GameMenus", "ネット対戦にくわわる(&J)"));
    m.HostInternet =
        AddItem(*m.Game, "MenuHostInternet",
                QT_TRANSLATE_NOOP("zoruka::GameMenus", "インターネット対戦をひらく(&I)"));
    m.JoinInvitation = AddItem(*m.Game, "MenuJoinInvitation",
                               QT_TRANSLATE_NOOP("zoruka::GameMenus", "招待状でくわわる(&V)"));
    m.Leave = AddItem(*m.Game, "MenuLeave",
                      QT_TRANSLATE_NOOP("zoruka::GameMenus", "ネット対戦をやめる(&L)"));
    m.Game->addSeparator();
    m.Setup = AddItem(*m.Game, "MenuSetup", QT_TRANSLATE_NOOP("zoruka::GameMenus", "せってい(&O)"));
    m.Game->addSeparator();
    m.Score = AddItem(*m.Game, "MenuScore", QT_TRANSLATE_NOOP("zoruka::GameMenus", "スコア(&C)"));
    m.Game->addSeparator();
    m.Exit = AddItem(*m.Game, "MenuExit", QT_TRANSLATE_NOOP("zoruka::GameMenus", "おわり(&X)"),
                     "Ctrl+E");

    m.View = bar.addMenu(Caption(QT_TRANSLATE_NOOP("zoruka::GameMenus", "表示(&V)")));
    m.View->setObjectName(QStringLiteral("MenuView"));
    const char* const zoomCaptions[] = {QT_TRANSLATE_NOOP("zoruka::GameMenus", "100 %(&1)"),
                                        QT_TRANSLATE_NOOP("zoruka::GameMenus", "150 %(&5)"),
                                        QT_TRANSLATE_NOOP("zoruka::GameMenus", "200 %(&2)")};
    // Captions are paired with ZoomSteps by position, while the object name comes from the step's
    // value: a step of 150 is named MenuZoom150. A change to ZoomSteps needs the same change in
    // the captions.
    for (std::size_t step = 0; step < ZoomSteps.size(); ++step) {
        const QByteArray name = "MenuZoom" + QByteArray::number(ZoomSteps[step]);
        QAction* item = AddItem(*m.View, name.constData(), zoomCaptions[step]);
        item->setCheckable(true);
        m.Zoom[step] = item;
    }
    m.Zoom[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    m.View->addSeparator();
    m.ZoomIn = AddItem(*m.View, "MenuZoomIn", QT_TRANSLATE_NOOP("zoruka::GameMenus", "拡大(&I)"));
    // Ctrl++ wants Shift on many layouts; Ctrl+= is the same key without it.
    m.ZoomIn->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    m.ZoomOut = AddItem(*m.View, "MenuZoomOut", QT_TRANSLATE_NOOP("zoruka::GameMenus", "縮小(&U)"),
                        "Ctrl+-");
    m.View->addSeparator();
    m.FullScreen = AddItem(*m.View, "MenuFullScreen",
                           QT_TRANSLATE_NOOP("zoruka::GameMenus", "全画面表示(&F)"), "F11");
    m.FullScreen->setCheckable(true);
    m.View->addSeparator();
    m.KeyCaps =
        AddItem(*m.View, "MenuKeyCaps", QT_TRANSLATE_NOOP("zoruka::GameMenus", "キーを表示(&K)"));
    m.KeyCaps->setCheckable(true);

    m.Help = bar.addMenu(Caption(QT_TRANSLATE_NOOP("zoruka::GameMenus", "ヘルプ(&H)")));
    m.Help->setObjectName(QStringLiteral("MenuHelp"));
    m.Howto =
        AddItem(*m.Help, "MenuHowto", QT_TRANSLATE_NOOP("zoruka::GameMenus", "あそびかた(&P)"));
    m.Help->addSeparator();
    m.About =
        AddItem(*m.Help, "MenuAbout", QT_TRANSLATE_NOOP("zoruka::GameMenus", "バージョン情報(&A)"));
    return m;
}

void RefreshGameMenu(const GameMenus& menus, MatchState state, std::int32_t skill) {
    const bool idle = state == StateIdle;
    menus.Stop->setEnabled(!idle);
    menus.Setup->setEnabled(idle);
    // Clicking a checkable item flips its own mark and leaves the others alone, so the loop
    // rewrites the mark of each level. A skill outside the range leaves them all unmarked.
    for (int level = 0; level < LevelCount; ++level) {
        QAction* item = menus.Skill[static_cast<std::size_t>(level)];
        item->setChecked(level == skill);
        item->setEnabled(idle);
    }
}

void RefreshNetworkItems(const GameMenus& menus, MatchState shown,
                         const NetworkMenuState& network) {
    const bool free = network.Offered && !network.Linked && shown == StateIdle;
    menus.Host->setEnabled(free);
    menus.Join->setEnabled(free);
    menus.HostInternet->setEnabled(free);
    menus.JoinInvitation->setEnabled(free);
    menus.Leave->setEnabled(network.Linked);
    // Written on both outcomes, so that Start comes back once this machine is no longer a guest.
    menus.Start->setVisible(!network.Guest);
    menus.Start->setEnabled(!network.Guest);
    // This overrides what RefreshGameMenu set from the local level and state; run the other way
    // round, an idle guest could pick levels again. When not a guest, those settings are left as
    // they are.
    if (network.Guest) {
        for (int level = 0; level < LevelCount; ++level) {
            QAction* item = menus.Skill[static_cast<std::size_t>(level)];
            item->setChecked(level == network.HostLevel);
            item->setEnabled(false);
        }
    }
}

void RefreshViewMenu(const GameMenus& menus, const GameSettings& settings,
                     const BoardShown& shown) {
    for (std::size_t step = 0; step < menus.Zoom.size(); ++step) {
        // A size between the steps, say 120 when the steps are 100, 150 and 200, marks none of
        // them.
        menus.Zoom[step]->setChecked(!shown.FullScreen && ZoomSteps[step] == shown.Zoom);
        menus.Zoom[step]->setEnabled(shown.StepFits[step]);
    }
    // NextZoom answers with the shown zoom itself when it finds no step, so a different value
    // means there is one to go to.
    menus.ZoomIn->setEnabled(NextZoom(shown, 1) != shown.Zoom);
    menus.ZoomOut->setEnabled(NextZoom(shown, -1) != shown.Zoom);
    menus.FullScreen->setChecked(shown.FullScreen);
    const bool anyKeyboard = PlaysWithKeys(settings, 0) || PlaysWithKeys(settings, 1);
    menus.KeyCaps->setEnabled(anyKeyboard);
    // With no side on the keyboard the mark is cleared, but the setting is untouched, so the mark
    // returns with the keyboard.
    menus.KeyCaps->setChecked(anyKeyboard && KeyCapsOn(settings));
}

// Looks through the whole list and keeps the nearest fitting step, so the steps need not be
// sorted. From 120 going up through 100, 150 and 200, all fitting: 100 is not beyond, 150 is
// taken, and 200 is farther than 150, so the result is 150. If 150 did not fit, it would be 200.
std::int32_t NextZoom(const BoardShown& shown, int direction) {
    std::int32_t next = shown.Zoom;
    for (std::size_t step = 0; step < ZoomSteps.size(); ++step) {
        const std::int32_t zoom = ZoomSteps[step];
        const bool beyond = direction > 0 ? zoom > shown.Zoom : zoom < shown.Zoom;
        // While next still equals the shown zoom nothing has been found, so the first fitting step
        // beyond it is accepted; without that test no candidate could ever be nearer than the
        // start.
        const bool nearer = next == shown.Zoom || (direction > 0 ? zoom < next : zoom > next);
        if (shown.StepFits[step] && beyond && nearer) {
            next = zoom;
        }
    }
    return next;
}

}  // namespace zoruka
