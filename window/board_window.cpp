#include "window/board_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "engine/match_commands.h"
#include "window/about_box.h"
#include "window/board_view.h"
#include "window/centring.h"
#include "window/message_boxes.h"
#include "window/program_files.h"
#include "window/virtual_keys.h"

namespace zoruka {
namespace {

bool IsModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// Keys the menu bar may want: shortcuts (Ctrl+S), access keys (Alt+G) and the modifier keys
// themselves, which start keyboard navigation of the menu bar.
bool IsForMenus(const QKeyEvent& key) {
    return IsModifierKey(key.key()) ||
           (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

constexpr double TwipsPerInch = 1440.0;

// How long after a network match ends Enter starts no other, in milliseconds.
constexpr Tick NetworkStartKeyPause = 1000;

}  // namespace

BoardWindow::BoardWindow(GameSettings& settings, const WindowServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      settings_(settings),
      boxesFromTheRules_(services.Boxes, [this] { view_->PaintChangesNow(); }),
      outside_(masterClock_, settings_, services.Random, services.Wave, boxesFromTheRules_,
               services.Storage, ProgramFolders()),
      table_(settings_, scene_, services.Clock, services.Random, relay_) {
    setObjectName(QStringLiteral("BoardWindow"));
    setWindowTitle(ProgramName());

    // The card images come first: the board draws them all as it is made.
    view_ = new BoardView(scene_, table_.Record, settings_, this);
    // A guest's board runs no rules: it tells the host's match as it shows it. The news is for
    // the people who press at this board.
    view_->SetAccessibleSource({[this] {
                                    return IsGuest() ? FactsShownOn(scene_, link_->ShownState())
                                                     : FactsOfMatch(table_.Record);
                                },
                                [this](int side) {
                                    const Presser here = PresserHere();
                                    return !here.Remote[static_cast<std::size_t>(side)] &&
                                           IsHumanSide(here.Settings, side);
                                },
                                &services_.Clock});
    setCentralWidget(view_);
    // The first frame does not show the icon: it is drawn once the board is on the screen.
    connect(view_, &BoardView::FirstPainted, this, &BoardWindow::ShowProgramIcon,
            Qt::QueuedConnection);
    menus_ = BuildGameMenus(*menuBar());
    networkStatus_ = new NetworkStatusLabel(menuBar());
    menuBar()->setCornerWidget(networkStatus_, Qt::TopRightCorner);
    ConnectMenus();
    connect(view_, &BoardView::ControlPressedOnBoard, this, &BoardWindow::OnControlPressed);
    connect(view_, &BoardView::ShownZoomSettled, this, &BoardWindow::OnShownZoomSettled);
    connect(view_->StartButton(), &QPushButton::clicked, this, &BoardWindow::OnStart);

    masterClock_.setTimerType(Qt::PreciseTimer);
    masterClock_.setInterval(static_cast<int>(MasterClockPeriod));
    connect(&masterClock_, &QTimer::timeout, this, &BoardWindow::OnMasterClock);

    InitProgram();
    ShowKeyCaps();
    SizeAndCentre();
    // The title and the card backs are drawn, at the size the window shows them, while the
    // window is made.
    view_->DrawShownAhead();
    RefreshViewMenu();
    ShowChanges();

    // Keys are seen here before any control of the window gets them.
    qApp->installEventFilter(this);
}

BoardWindow::~BoardWindow() {
    qApp->removeEventFilter(this);
    // Unloading the window without a close request still lets the help viewer go.
    if (!quitting_) {
        services_.Help.Release(settings_.HelpPath);
    }
}

void BoardWindow::InitProgram() {
    const GameFolders folders = ProgramFolders();
    //: The end of the help document's name, after the program's: each language has its own.
    settings_.HelpPath = FindGameFile(folders, ProgramBaseName() + tr(".html").toStdString());
    settings_.IniPath = ProgramSettingsFile(folders);
    settings_.TurnPasswordPath = ProgramTurnPasswordFile();
    services_.Storage.Load(settings_);
    table_.Record.State = StateIdle;
    // The font rules of the layout need the screen's resolution before the first layout.
    scene_.SetTwipsPerPixel(TwipsPerInch / logicalDpiX());
    ShowIdleBoard(table_);
}

void BoardWindow::SizeAndCentre() {
    // The board at the zoom of the settings where the screen has room for it, else as large as
    // it has room for: a screen smaller than the board shows it smaller.
    ShowAtZoom(FittingZoom(settings_.Zoom));
    CentreOnScreen(*this);
    if (FullScreenOn(settings_)) {
        setWindowState(windowState() | Qt::WindowFullScreen);
    }
}

QSize BoardWindow::FreeForBoard() const {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return BoardView::BoardSizeAt(LargestZoom);
    }
    // The frame is known once the window is shown; before that it counts as none.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize();
    return screen->availableGeometry().size() - frame - QSize(0, menuBar()->sizeHint().height());
}

std::int32_t BoardWindow::FittingZoom(std::int32_t wanted) const {
    const QSize free = FreeForBoard();
    const int most = std::min(free.width() * 100 / BoardWidth, free.height() * 100 / BoardHeight);
    return std::clamp(std::min(wanted, most), SmallestZoom, LargestZoom);
}

bool BoardWindow::FitsOnScreen(std::int32_t zoom) const {
    const QSize board = BoardView::BoardSizeAt(zoom);
    const QSize free = FreeForBoard();
    return board.width() <= free.width() && board.height() <= free.height();
}

void BoardWindow::ShowAtZoom(std::int32_t zoom) {
    view_->SetZoom(zoom);
    // Whatever the window holds besides the board: the menu bar.
    layout()->activate();
    const QSize besides = size() - view_->size();
    sizedForZoom_ = BoardView::BoardSizeAt(zoom) + besides;
    resize(sizedForZoom_);
    // A hidden window lays its board out only when shown; the board takes its size and fits
    // itself to it now, so that what it shows and where a press lands are right from the start.
    view_->resize(BoardView::BoardSizeAt(zoom));
    view_->FitBoard();
}

BoardShown BoardWindow::Shown() const {
    BoardShown shown;
    shown.Zoom = view_->ShownZoom();
    for (std::size_t step = 0; step < ZoomSteps.size(); ++step) {
        shown.StepFits[step] = FitsOnScreen(ZoomSteps[step]);
    }
    shown.FullScreen = isFullScreen();
    return shown;
}

void BoardWindow::RefreshViewMenu() {
    zoruka::RefreshViewMenu(menus_, ShownSettings(), Shown());
}

void BoardWindow::KeepOnScreen() {
    // A window made larger grows to the right and downwards; where that would leave the screen
    // it moves back, the title bar and menus staying on it first.
    const QRect screen = this->screen()->availableGeometry();
    const QRect outer = frameGeometry();
    const int left =
        std::max(screen.left(), std::min(outer.left(), screen.right() + 1 - outer.width()));
    const int top =
        std::max(screen.top(), std::min(outer.top(), screen.bottom() + 1 - outer.height()));
    if (left != outer.left() || top != outer.top()) {
        move(left, top);
    }
}

void BoardWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame's size is known once the window is shown; centre the whole frame then.
    if (!event->spontaneous() && !centredWithFrame_) {
        centredWithFrame_ = true;
        // With the frame counted the window may need a smaller board to fit.
        if (!isFullScreen() && !FitsOnScreen(view_->ShownZoom())) {
            ShowAtZoom(FittingZoom(view_->ShownZoom()));
        }
        CentreOnScreen(*this);
    }
}

void BoardWindow::ConnectMenus() {
    connect(menus_.Host, &QAction::triggered, this, [this] {
        if (network_ != nullptr && link_ == nullptr && table_.Record.State == StateIdle) {
            network_->HostMatch();
        }
    });
    connect(menus_.Join, &QAction::triggered, this, [this] {
        if (network_ != nullptr && link_ == nullptr && table_.Record.State == StateIdle) {
            network_->JoinMatch();
        }
    });
    connect(menus_.HostInternet, &QAction::triggered, this, [this] {
        if (network_ != nullptr && link_ == nullptr && table_.Record.State == StateIdle) {
            network_->HostOverInternet();
        }
    });
    connect(menus_.JoinInvitation, &QAction::triggered, this, [this] {
        if (network_ != nullptr && link_ == nullptr && table_.Record.State == StateIdle) {
            network_->JoinWithInvitation();
        }
    });
    connect(menus_.Leave, &QAction::triggered, this, [this] {
        if (network_ != nullptr && link_ != nullptr) {
            network_->LeaveMatch();
        }
    });
    connect(menus_.Start, &QAction::triggered, this, &BoardWindow::OnStart);
    connect(menus_.Stop, &QAction::triggered, this, &BoardWindow::OnStop);
    for (int level = 0; level < LevelCount; ++level) {
        connect(menus_.Skill[static_cast<std::size_t>(level)], &QAction::triggered, this,
                [this, level] { OnSkill(level); });
    }
    connect(menus_.Setup, &QAction::triggered, this, [this] {
        // The options wait while a match is shown, on a guest too.
        if ((link_ != nullptr ? link_->ShownState() : table_.Record.State) != StateIdle) {
            return;
        }
        services_.Dialogs.ShowOptions();
        // A side may have taken up the keyboard, or changed its keys.
        ShowKeyCaps();
        RefreshViewMenu();
    });
    connect(menus_.Score, &QAction::triggered, this, [this] { services_.Dialogs.ShowScores(); });
    connect(menus_.Exit, &QAction::triggered, this, &BoardWindow::QuitProgram);
    connect(menus_.View, &QMenu::aboutToShow, this, [this] { RefreshViewMenu(); });
    for (std::size_t step = 0; step < ZoomSteps.size(); ++step) {
        connect(menus_.Zoom[step], &QAction::triggered, this,
                [this, step] { OnZoom(ZoomSteps[step]); });
    }
    connect(menus_.ZoomIn, &QAction::triggered, this, [this] { OnZoom(NextZoom(Shown(), 1)); });
    connect(menus_.ZoomOut, &QAction::triggered, this, [this] { OnZoom(NextZoom(Shown(), -1)); });
    connect(menus_.FullScreen, &QAction::triggered, this, &BoardWindow::OnFullScreen);
    connect(menus_.KeyCaps, &QAction::triggered, this, &BoardWindow::OnKeyCaps);
    connect(menus_.Howto, &QAction::triggered, this, &BoardWindow::OnHowTo);
    connect(menus_.About, &QAction::triggered, this, &BoardWindow::OnAbout);
}

void BoardWindow::ShowChanges() {
    view_->ShowChanges();
    if (link_ != nullptr) {
        link_->BoardChanged();
    }
    FollowShownMatch();
}

void BoardWindow::FollowShownMatch() {
    const MatchState shown = link_ != nullptr ? link_->ShownState() : table_.Record.State;
    if (shown == StateIdle && shownBefore_ != StateIdle) {
        matchEndedAt_ = services_.Clock.Now();
    }
    shownBefore_ = shown;
    // The items follow the match at once, so that a shortcut acts exactly when its item would.
    RefreshGame();
}

void BoardWindow::SetNetwork(NetworkCommands* network) {
    network_ = network;
    RefreshGame();
}

void BoardWindow::SetLink(BoardLink* link) {
    const bool wasGuest = IsGuest();
    if (link_ != nullptr) {
        link_->SetBoardWatcher({});
    }
    link_ = link;
    if (link != nullptr) {
        link->SetBoardWatcher([this] {
            view_->ShowChanges();
            FollowShownMatch();
        });
    } else {
        ShowNetworkStatus({});
        // Back on its own, a guest's board keeps the host's last cards, idle, with its own
        // Start (the host's pictures hid it).
        if (wasGuest) {
            scene_.PlaceStartButton(true, true);
            view_->ShowChanges();
        }
    }
    ShowKeyCaps();
    RefreshViewMenu();
    RefreshGame();
}

void BoardWindow::ShowNetworkStatus(const NetworkStatus& status) {
    // The corner has no focus during play: the board tells its changes, as it tells its own.
    if (networkStatus_->Show(status)) {
        view_->TellAccessibly(networkStatus_->accessibleName(), BoardView::NewsKind::Status);
    }
}

void BoardWindow::RefreshGame() {
    const MatchState shown = link_ != nullptr ? link_->ShownState() : table_.Record.State;
    RefreshGameMenu(menus_, shown, settings_.Skill);
    NetworkMenuState network;
    network.Offered = network_ != nullptr;
    network.Linked = link_ != nullptr;
    network.Guest = IsGuest();
    if (network_ != nullptr) {
        network.HostLevel = network_->HostLevel().value_or(settings_.Skill);
    }
    RefreshNetworkItems(menus_, shown, network);
}

GameSettings BoardWindow::ShownSettings() const {
    GameSettings shown = settings_;
    if (link_ != nullptr) {
        shown.Device[1] = DevicePaso;
    }
    return shown;
}

void BoardWindow::OnMasterClock() {
    if (IsGuest()) {
        return;
    }
    MasterClockTick(table_);
    // The link beats with the clock, also while a box opened by the tick holds the engine.
    if (link_ != nullptr) {
        link_->MasterClockBeat();
    }
    ShowChanges();
}

void BoardWindow::OnControlPressed(int control, int button) {
    Press(CommandForClick(PresserHere(), control, button));
}

Presser BoardWindow::PresserHere() const {
    return link_ != nullptr ? link_->PresserHere() : PresserAt(table_);
}

void BoardWindow::Press(const BoardCommand& command) {
    if (command.What == BoardCommand::Kind::Nothing) {
        return;
    }
    if (link_ != nullptr) {
        link_->Press(command);
    } else {
        RunCommand(table_, command);
    }
    ShowChanges();
}

void BoardWindow::OnStart() {
    if (IsGuest()) {
        return;
    }
    outside_.PrepareSound();
    StartGame(table_);
    if (link_ != nullptr) {
        link_->MatchStarting();
    }
    view_->setFocus(Qt::OtherFocusReason);
    ShowChanges();
}

void BoardWindow::OnStop() {
    if (link_ != nullptr) {
        link_->StopAsked();
    } else {
        StopGame(table_);
    }
    ShowChanges();
}

void BoardWindow::OnSkill(int level) {
    // A guest plays at the host's level; its own waits.
    if (IsGuest()) {
        return;
    }
    settings_.Skill = level;
    services_.Storage.SaveSetup(settings_);
    RefreshGame();
}

void BoardWindow::OnZoom(std::int32_t zoom) {
    // A size the screen has no room for is not taken, whatever asked for it.
    if (!FitsOnScreen(zoom)) {
        RefreshViewMenu();
        return;
    }
    if (isFullScreen()) {
        OnFullScreen(false);
    }
    const bool smaller = zoom < view_->ShownZoom();
    // Choosing the size the board has must not take the item's mark away.
    if (zoom != settings_.Zoom) {
        settings_.Zoom = zoom;
        services_.Storage.SaveView(settings_);
    }
    ShowAtZoom(zoom);
    // A smaller window comes back to the middle of the screen; a larger one only as far as it
    // must to stay on it.
    if (smaller) {
        CentreOnScreen(*this);
    } else {
        KeepOnScreen();
    }
    RefreshViewMenu();
}

void BoardWindow::OnShownZoomSettled(int percent) {
    // Only a size the player gave the window by hand becomes the zoom of the settings; full
    // screen and a maximised window keep the zoom the window returns to.
    if (!isVisible() || size() == sizedForZoom_ || isFullScreen() || isMaximized()) {
        return;
    }
    sizedForZoom_ = size();
    view_->SetZoom(percent);
    if (percent != settings_.Zoom) {
        settings_.Zoom = percent;
        services_.Storage.SaveView(settings_);
    }
    RefreshViewMenu();
}

void BoardWindow::OnFullScreen(bool on) {
    settings_.FullScreen = on ? FlagOn : FlagOff;
    if (on) {
        showFullScreen();
    } else {
        showNormal();
    }
    services_.Storage.SaveView(settings_);
    RefreshViewMenu();
}

void BoardWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        RefreshViewMenu();
    }
}

void BoardWindow::OnKeyCaps(bool shown) {
    settings_.KeyCaps = shown ? FlagOn : FlagOff;
    ShowKeyCaps();
    services_.Storage.SaveView(settings_);
}

void BoardWindow::ShowKeyCaps() {
    const GameSettings shown = ShownSettings();
    std::vector<KeyCap> caps;
    if (KeyCapsOn(shown)) {
        caps = KeyCaps(shown);
        const std::vector<KeyCap> hearing = HearingKeyCaps(shown);
        caps.insert(caps.end(), hearing.begin(), hearing.end());
    }
    view_->SetKeyCaps(std::move(caps));
}

void BoardWindow::ShowProgramIcon() {
    setWindowIcon(view_->Art().ProgramIcon());
    // The dialogs and boxes the program opens show it too.
    QApplication::setWindowIcon(windowIcon());
}

void BoardWindow::OnHowTo() {
    if (!services_.Help.ShowTopicFinder(settings_.HelpPath)) {
        services_.Boxes.ShowMessage(HelpErrorText);
    }
}

void BoardWindow::OnAbout() {
    AboutBox box(view_->Art().ProgramIcon(), services_.Help, settings_.HelpPath, this);
    box.exec();
}

void BoardWindow::QuitProgram() {
    if (quitting_) {
        return;
    }
    quitting_ = true;
    // The match is dropped, not finished behind the error box.
    masterClock_.stop();
    if (!services_.Help.Release(settings_.HelpPath)) {
        services_.Boxes.ShowMessage(HelpErrorText);
    }
    QCoreApplication::exit(0);
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    QuitProgram();
    event->accept();
}

void BoardWindow::FitToTheFrame() {
    // A window manager frames the window only once it shows: then the frame's size is known
    // (with none there is no frame) and the window is fitted and centred with it, once.
    if (fittedToFrame_ || !isVisible() || isFullScreen() || isMaximized() ||
        frameGeometry().size() == geometry().size()) {
        return;
    }
    fittedToFrame_ = true;
    if (!FitsOnScreen(view_->ShownZoom())) {
        ShowAtZoom(FittingZoom(view_->ShownZoom()));
    }
    CentreOnScreen(*this);
}

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Expose && watched == windowHandle()) ||
        (type == QEvent::Move && watched == this)) {
        FitToTheFrame();
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this || quitting_) {
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // A key a side plays with stays the side's where a menu item has it as its shortcut
        // too (F11): the item is in the View menu all the same.
        auto& key = static_cast<QKeyEvent&>(*event);
        if (!IsForMenus(key) &&
            IsPlayedKey(settings_, VirtualKeyFromQt(key.key(), key.modifiers()))) {
            key.accept();
            return true;
        }
        return false;
    }
    // The menu bar, once it has the keyboard, navigates its menus itself.
    if (widget == menuBar() || menuBar()->isAncestorOf(widget)) {
        return false;
    }
    auto& key = static_cast<QKeyEvent&>(*event);
    if (event->type() == QEvent::KeyRelease) {
        return !IsForMenus(key);
    }
    return PreviewKey(key);
}

bool BoardWindow::StartKeyMeant(const QKeyEvent& key) {
    if (link_ == nullptr) {
        return true;
    }
    // A host's Enter may be the isse key still pressed as the last card fell, or held down
    // since: the next match would be dealt to a guest who has not seen this one's result.
    // Ctrl+S and a click on the Start button start it at any time.
    const bool justEnded =
        matchEndedAt_ && services_.Clock.Now() - *matchEndedAt_ < NetworkStartKeyPause;
    return !key.isAutoRepeat() && !justEnded;
}

bool BoardWindow::PreviewKey(QKeyEvent& key) {
    // Enter presses the Start button while it is the default, on the idle and result
    // screens; during a match it is a key like any other (the isse key, by default). A
    // guest's Enter starts nothing.
    if (IsEnter(key.key()) && scene_.StartIsDefault() && !IsGuest()) {
        if (StartKeyMeant(key)) {
            view_->StartButton()->click();
        }
        return true;
    }
    const int code = VirtualKeyFromQt(key.key(), key.modifiers());
    // The keys that say the cards again, unless a side plays with them.
    if ((code == HearFieldKey || code == HearPilesKey) && !IsPlayedKey(settings_, code)) {
        view_->TellOnDemand(code == HearFieldKey ? BoardAccessible::OnDemand::OwnField
                                                 : BoardAccessible::OnDemand::BothPiles);
        return true;
    }
    Press(CommandForKey(PresserHere(),
                        code == NoVirtualKey ? std::nullopt : std::optional<std::int32_t>(code)));
    // Keys for the menus go on to the menu bar; every other key ends here.
    return !IsForMenus(key);
}

}  // namespace zoruka
