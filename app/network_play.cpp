#include "app/network_play.h"

#include "link/join_code.h"
#include "net/own_addresses.h"
#include "window/board_view.h"

namespace zoruka {
namespace {

// A guest's connection is given up after this; the hello then has its own time.
constexpr int JoinTimeoutMs = 10000;
// The round trip in the corner changes at most this often.
// Often enough for the seconds of the countdown after an interruption.
constexpr int StatusRefreshMs = 250;

TransportLimits HostLimits() {
    return {};
}

TransportLimits GuestLimits() {
    TransportLimits limits;
    limits.ReadBufferBytes = 16 * 1024;
    return limits;
}

}  // namespace

NetworkPlay::NetworkPlay(BoardWindow& window, GameSettings& settings, SettingsStorage& storage,
                         MessageBoxes& boxes, ProgramVersion program, const LinkTimings& timings)
    : window_(window),
      settings_(settings),
      storage_(storage),
      boxes_(boxes),
      program_(program),
      timings_(timings) {
    roundTripDue_.setSingleShot(true);
    connect(&roundTripDue_, &QTimer::timeout, this, &NetworkPlay::RefreshStatus);
    window_.SetNetwork(this);
}

NetworkPlay::~NetworkPlay() {
    window_.SetLink(nullptr);
    window_.SetNetwork(nullptr);
    // The goodbye goes out through the link's driver at once.
    if (host_) {
        host_->StopHosting();
    }
    if (guest_) {
        guest_->Leave();
    }
}

void NetworkPlay::UseDevice(std::int32_t device) {
    // The person's own device is theirs to keep, as Options would keep it.
    if (settings_.Device[0] != device) {
        settings_.Device[0] = device;
        storage_.SaveSetup(settings_);
    }
}

void NetworkPlay::HostMatch() {
    if (host_ || guest_ || hostDialog_ || joinDialog_) {
        return;
    }
    auto* dialog = new HostDialog(settings_, settings_.Network, OwnAddresses(), &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    hostDialog_ = dialog;
    connect(dialog, &HostDialog::ListenAsked, this, &NetworkPlay::StartHosting);
    // Cancel before a guest joined gives the hosting up.
    connect(dialog, &QDialog::rejected, this, [this] {
        if (host_ && host_->State() != HostState::Joined) {
            EndHosting();
        }
    });
    dialog->open();
}

void NetworkPlay::StartHosting(int port, std::int32_t device, bool evenDelay) {
    if (host_ || guest_) {
        return;
    }
    UseDevice(NetworkDevice(device));
    HostOptions options;
    options.Timings = timings_;
    options.Program = program_;
    options.JoinCode = DrawJoinCode();
    options.EvenOutDelay = evenDelay;
    auto link =
        std::make_shared<HostLink>(window_.MatchTable(), window_.Relay(), linkClock_, options);
    HostLink* identity = link.get();
    auto sockets = std::make_shared<HostSockets>(*link, HostLimits(),
                                                 [this, identity](const LinkNotice& notice) {
                                                     if (host_.get() == identity) {
                                                         OnHostNotice(notice);
                                                     }
                                                 });
    if (!sockets->Listen(static_cast<std::uint16_t>(port))) {
        if (hostDialog_) {
            hostDialog_->ShowPortUnusable(sockets->ErrorText());
        }
        return;
    }
    sockets->Connection().SetStatusWatcher([this] { RefreshStatus(); });
    host_ = std::move(link);
    hostSockets_ = std::move(sockets);
    if (port != 0 && settings_.Network.Port != port) {
        settings_.Network.Port = port;
        storage_.SaveNetwork(settings_);
    }
    window_.SetLink(host_.get());
    if (hostDialog_) {
        hostDialog_->ShowWaiting(static_cast<int>(host_->JoinCode()));
    }
    RefreshStatus();
}

void NetworkPlay::JoinMatch() {
    if (host_ || guest_ || hostDialog_ || joinDialog_) {
        return;
    }
    auto* dialog = new JoinDialog(settings_, settings_.Network, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    joinDialog_ = dialog;
    connect(dialog, &JoinDialog::JoinAsked, this, &NetworkPlay::StartJoining);
    connect(dialog, &QDialog::rejected, this, [this] {
        if (guest_ && !guestJoined_) {
            EndJoining();
        }
    });
    dialog->open();
}

void NetworkPlay::StartJoining(const QString& address, int port, int code, std::int32_t device) {
    if (host_ || guest_) {
        return;
    }
    UseDevice(NetworkDevice(device));
    GuestOptions options;
    options.Timings = timings_;
    options.Program = program_;
    options.JoinCode = static_cast<std::uint32_t>(code);
    auto link = std::make_shared<GuestLink>(settings_, window_.MatchTable().Scene,
                                            window_.Outside(), linkClock_, options);
    GuestLink* identity = link.get();
    auto sockets = std::make_shared<GuestSockets>(
        *link, GuestLimits(),
        [this, identity](const LinkNotice& notice) {
            if (guest_.get() == identity) {
                OnGuestNotice(notice);
            }
        },
        [this, identity](JoinFailure why) {
            if (guest_.get() == identity) {
                OnJoinFailed(why);
            }
        });
    sockets->Connection().SetStatusWatcher([this] { RefreshStatus(); });
    guest_ = std::move(link);
    guestSockets_ = std::move(sockets);
    guestJoined_ = false;
    joining_ = {port, address.toStdString()};
    if (joinDialog_) {
        joinDialog_->ShowConnecting();
    }
    guestSockets_->Join(address, static_cast<std::uint16_t>(port), JoinTimeoutMs);
}

void NetworkPlay::LeaveMatch() {
    if (host_) {
        host_->StopHosting();
        EndHosting();
    } else if (guest_) {
        guest_->Leave();
        EndJoining();
    }
}

std::optional<int> NetworkPlay::HostLevel() const {
    if (guest_ && guestJoined_) {
        if (const std::optional<RulesMessage> rules = guest_->HostRules()) {
            return rules->Level;
        }
    }
    return std::nullopt;
}

std::uint16_t NetworkPlay::ListeningPort() const {
    return hostSockets_ ? hostSockets_->Port() : 0;
}

const LinkConnection* NetworkPlay::Connection() const {
    if (hostSockets_) {
        return &hostSockets_->Connection();
    }
    return guestSockets_ ? &guestSockets_->Connection() : nullptr;
}

void NetworkPlay::OnHostNotice(const LinkNotice& notice) {
    switch (notice.Kind) {
        case NoticeKind::Joined:
            if (hostDialog_) {
                hostDialog_->accept();
            }
            break;
        case NoticeKind::PeerLeft:
        case NoticeKind::Faulted:
        case NoticeKind::Lost:
            // The host goes on waiting with the same code.
            if (notice.MatchHalted || notice.Kind != NoticeKind::PeerLeft) {
                TellPlayer(NetworkNotice::Lost);
            }
            break;
        case NoticeKind::ListeningStopped:
            if (hostDialog_) {
                hostDialog_->ShowTooManyWrongCodes();
            } else {
                TellPlayer(NetworkNotice::TooManyWrongCodes);
            }
            EndHosting();
            return;
        case NoticeKind::Refused:
        case NoticeKind::Slow:
        case NoticeKind::Steady:
        case NoticeKind::MatchHalted:
            break;
    }
    RefreshStatus();
}

void NetworkPlay::OnGuestNotice(const LinkNotice& notice) {
    switch (notice.Kind) {
        case NoticeKind::Joined:
            guestJoined_ = true;
            settings_.Network = joining_;
            storage_.SaveNetwork(settings_);
            window_.SetLink(guest_.get());
            if (joinDialog_) {
                joinDialog_->accept();
            }
            break;
        case NoticeKind::Refused:
            if (joinDialog_) {
                switch (notice.Refusal) {
                    case RefusalReason::WrongCode:
                        joinDialog_->ShowProblem(JoinProblem::WrongCode);
                        break;
                    case RefusalReason::Busy:
                        joinDialog_->ShowProblem(JoinProblem::Busy);
                        break;
                    case RefusalReason::Version:
                        joinDialog_->ShowProblem(JoinProblem::VersionsDiffer, notice.PeerProgram,
                                                 program_);
                        break;
                }
            }
            EndJoining();
            return;
        case NoticeKind::PeerLeft:
        case NoticeKind::Faulted:
        case NoticeKind::Lost:
            if (!guestJoined_) {
                if (joinDialog_) {
                    joinDialog_->ShowProblem(JoinProblem::Lost);
                }
            } else if (notice.MatchHalted || notice.Kind != NoticeKind::PeerLeft) {
                TellPlayer(NetworkNotice::Lost);
            } else {
                TellPlayer(NetworkNotice::HostLeft);
            }
            EndJoining();
            return;
        case NoticeKind::ListeningStopped:
        case NoticeKind::Slow:
        case NoticeKind::Steady:
        case NoticeKind::MatchHalted:
            break;
    }
    RefreshStatus();
}

void NetworkPlay::OnJoinFailed(JoinFailure why) {
    if (joinDialog_) {
        joinDialog_->ShowProblem(why == JoinFailure::BadAddress ? JoinProblem::BadAddress
                                                                : JoinProblem::CouldNotConnect);
    }
    EndJoining();
}

void NetworkPlay::EndHosting() {
    window_.SetLink(nullptr);
    ForgetStatus();
    // The sockets and the link go once the call that got here has returned: it may be one of
    // theirs.
    QTimer::singleShot(0, this,
                       [link = std::move(host_), sockets = std::move(hostSockets_)]() mutable {
                           sockets.reset();
                           link.reset();
                       });
    window_.ShowChanges();
}

void NetworkPlay::EndJoining() {
    window_.SetLink(nullptr);
    ForgetStatus();
    guestJoined_ = false;
    QTimer::singleShot(0, this,
                       [link = std::move(guest_), sockets = std::move(guestSockets_)]() mutable {
                           sockets.reset();
                           link.reset();
                       });
    window_.ShowChanges();
}

// Unlinked, the window's corner is empty.
void NetworkPlay::ForgetStatus() {
    roundTripDue_.stop();
    shown_ = {};
}

void NetworkPlay::RefreshStatus() {
    const NetworkStatus status = CurrentStatus();
    const bool tripAlone = status.Kind == shown_.Kind && status.Code == shown_.Code &&
                           status.RoundTripMs != shown_.RoundTripMs;
    // A new round trip alone waits for its turn.
    if (tripAlone && roundTripShown_.isValid() && roundTripShown_.elapsed() < StatusRefreshMs) {
        roundTripDue_.start(static_cast<int>(StatusRefreshMs - roundTripShown_.elapsed()));
        return;
    }
    roundTripDue_.stop();
    if (status.RoundTripMs != shown_.RoundTripMs) {
        roundTripShown_.start();
    }
    shown_ = status;
    window_.ShowNetworkStatus(status);
}

NetworkStatus NetworkPlay::CurrentStatus() const {
    NetworkStatus status;
    auto roundTrip = [](std::optional<Tick> ms) -> std::optional<std::int64_t> {
        return ms ? std::optional<std::int64_t>(*ms) : std::nullopt;
    };
    // A linked board: an interrupted match stands still until the countdown after the other
    // player is heard again; otherwise slow, or as it is shown, with the round trip.
    const auto linked = [&status, &roundTrip](const PeerLink& link, NetworkStatusKind idle) {
        if (link.Interrupted()) {
            const std::optional<Tick> in = link.ResumeIn();
            status.Kind = in ? NetworkStatusKind::Resuming : NetworkStatusKind::Interrupted;
            status.ResumeInSeconds = in ? (*in + 999) / 1000 : 0;
        } else if (link.Slow()) {
            status.Kind = NetworkStatusKind::Slow;
        } else {
            status.Kind = link.ShownState() == StateIdle ? idle : NetworkStatusKind::InPlay;
            status.RoundTripMs = roundTrip(link.RoundTripTime());
        }
    };
    if (host_) {
        if (host_->State() != HostState::Joined) {
            status = {NetworkStatusKind::Waiting, host_->JoinCode(), std::nullopt};
        } else {
            linked(*host_, NetworkStatusKind::Joined);
        }
    } else if (guest_ && guestJoined_) {
        linked(*guest_, NetworkStatusKind::WaitingForHost);
    }
    return status;
}

void NetworkPlay::TellPlayer(NetworkNotice notice) {
    // Opened from the event loop, never from a socket's callback, once the notice has been
    // handled to its end: the board and the corner show what follows it (the host waiting
    // again, the guest on its own) before the box stands over them.
    QTimer::singleShot(0, this, [this, notice] {
        const QString text = NetworkNoticeText(notice);
        window_.Board()->TellAccessibly(text);
        boxes_.ShowMessage(text.toStdString());
    });
}

}  // namespace zoruka
