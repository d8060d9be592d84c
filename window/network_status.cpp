#include "window/network_status.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

namespace zoruka {
namespace {

// The literals passed here are wrapped in QT_TRANSLATE_NOOP at the call, because the translation
// tools collect literals, not the variable used here.
QString Translated(const char* text) {
    return QCoreApplication::translate("zoruka::NetworkStatus", text);
}

QString WithRoundTrip(const QString& text, const NetworkStatus& status) {
    if (!status.RoundTripMs) {
        return text;
    }
    return (status.OverInternet
                ? Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus",
                                               "%1　インターネットで接続中、往復 %2 ms"))
                : Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "%1　往復 %2 ms")))
        .arg(text)
        .arg(*status.RoundTripMs);
}

}  // namespace

QString NetworkStatusSpoken(const NetworkStatus& status) {
    if (status.Kind == NetworkStatusKind::Waiting && !status.OverInternet) {
        return Translated(
                   QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "参加を待っています（番号 %1）"))
            .arg(SpokenDigits(status.Code));
    }
    return NetworkStatusText(status);
}

QString NetworkStatusText(const NetworkStatus& status) {
    switch (status.Kind) {
        case NetworkStatusKind::None:
            return {};
        case NetworkStatusKind::Waiting:
            if (status.OverInternet) {
                return Translated(
                    QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "招待状を持つ相手を待っています"));
            }
            return Translated(
                       QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "参加を待っています（番号 %1）"))
                .arg(status.Code, 6, 10, QLatin1Char('0'));
        case NetworkStatusKind::Joined:
            return WithRoundTrip(
                Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "相手がくわわりました")),
                status);
        case NetworkStatusKind::WaitingForHost:
            return WithRoundTrip(Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus",
                                                              "ホストのスタートを待っています")),
                                 status);
        case NetworkStatusKind::InPlay:
            return WithRoundTrip(Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "対戦中")),
                                 status);
        case NetworkStatusKind::Slow:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "通信が遅れています…"));
        case NetworkStatusKind::Interrupted:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus",
                                                "相手の接続が途切れています。待っています…"));
        case NetworkStatusKind::Resuming:
            return Translated(QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "%1 秒後に再開します"))
                .arg(status.ResumeInSeconds);
    }
    return {};
}

QString NetworkNoticeText(NetworkNotice notice) {
    switch (notice) {
        case NetworkNotice::Lost:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkStatus", "相手との接続が切れました。この試合は記録されません。"));
        case NetworkNotice::HostLeft:
            return Translated(
                QT_TRANSLATE_NOOP("zoruka::NetworkStatus", "ホストが対戦をやめました。"));
        case NetworkNotice::TooManyWrongCodes:
            return Translated(QT_TRANSLATE_NOOP(
                "zoruka::NetworkStatus", "まちがった番号が3回続いたので、受付をやめました。"));
    }
    return {};
}

// Hidden from the start, since a first status of None matches the empty text and Show then skips
// setVisible.
NetworkStatusLabel::NetworkStatusLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("NetworkStatus"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setContentsMargins(8, 0, 8, 0);
    // A corner widget that came and went would move nothing, but an empty one takes no room.
    setVisible(false);
}

bool NetworkStatusLabel::Show(const NetworkStatus& status) {
    const QString text = NetworkStatusText(status);
    // A new text lays the menu bar out again: only when it reads differently, and takes
    // another width (the round trip in play changes a digit or two, most often of one width).
    if (text != this->text()) {
        const bool wasVisible = isVisible();
        const bool sameWidth =
            fontMetrics().horizontalAdvance(text) == fontMetrics().horizontalAdvance(this->text());
        MeasureMenus();
        setText(text);
        setAccessibleName(NetworkStatusSpoken(status));
        setVisible(!text.isEmpty());
        // The menu bar places its corner only as it is resized or its menus change; a text of
        // another width is laid out as a resize to the same size would lay it.
        if (QWidget* bar = parentWidget();
            bar != nullptr && isVisible() && !(wasVisible && sameWidth)) {
            QResizeEvent again(bar->size(), bar->size());
            QCoreApplication::sendEvent(bar, &again);
        }
        setToolTip(ShownText() != text ? text : QString());
    }
    if (status.Kind == shown_) {
        return false;
    }
    shown_ = status.Kind;
    return !text.isEmpty();
}

void NetworkStatusLabel::MeasureMenus() {
    const auto* bar = qobject_cast<const QMenuBar*>(parentWidget());
    if (bar == nullptr) {
        return;
    }
    // The menus stand from the left edge on, where they stand whatever the corner's width.
    // Asking for their places lays the bar out, which asks for this corner's size: that is
    // why the end is measured here, outside the bar's layout, and kept.
    menusEnd_ = 0;
    for (QAction* menu : bar->actions()) {
        if (menu->isVisible()) {
            menusEnd_ = std::max(menusEnd_, bar->actionGeometry(menu).right() + 1);
        }
    }
}

int NetworkStatusLabel::Room() const {
    const auto* bar = qobject_cast<const QMenuBar*>(parentWidget());
    if (bar == nullptr) {
        return QWIDGETSIZE_MAX;
    }
    const int gap = bar->style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
                    bar->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
    return std::max(0, bar->width() - menusEnd_ - 2 * gap);
}

QSize NetworkStatusLabel::sizeHint() const {
    const QSize whole = QLabel::sizeHint();
    return {std::min(whole.width(), Room()), whole.height()};
}

QSize NetworkStatusLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QString NetworkStatusLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void NetworkStatusLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

void NetworkStatusLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    setToolTip(ShownText() != text() ? text() : QString());
}

}  // namespace zoruka
