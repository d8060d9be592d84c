#pragma once
// The main window: start-up, the board, the menus, mouse and key input and the 50 ms master
// clock. The rules run in the engine; this window hands them every event and shows what
// they changed.

#include <QMainWindow>
#include <QTimer>
#include <string>

#include "engine/match_commands.h"
#include "scene/board_scene.h"
#include "window/game_menus.h"
#include "window/message_boxes.h"
#include "window/window_outside.h"
#include "window/window_services.h"

namespace zoruka {

class BoardView;

inline constexpr const char* HelpErrorText = "ヘルプエラー";

class BoardWindow : public QMainWindow {
    Q_OBJECT

  public:
    // The window plays by settings and keeps them up to date; the dialogs edit the same record.
    BoardWindow(GameSettings& settings, const WindowServices& services, QWidget* parent = nullptr);
    ~BoardWindow() override;

    // The match as the rules see it. After changing it from outside, call ShowChanges.
    Table& MatchTable() { return table_; }
    BoardView* Board() const { return view_; }
    const GameMenus& Menus() const { return menus_; }
    bool MasterClockRunning() const { return masterClock_.isActive(); }
    // Its beats, for a clock that moves with them.
    const QTimer& MasterClock() const { return masterClock_; }
    void ShowChanges();

    // Every way out of the program ends here.
    void QuitProgram();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void InitProgram();
    void SizeAndCentre();
    void KeepOnScreen();
    void ConnectMenus();
    bool PreviewKey(QKeyEvent& key);
    void PressKey(std::int32_t code);

    void OnMasterClock();
    void OnControlPressed(int control, int button);
    void OnStart();
    void OnStop();
    void OnSkill(int level);
    void OnZoom(std::int32_t zoom);
    void OnKeyCaps(bool shown);
    void ShowKeyCaps();
    void ShowProgramIcon();
    void OnHowTo();
    void OnAbout();

    WindowServices services_;
    GameSettings& settings_;
    BoardScene scene_;
    QTimer masterClock_;
    BoxesOverTheBoard boxesFromTheRules_;
    WindowOutside outside_;
    Table table_;
    BoardView* view_ = nullptr;
    GameMenus menus_;
    bool quitting_ = false;
    bool centredWithFrame_ = false;
};

}  // namespace zoruka
