#include "media/help_viewer.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

#include "media/help_window.h"

namespace zoruka {

namespace {

// Beside the game, on the side with room for it, so the board stays in sight.
void PlaceBeside(QWidget& window, const QWidget* game) {
    if (game == nullptr || game->screen() == nullptr) {
        return;
    }
    const QRect screen = game->screen()->availableGeometry();
    const QRect board = game->frameGeometry();
    const QSize size = window.frameGeometry().size();
    const int lowestTop = std::max(screen.top(), screen.bottom() - size.height() + 1);
    const int top = std::clamp(board.top(), screen.top(), lowestTop);
    if (board.right() + size.width() <= screen.right()) {
        window.move(board.right() + 1, top);
    } else if (board.left() - size.width() >= screen.left()) {
        window.move(board.left() - size.width(), top);
    }
}

}  // namespace

HelpWindowViewer::HelpWindowViewer() = default;

HelpWindowViewer::~HelpWindowViewer() = default;

bool HelpWindowViewer::ShowTopicFinder(const std::string& helpPath) {
    // A window the player closed is opened afresh, reading the file again.
    if (!window_ || !window_->isVisible() || path_ != helpPath) {
        auto window = std::make_unique<HelpWindow>();
        if (!window->Open(QString::fromStdString(helpPath))) {
            return false;
        }
        PlaceBeside(*window, QApplication::activeWindow());
        window_ = std::move(window);
        path_ = helpPath;
    }
    window_->ShowContents();
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

bool HelpWindowViewer::Release(const std::string& /*helpPath*/) {
    window_.reset();
    path_.clear();
    return true;
}

}  // namespace zoruka
