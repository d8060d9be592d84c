#include "window/board_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QShowEvent>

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

}  // namespace

BoardWindow::BoardWindow(GameSettings& settings, const WindowServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      settings_(settings),
      boxesFromTheRules_(services.Boxes, [this] { view_->PaintChangesNow(); }),
      outside_(masterClock_, settings_, services.Random, services.Wave, boxesFromTheRules_,
               services.Storage, ProgramFolders()),
      table_(settings_, scene_, services.Clock, services.Random, outside_) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setObjectName(QStringLiteral("BoardWindow"));
    setWindowTitle(ProgramName());

    // The card images come first: the board draws them all as it is made.
    view_ = new BoardView(scene_, this);
    setCentralWidget(view_);
    // The first frame does not show the icon: it is drawn once the board is on the screen.
    connect(view_, &BoardView::FirstPainted, this, &BoardWindow::ShowProgramIcon,
            Qt::QueuedConnection);
    menus_ = BuildGameMenus(*menuBar());
    ConnectMenus();
    connect(view_, &BoardView::ControlPressedOnBoard, this, &BoardWindow::OnControlPressed);
    connect(view_->StartButton(), &QPushButton::clicked, this, &BoardWindow::OnStart);

    masterClock_.setTimerType(Qt::PreciseTimer);
    masterClock_.setInterval(static_cast<int>(MasterClockPeriod));
    connect(&masterClock_, &QTimer::timeout, this, &BoardWindow::OnMasterClock);

    InitProgram();
    view_->SetZoom(settings_.Zoom);
    // The title and the card backs are drawn while the menus and the window are made.
    view_->DrawShownAhead();
    RefreshViewMenu(menus_, settings_);
    ShowKeyCaps();
    SizeAndCentre();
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
    services_.Storage.Load(settings_);
    table_.Record.State = StateIdle;
    // The font rules of the layout need the screen's resolution before the first layout.
    scene_.SetTwipsPerPixel(TwipsPerInch / logicalDpiX());
    ShowIdleBoard(table_);
}

void BoardWindow::SizeAndCentre() {
    // The board has a fixed size; the window is the board plus the menu bar, and no more.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(*this);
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
        CentreOnScreen(*this);
    }
}

void BoardWindow::ConnectMenus() {
    connect(menus_.Game, &QMenu::aboutToShow, this,
            [this] { RefreshGameMenu(menus_, table_.Record.State, settings_.Skill); });
    connect(menus_.Start, &QAction::triggered, this, &BoardWindow::OnStart);
    connect(menus_.Stop, &QAction::triggered, this, &BoardWindow::OnStop);
    for (int level = 0; level < LevelCount; ++level) {
        connect(menus_.Skill[static_cast<std::size_t>(level)], &QAction::triggered, this,
                [this, level] { OnSkill(level); });
    }
    connect(menus_.Setup, &QAction::triggered, this, [this] {
        services_.Dialogs.ShowOptions();
        // A side may have taken up the keyboard, or changed its keys.
        ShowKeyCaps();
    });
    connect(menus_.Score, &QAction::triggered, this, [this] { services_.Dialogs.ShowScores(); });
    connect(menus_.Exit, &QAction::triggered, this, &BoardWindow::QuitProgram);
    connect(menus_.View, &QMenu::aboutToShow, this, [this] { RefreshViewMenu(menus_, settings_); });
    for (std::size_t step = 0; step < ZoomSteps.size(); ++step) {
        connect(menus_.zoom[step], &QAction::triggered, this,
                [this, step] { OnZoom(ZoomSteps[step]); });
    }
    connect(menus_.ZoomIn, &QAction::triggered, this,
            [this] { OnZoom(NextZoom(settings_.Zoom, 1)); });
    connect(menus_.ZoomOut, &QAction::triggered, this,
            [this] { OnZoom(NextZoom(settings_.Zoom, -1)); });
    connect(menus_.KeyCaps, &QAction::triggered, this, &BoardWindow::OnKeyCaps);
    connect(menus_.Howto, &QAction::triggered, this, &BoardWindow::OnHowTo);
    connect(menus_.About, &QAction::triggered, this, &BoardWindow::OnAbout);
}

void BoardWindow::ShowChanges() {
    view_->ShowChanges();
}

void BoardWindow::OnMasterClock() {
    MasterClockTick(table_);
    ShowChanges();
}

void BoardWindow::OnControlPressed(int control, int button) {
    // A press on a field card plays the card shown there; one on a hand pile or its count is
    // the isse of a person here, and only a sign of life on anyone else's hand.
    const PressedSpot spot = SpotOfControl(control);
    switch (spot.What) {
        case PressedSpot::Kind::FieldCard:
            PressFieldCard(table_, LocalPress({spot.Side, spot.Slot}, scene_.ShownCard(control),
                                              AimForButton(settings_, button), PressDevice::Mouse));
            break;
        case PressedSpot::Kind::Hand:
            if (IsLocalPerson(table_, spot.Side)) {
                CallLocalIsse(table_);
            } else {
                Stamp(table_);
            }
            break;
        case PressedSpot::Kind::Nothing:
            return;
    }
    ShowChanges();
}

void BoardWindow::OnStart() {
    outside_.PrepareSound();
    StartGame(table_);
    ShowChanges();
}

void BoardWindow::OnStop() {
    StopGame(table_);
    ShowChanges();
}

void BoardWindow::OnSkill(int level) {
    settings_.Skill = level;
    services_.Storage.SaveSetup(settings_);
}

void BoardWindow::OnZoom(std::int32_t zoom) {
    // Choosing the size the board has must not take the item's mark away.
    if (zoom != settings_.Zoom) {
        settings_.Zoom = zoom;
        view_->SetZoom(zoom);
        adjustSize();
        KeepOnScreen();
        services_.Storage.SaveView(settings_);
    }
    RefreshViewMenu(menus_, settings_);
}

void BoardWindow::OnKeyCaps(bool shown) {
    settings_.KeyCaps = shown ? FlagOn : FlagOff;
    ShowKeyCaps();
    services_.Storage.SaveView(settings_);
}

void BoardWindow::ShowKeyCaps() {
    view_->SetKeyCaps(KeyCapsOn(settings_) ? KeyCaps(settings_) : std::vector<KeyCap>{});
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

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this || quitting_) {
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

void BoardWindow::PressKey(std::int32_t code) {
    // The isse key comes first, even where a side has the same key for a slot.
    if (code == settings_.Isse) {
        CallLocalIsse(table_);
    } else if (const std::optional<FieldSpot> spot = SlotUnderKey(table_, code)) {
        const CardCode shown = scene_.ShownCard(BaPic(spot->Side * SlotCount + spot->Slot));
        PressFieldCard(table_, LocalPress(*spot, shown, PileChoice::Either, PressDevice::Keys));
    } else {
        Stamp(table_);
    }
}

bool BoardWindow::PreviewKey(QKeyEvent& key) {
    // Enter presses the Start button while it is the default, on the idle and result
    // screens; during a match it is a key like any other (the isse key, by default).
    if (IsEnter(key.key()) && scene_.StartIsDefault()) {
        view_->StartButton()->click();
        return true;
    }
    const int code = VirtualKeyFromQt(key.key(), key.modifiers());
    if (code == NoVirtualKey) {
        Stamp(table_);
    } else {
        PressKey(code);
        ShowChanges();
    }
    // Keys for the menus go on to the menu bar; every other key ends here.
    return !IsForMenus(key);
}

}  // namespace zoruka
