#include "window/board_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "engine/match_clock.h"
#include "engine/player_input.h"
#include "window/about_box.h"
#include "window/board_view.h"
#include "window/message_boxes.h"
#include "window/virtual_keys.h"

namespace zoruka {
namespace {

std::string ProgramDir() {
    return QCoreApplication::applicationDirPath().toStdString();
}

// The program's directory and its executable's base name: where its files live.
std::string ProgramStem() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return ProgramDir() + "/" + program.completeBaseName().toStdString();
}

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

BoardWindow::BoardWindow(const WindowServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      settings_(InitialSettings()),
      outside_(masterClock_, settings_, random_, services.Wave, services.Boxes, services.Storage,
               ProgramDir()),
      table_(settings_, scene_, services.Clock, random_, outside_) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString::fromUtf8(ProgramName));

    // The card images come first: the board draws them all as it is made.
    view_ = new BoardView(scene_, this);
    setCentralWidget(view_);
    setWindowIcon(view_->Art().ProgramIcon());
    menus_ = BuildGameMenus(*menuBar());
    ConnectMenus();
    connect(view_, &BoardView::ControlPressedOnBoard, this, &BoardWindow::OnControlPressed);
    connect(view_->StartButton(), &QPushButton::clicked, this, &BoardWindow::OnStart);

    masterClock_.setTimerType(Qt::PreciseTimer);
    masterClock_.setInterval(static_cast<int>(MasterClockPeriod));
    connect(&masterClock_, &QTimer::timeout, this, &BoardWindow::OnMasterClock);

    InitProgram();
    random_.Seed(ClockSeed());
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
    const std::string stem = ProgramStem();
    settings_.HelpPath = stem + ".html";
    settings_.IniPath = stem + ".INI";
    settings_.WaveDevices = services_.Wave.CountDevices();
    services_.Storage.Load(settings_);
    table_.Record.State = StateIdle;
    // The font rules of the layout need the screen's resolution before the first layout.
    scene_.SetTwipsPerPixel(TwipsPerInch / logicalDpiX());
    ResetBoard(table_);
    scene_.ShowIdleScreen();
}

void BoardWindow::SizeAndCentre() {
    // The board has a fixed size; the window is the board plus the menu bar, and no more.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    Centre();
}

void BoardWindow::Centre() {
    // On a screen too small for it the title bar and the menus stay on the screen.
    const QRect screen = this->screen()->geometry();
    const QSize outer = frameGeometry().size();
    move(screen.left() + std::max(0, (screen.width() - outer.width()) / 2),
         screen.top() + std::max(0, (screen.height() - outer.height()) / 2));
}

void BoardWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame's size is known once the window is shown; centre the whole frame then.
    if (!event->spontaneous() && !centredWithFrame_) {
        centredWithFrame_ = true;
        Centre();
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
    connect(menus_.Setup, &QAction::triggered, this, [this] { services_.Dialogs.ShowOptions(); });
    connect(menus_.Score, &QAction::triggered, this, [this] { services_.Dialogs.ShowScores(); });
    connect(menus_.Exit, &QAction::triggered, this, &BoardWindow::QuitProgram);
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
    ControlPressed(table_, control, button);
    ShowChanges();
}

void BoardWindow::OnStart() {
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

bool BoardWindow::PreviewKey(QKeyEvent& key) {
    // Enter presses the Start button while it is the default, on the idle and result
    // screens; during a match it is a key like any other (the isse key, by default).
    if (IsEnter(key.key()) && scene_.StartIsDefault()) {
        view_->StartButton()->click();
        return true;
    }
    const int code = VirtualKeyFromQt(key.key(), key.modifiers());
    if (code != NoVirtualKey) {
        KeyPressed(table_, code);
        ShowChanges();
    } else {
        CodelessKeyPressed(table_);
    }
    // Keys for the menus go on to the menu bar; every other key ends here.
    return !IsForMenus(key);
}

}  // namespace zoruka
