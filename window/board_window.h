#pragma once
// The main window: start-up, the board, the menus, mouse and key input and the 50 ms master
// clock. The rules run in the engine; this window hands them every event and shows what
// they changed.

#include <QMainWindow>
#include <QTimer>
#include <optional>
#include <string>

#include "engine/match_commands.h"
#include "link/board_link.h"
#include "link/relaying_outside.h"
#include "scene/board_scene.h"
#include "window/game_menus.h"
#include "window/message_boxes.h"
#include "window/network_commands.h"
#include "window/network_status.h"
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

    // The match as the rules see it. After changing it from outside, call ShowChanges, which
    // shows the changes and tells the link of them.
    Table& MatchTable() { return table_; }
    BoardView* Board() const { return view_; }
    const GameMenus& Menus() const { return menus_; }
    bool MasterClockRunning() const { return masterClock_.isActive(); }
    // Its beats, for a clock that moves with them.
    const QTimer& MasterClock() const { return masterClock_; }
    void ShowChanges();

    // Network play: the menu items it offers, and the link while this window is linked (the
    // host's link runs the rules here; a guest's shows the host's board). Without a link the
    // window plays on its own. The window talks to the link alone, which sends through its
    // own driver, and shows what the link changed on the board when the link says so.
    void SetNetwork(NetworkCommands* network);
    void SetLink(BoardLink* link);
    BoardLink* Link() const { return link_; }
    // The table's outside as a host link needs it, and the window's own for a guest link.
    RelayingOutside& Relay() { return relay_; }
    MatchOutside& Outside() { return outside_; }
    void ShowNetworkStatus(const NetworkStatus& status);
    NetworkStatusLabel* NetworkStatusCorner() const { return networkStatus_; }

    // Every way out of the program ends here.
    void QuitProgram();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void InitProgram();
    void SizeAndCentre();
    void FitToTheFrame();
    void KeepOnScreen();
    // The space a board may take on the window's screen: its free area less the frame and
    // the menu bar.
    QSize FreeForBoard() const;
    bool FitsOnScreen(std::int32_t zoom) const;
    // The largest zoom up to the wanted one that fits the screen; at least the smallest.
    std::int32_t FittingZoom(std::int32_t wanted) const;
    // Sizes the window for the board at the zoom.
    void ShowAtZoom(std::int32_t zoom);
    BoardShown Shown() const;
    void RefreshViewMenu();
    void ConnectMenus();
    bool PreviewKey(QKeyEvent& key);
    // Whether Enter on the idle or result screen is meant to start a match.
    bool StartKeyMeant(const QKeyEvent& key);
    // After the board changed: notes when the match it shows has ended (or been stopped),
    // and brings the menu items up to date.
    void FollowShownMatch();
    // Who presses at this board: while linked, as the link says.
    Presser PresserHere() const;
    // A click's or a key's command, into the match here or to the link.
    void Press(const BoardCommand& command);

    void OnMasterClock();
    void OnControlPressed(int control, int button);
    void OnStart();
    void OnStop();
    void OnSkill(int level);
    void OnZoom(std::int32_t zoom);
    void OnShownZoomSettled(int percent);
    void OnFullScreen(bool on);
    void OnKeyCaps(bool shown);
    void ShowKeyCaps();
    // The settings as the key caps and the View menu read them: while linked, the upper side
    // is the other machine's, whose keys are not this one's to show.
    GameSettings ShownSettings() const;
    bool IsGuest() const { return link_ != nullptr && !link_->RunsRules(); }
    void RefreshGame();
    void ShowProgramIcon();
    void OnHowTo();
    void OnAbout();

    WindowServices services_;
    GameSettings& settings_;
    BoardScene scene_;
    QTimer masterClock_;
    BoxesOverTheBoard boxesFromTheRules_;
    WindowOutside outside_;
    RelayingOutside relay_{outside_};
    Table table_;
    BoardView* view_ = nullptr;
    GameMenus menus_;
    NetworkStatusLabel* networkStatus_ = nullptr;
    NetworkCommands* network_ = nullptr;
    BoardLink* link_ = nullptr;
    MatchState shownBefore_ = StateIdle;
    std::optional<Tick> matchEndedAt_;
    bool quitting_ = false;
    bool centredWithFrame_ = false;
    bool fittedToFrame_ = false;
    // The size the window was last given for a zoom: any other is the player's.
    QSize sizedForZoom_;
};

}  // namespace zoruka
