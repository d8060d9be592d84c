#pragma once
// The state of a network match in the menu bar's corner, so that the board keeps its size:
// waiting for a player, waiting for the host to start, in play with the round trip, slow, or
// interrupted with the countdown to go on.
// A screen reader hears each change of state, not every new round trip.

#include <QLabel>
#include <QString>
#include <cstdint>
#include <optional>

class QAccessibleEvent;

namespace zoruka {

enum class NetworkStatusKind {
    None,            // not linked: the corner is empty
    Waiting,         // the host waits for a player, with the code to give
    Joined,          // the host has a player and may start
    WaitingForHost,  // the guest waits for the host to start
    InPlay,          // a match is on
    Slow,            // nothing heard for a while, or a long round trip
    Interrupted,     // the other player is not heard: the match stands still
    Resuming,        // ... heard again: play goes on after a countdown
};

struct NetworkStatus {
    NetworkStatusKind Kind = NetworkStatusKind::None;
    std::uint32_t Code = 0;                   // Waiting: the join code
    std::optional<std::int64_t> RoundTripMs;  // when measured
    std::int64_t ResumeInSeconds = 0;         // Resuming: the countdown's seconds left
    // Linked over the internet through the seal: the host waits for whoever holds the
    // invitation, and the round trip is told as the internet's.
    bool OverInternet = false;
};

// The status as the corner reads it, in the interface's language.
QString NetworkStatusText(const NetworkStatus& status);
// The same as a screen reader says it: the join code digit by digit.
QString NetworkStatusSpoken(const NetworkStatus& status);
// A join code as a player reads it out to a friend, digit by digit: "0 4 2 9 1 7".
inline QString SpokenDigits(std::uint32_t code) {
    const QString digits = QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'));
    QString spoken;
    for (const QChar digit : digits) {
        spoken += spoken.isEmpty() ? QString(digit) : QStringLiteral(" ") + digit;
    }
    return spoken;
}

// The notices of network play, each shown once in a box opened from the event loop.
enum class NetworkNotice {
    Lost,              // the connection to the other player broke; a running match did not count
    HostLeft,          // the host ended the hosting between matches
    TooManyWrongCodes  // the host stopped listening after three wrong codes
};
QString NetworkNoticeText(NetworkNotice notice);

// The corner of a menu bar: as wide as its text where the menus leave room for it, else as
// wide as they leave, its text cut at the end with the whole of it as the tooltip. Its
// accessible name is always the whole text.
class NetworkStatusLabel : public QLabel {
    Q_OBJECT

  public:
    explicit NetworkStatusLabel(QWidget* parent = nullptr);

    // Shows the status, with its spoken form as the accessible name; true when it came to a
    // new state that a player should hear of (a new round trip alone is not news).
    bool Show(const NetworkStatus& status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it is painted: the whole text, or its start and an ellipsis.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void MeasureMenus();
    // The width the menu bar leaves right of its menus.
    int Room() const;

    NetworkStatusKind shown_ = NetworkStatusKind::None;
    int menusEnd_ = 0;  // where the menu bar's menus end
};

}  // namespace zoruka
