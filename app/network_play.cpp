/*
 * Runs one network match at a time, as host or as guest, on the local network or over the
 * internet. A menu command opens a dialog, the dialog's signal calls the matching Start method,
 * and that makes a link with its sockets through MakeHost or MakeGuest. What happens on the link
 * comes back as notices, which close the dialog, show a problem in it or end the link. EndHosting
 * and EndJoining empty the members at once but destroy the objects later from the event loop,
 * because they are often called from inside those very objects. RefreshStatus works out the
 * corner's status afresh from the link each time.
 */
#include "app/network_play.h"

#include <QCoreApplication>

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

// The host keeps the default limits of the type.
TransportLimits HostLimits() {
    return {};
}

// A guest differs from the defaults only in its read buffer, which holds 16 * 1024 = 16384 bytes.
TransportLimits GuestLimits() {
    TransportLimits limits;
    limits.ReadBufferBytes = 16 * 1024;
    return limits;
}

}  // namespace

// The window, settings, storage and boxes are kept by reference and must outlive this object. The
// window is given a pointer back to it, which the destructor takes away again. internet may be
// empty; both internet starts then report that there is no internet module.
NetworkPlay::NetworkPlay(BoardWindow& window, GameSettings& settings, SettingsStorage& storage,
                         MessageBoxes& boxes, ProgramVersion program, const LinkTimings& timings,
                         InternetSource internet)
    : window_(window),
      settings_(settings),
      storage_(storage),
      boxes_(boxes),
      program_(program),
      timings_(timings),
      internet_(std::move(internet)) {
    // Single-shot: RefreshStatus starts the timer anew whenever a round trip has to wait.
    roundTripDue_.setSingleShot(true);
    connect(&roundTripDue_, &QTimer::timeout, this, &NetworkPlay::RefreshStatus);
    window_.SetNetwork(this);
}

// The window drops its pointers to the link and to this object first, so that it does not reach
// either while they are being taken down. Only then is the other player told. Removing the posted
// calls at the end also drops any notice box that TellPlayer has queued but not yet opened.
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
    // A hosting or a join that ended just now still waits to be let go in a posted call,
    // holding links that read this object's clock as they go: let them go while it lives.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void NetworkPlay::UseDevice(std::int32_t device) {
    // The person's own device is theirs to keep, as Options would keep it.
    if (settings_.Device[0] != device) {
        // Only the first entry of Device, this person's own, is changed, and the setup is saved
        // only when the value differs.
        settings_.Device[0] = device;
        storage_.SaveSetup(settings_);
    }
}

// The dialogs are QPointers and turn null by themselves once a closed dialog is deleted. The links
// are emptied by EndHosting and EndJoining at once, so a link still waiting to be destroyed does
// not count as busy.
bool NetworkPlay::Busy() const {
    return host_ || guest_ || hostDialog_ || joinDialog_ || internetHostDialog_ ||
           invitationDialog_;
}

void NetworkPlay::HostMatch() {
    if (Busy()) {
        return;
    }
    // open() returns at once, so the rest of the hosting runs through signals: ListenAsked starts
    // it and rejected gives it up. The dialog deletes itself on closing, which is why it is held
    // in a QPointer and tested before each use.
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

// Makes the link first and then the sockets that refer to it, with a newly drawn join code for
// each hosting. Callers must have checked that no link stands, since host_ and hostSockets_ are
// overwritten here.
void NetworkPlay::MakeHost(std::int32_t device, bool evenDelay) {
    UseDevice(NetworkDevice(device));
    HostOptions options;
    options.Timings = timings_;
    options.Program = program_;
    options.JoinCode = DrawJoinCode();
    options.EvenOutDelay = evenDelay;
    host_ = std::make_shared<HostLink>(window_.MatchTable(), window_.Relay(), linkClock_, options);
    // The address is only compared, never followed. Once EndHosting has moved host_ away, or a
    // newer hosting has taken its place, a late notice from the old sockets no longer matches and
    // is dropped.
    HostLink* identity = host_.get();
    hostSockets_ = std::make_shared<HostSockets>(*host_, HostLimits(),
                                                 [this, identity](const LinkNotice& notice) {
                                                     if (host_.get() == identity) {
                                                         OnHostNotice(notice);
                                                     }
                                                 });
    hostSockets_->Connection().SetStatusWatcher([this] { RefreshStatus(); });
}

// Can be called without a dialog, so each use of hostDialog_ is guarded. Port 0 lets the system
// choose a port.
void NetworkPlay::StartHosting(int port, std::int32_t device, bool evenDelay) {
    if (host_ || guest_) {
        return;
    }
    MakeHost(device, evenDelay);
    if (!hostSockets_->Listen(static_cast<std::uint16_t>(port))) {
        if (hostDialog_) {
            hostDialog_->ShowPortUnusable(hostSockets_->ErrorText());
        }
        // Nothing is listening yet, so both can go right here. The sockets refer to the link and
        // must go before it. With both empty, the player can try another port from the same
        // dialog.
        hostSockets_.reset();
        host_.reset();
        return;
    }
    // Only a port that could be listened on is kept. 0 is not saved, as it names no particular
    // port.
    if (port != 0 && settings_.Network.Port != port) {
        settings_.Network.Port = port;
        storage_.SaveNetwork(settings_);
    }
    // The window learns of the link only once the port is open, so a failed attempt leaves the
    // board unlinked.
    window_.SetLink(host_.get());
    if (hostDialog_) {
        hostDialog_->ShowWaiting(static_cast<int>(host_->JoinCode()));
    }
    RefreshStatus();
}

void NetworkPlay::JoinMatch() {
    if (Busy()) {
        return;
    }
    auto* dialog = new JoinDialog(settings_, settings_.Network, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    joinDialog_ = dialog;
    connect(dialog, &JoinDialog::JoinAsked, this, &NetworkPlay::StartJoining);
    // Closing the dialog after the guest has joined must not end the match, so only a join still
    // under way is given up.
    connect(dialog, &QDialog::rejected, this, [this] {
        if (guest_ && !guestJoined_) {
            EndJoining();
        }
    });
    dialog->open();
}

// The guest's counterpart of MakeHost: the link plays over the window's own scene, and the sockets
// report both notices and a failed first call. Callers must have checked that no link stands.
void NetworkPlay::MakeGuest(std::int32_t device, std::uint32_t code,
                            std::function<void(JoinFailure)> onFailed) {
    UseDevice(NetworkDevice(device));
    GuestOptions options;
    options.Timings = timings_;
    options.Program = program_;
    options.JoinCode = code;
    guest_ = std::make_shared<GuestLink>(settings_, window_.MatchTable().Scene, window_.Outside(),
                                         linkClock_, options);
    // As in MakeHost, this address is only compared, so that neither a late notice nor a late
    // failure of a join already ended can touch the one that follows it.
    GuestLink* identity = guest_.get();
    guestSockets_ = std::make_shared<GuestSockets>(
        *guest_, GuestLimits(),
        [this, identity](const LinkNotice& notice) {
            if (guest_.get() == identity) {
                OnGuestNotice(notice);
            }
        },
        [this, identity, onFailed = std::move(onFailed)](JoinFailure why) {
            if (guest_.get() == identity) {
                onFailed(why);
            }
        });
    guestSockets_->Connection().SetStatusWatcher([this] { RefreshStatus(); });
    // The link exists from here on but counts as a match only after its Joined notice. Until then
    // the corner shows nothing for it, HostLevel gives nothing, and closing the dialog gives the
    // join up.
    guestJoined_ = false;
}

void NetworkPlay::StartJoining(const QString& address, int port, int code, std::int32_t device) {
    if (host_ || guest_) {
        return;
    }
    MakeGuest(device, static_cast<std::uint32_t>(code),
              [this](JoinFailure why) { OnJoinFailed(why); });
    // Held back until the Joined notice, so that a mistyped or unreachable address does not
    // replace the last good one in the settings.
    joining_ = {port, address.toStdString()};
    if (joinDialog_) {
        joinDialog_->ShowConnecting();
    }
    guestSockets_->Join(address, static_cast<std::uint16_t>(port), JoinTimeoutMs);
}

void NetworkPlay::HostOverInternet() {
    if (Busy()) {
        return;
    }
    auto* dialog = new InternetHostDialog(settings_, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    internetHostDialog_ = dialog;
    connect(dialog, &InternetHostDialog::HostAsked, this, &NetworkPlay::StartHostingOverInternet);
    connect(dialog, &QDialog::rejected, this, [this] {
        if (host_ && host_->State() != HostState::Joined) {
            EndHosting();
        }
    });
    dialog->open();
}

// Saves the router choice, gets the internet services, makes the host and hands its sockets to an
// InternetHosting that works through the steps. Progress and failures come back as signals. The
// router choice is saved before the services are asked for, so it is kept even when they cannot be
// had.
void NetworkPlay::StartHostingOverInternet(bool useRouter, std::int32_t device, bool evenDelay) {
    if (host_ || guest_) {
        return;
    }
    if (UseRouterOn(settings_) != useRouter) {
        settings_.Internet.UseRouter = useRouter ? FlagOn : FlagOff;
        storage_.SaveInternet(settings_);
    }
    std::string problem;
    // An empty source and a source that finds no services end the same way: the failure is shown
    // in the dialog and no link is made.
    const InternetServices* internet = internet_ ? internet_(problem) : nullptr;
    if (internet == nullptr) {
        if (internetHostDialog_) {
            internetHostDialog_->ShowFailure(HostingFailure::NoInternetModule,
                                             QString::fromStdString(problem));
        }
        return;
    }
    MakeHost(device, evenDelay);
    HostingOptions options;
    // The internet dialog asks for no port: the one in the Network settings, which StartHosting
    // keeps up to date, is used here.
    options.Port = static_cast<std::uint16_t>(settings_.Network.Port);
    options.UseRouter = useRouter;
    for (const QString& address : OwnAddresses()) {
        options.OwnAddresses.append(QHostAddress(address));
    }
    internetHosting_ =
        std::make_unique<InternetHosting>(*hostSockets_, host_->JoinCode(), *internet, options);
    overInternet_ = true;
    // The signals below are connected before Start() is called at the end, so that no step it
    // reports at once is missed.
    InternetHosting& hosting = *internetHosting_;
    if (internetHostDialog_) {
        internetHostDialog_->ShowSteps(hosting.Steps());
    }
    connect(&hosting, &InternetHosting::StepStarted, this, [this](HostingStep step) {
        if (internetHostDialog_) {
            internetHostDialog_->ShowStepStarted(step);
        }
        // Waiting: the hosting stands, and the corner says so.
        if (step == HostingStep::Waiting) {
            // Unlike StartHosting, which links the window as soon as the port is open, this waits
            // for the last preparations, so the board stays unlinked while they can still fail.
            window_.SetLink(host_.get());
            RefreshStatus();
        }
    });
    connect(&hosting, &InternetHosting::StepDone, this,
            [this](HostingStep step, const QString& detail) {
                if (internetHostDialog_) {
                    internetHostDialog_->ShowStepDone(step, detail);
                }
            });
    connect(&hosting, &InternetHosting::InvitationReady, this, [this](const QString& text) {
        if (internetHostDialog_) {
            internetHostDialog_->ShowInvitation(text);
        }
    });
    connect(
        &hosting, &InternetHosting::Failed, this,
        [this](HostingFailure why, const QString& detail) {
            // A connection that stands needs no port on the router: the guest's match
            // goes on, though no new guest can reach the host any more.
            if (why == HostingFailure::PortLost && host_ && host_->State() == HostState::Joined) {
                return;
            }
            // While the dialog is open, the failure and its details stand there. Without it, a
            // lost port is told in a box: this is the case where a guest had joined, which closed
            // the dialog, and has since gone, so the host was waiting again on a port nobody can
            // reach.
            if (internetHostDialog_) {
                internetHostDialog_->ShowFailure(why, detail);
            } else if (why == HostingFailure::PortLost) {
                TellPlayer(NetworkNotice::Lost);
            }
            EndHosting();
        });
    connect(hostSockets_.get(), &HostSockets::SealBroken, this, [this](TransportEnd why) {
        // A caller with the wrong key is only mentioned in the dialog, and the hosting goes on
        // waiting. Other reasons for a broken seal are not shown here.
        if (internetHostDialog_ && why == TransportEnd::WrongKey) {
            internetHostDialog_->ShowWrongKeyCaller();
        }
    });
    hosting.Start();
}

void NetworkPlay::JoinWithInvitation() {
    if (Busy()) {
        return;
    }
    auto* dialog = new InvitationJoinDialog(settings_, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    invitationDialog_ = dialog;
    connect(dialog, &InvitationJoinDialog::JoinAsked, this,
            &NetworkPlay::StartJoiningWithInvitation);
    connect(dialog, &QDialog::rejected, this, [this] {
        if (guest_ && !guestJoined_) {
            EndJoining();
        }
    });
    dialog->open();
}

// The invitation has to be read before a guest link can be made, because the join code comes out
// of it. The joining's signals are connected before that, so that a failure in any step reaches
// the dialog.
void NetworkPlay::StartJoiningWithInvitation(const QString& invitation, std::int32_t device) {
    if (host_ || guest_) {
        return;
    }
    std::string problem;
    const InternetServices* internet = internet_ ? internet_(problem) : nullptr;
    if (internet == nullptr) {
        if (invitationDialog_) {
            invitationDialog_->ShowFailure(JoiningFailure::NoInternetModule,
                                           QString::fromStdString(problem));
        }
        return;
    }
    internetJoining_ = std::make_unique<InternetJoining>(*internet);
    InternetJoining& joining = *internetJoining_;
    if (invitationDialog_) {
        invitationDialog_->ShowSteps(joining.Steps());
    }
    connect(&joining, &InternetJoining::StepStarted, this, [this](JoiningStep step) {
        if (invitationDialog_) {
            invitationDialog_->ShowStepStarted(step);
        }
    });
    connect(&joining, &InternetJoining::StepDone, this,
            [this](JoiningStep step, const QString& detail) {
                if (invitationDialog_) {
                    invitationDialog_->ShowStepDone(step, detail);
                }
            });
    connect(&joining, &InternetJoining::Failed, this,
            [this](JoiningFailure why, const QString& detail) {
                if (invitationDialog_) {
                    invitationDialog_->ShowFailure(why, detail);
                }
                // The joining can fail before MakeGuest has run, and then there is no link to end.
                if (guest_) {
                    EndJoining();
                }
            });
    const std::optional<Invitation> read = joining.Read(invitation);
    if (!read) {
        return;
    }
    // The orchestration tells why a call failed, after each address was tried.
    MakeGuest(device, read->JoinCode, [](JoinFailure /*why*/) {});
    // Set after the link is made and before the call goes out, so that CurrentStatus marks the
    // match as one over the internet as soon as it is joined.
    overInternet_ = true;
    joining.Join(*guestSockets_, *read, JoinTimeoutMs);
}

// The other player is told first, as EndHosting and EndJoining empty the pointers needed for it.
// With no link this does nothing.
void NetworkPlay::LeaveMatch() {
    if (host_) {
        host_->StopHosting();
        EndHosting();
    } else if (guest_) {
        guest_->Leave();
        EndJoining();
    }
}

// Gives a level only to a guest who has joined and has received the host's rules. A host, a player
// on their own and a guest still joining get nothing.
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

// At most one of the two sockets exists, because every Start method returns early when a host or a
// guest link stands. With neither the answer is null.
const LinkConnection* NetworkPlay::Connection() const {
    if (hostSockets_) {
        return &hostSockets_->Connection();
    }
    return guestSockets_ ? &guestSockets_->Connection() : nullptr;
}

// Most notices end in RefreshStatus. A guest who goes does not end the hosting; only
// ListeningStopped does.
void NetworkPlay::OnHostNotice(const LinkNotice& notice) {
    switch (notice.Kind) {
        case NoticeKind::Joined:
            if (hostDialog_) {
                // accept() does not send rejected, so closing the dialog this way does not run the
                // handler that gives up the hosting.
                hostDialog_->accept();
            }
            if (internetHostDialog_) {
                internetHostDialog_->accept();
            }
            break;
        case NoticeKind::PeerLeft:
        case NoticeKind::Faulted:
        case NoticeKind::Lost:
            // The host goes on waiting with the same code.
            if (notice.MatchHalted || notice.Kind != NoticeKind::PeerLeft) {
                // A guest who leaves with no match halted goes without a box, and the corner alone
                // shows the host waiting again. A fault or a lost connection is told in any case.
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
            // EndHosting has already unlinked the window and forgotten the status, so there is
            // nothing left to refresh.
            return;
        case NoticeKind::Refused:
        case NoticeKind::Slow:
        case NoticeKind::Steady:
        case NoticeKind::MatchHalted:
        case NoticeKind::Rejoined:
            break;
    }
    RefreshStatus();
}

// Unlike the host, a guest does not wait for the other side to come back: a refusal, a departure,
// a fault or a loss ends the join through EndJoining and returns without a refresh.
void NetworkPlay::OnGuestNotice(const LinkNotice& notice) {
    switch (notice.Kind) {
        case NoticeKind::Joined:
            guestJoined_ = true;
            if (internetJoining_) {
                internetJoining_->Joined();
            } else {
                settings_.Network = joining_;
                storage_.SaveNetwork(settings_);
            }
            // The board is linked only now, so a join that is refused or fails leaves the player's
            // own board as it was.
            window_.SetLink(guest_.get());
            if (joinDialog_) {
                joinDialog_->accept();
            }
            if (invitationDialog_) {
                invitationDialog_->accept();
            }
            break;
        case NoticeKind::Refused:
            // The reason is shown in whichever join dialog is open, and the dialog stays open. For
            // differing versions the host's version goes along, so that both can be named.
            switch (notice.Refusal) {
                case RefusalReason::WrongCode:
                    ShowJoinProblem(JoinProblem::WrongCode);
                    break;
                case RefusalReason::Busy:
                    ShowJoinProblem(JoinProblem::Busy);
                    break;
                case RefusalReason::Version:
                    ShowJoinProblem(JoinProblem::VersionsDiffer, notice.PeerProgram);
                    break;
            }
            EndJoining();
            return;
        case NoticeKind::PeerLeft:
        case NoticeKind::Faulted:
        case NoticeKind::Lost:
            // Before the join the problem belongs in the dialog; after it the dialog is closed and
            // a box is needed. A host who leaves gives HostLeft if no match was halted and Lost if
            // one was. Faulted and Lost notices give Lost either way.
            if (!guestJoined_) {
                ShowJoinProblem(JoinProblem::Lost);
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
        case NoticeKind::Rejoined:
            break;
    }
    RefreshStatus();
}

// At most one of the two dialogs is open, since Busy lets no second one start. Without a dialog
// the problem is not shown.
void NetworkPlay::ShowJoinProblem(JoinProblem problem, ProgramVersion host) {
    if (joinDialog_) {
        joinDialog_->ShowProblem(problem, host, program_);
    }
    if (invitationDialog_) {
        invitationDialog_->ShowProblem(problem, host, program_);
    }
}

// Reached only from joins by address, as the invitation join passes its own failure handler. A
// malformed address is told apart from one that did not answer.
void NetworkPlay::OnJoinFailed(JoinFailure why) {
    if (joinDialog_) {
        joinDialog_->ShowProblem(why == JoinFailure::BadAddress ? JoinProblem::BadAddress
                                                                : JoinProblem::CouldNotConnect);
    }
    EndJoining();
}

// Leaves this object ready for a new hosting at once: moving the pointers into the posted call
// empties the members right here, while the objects live on until the event loop runs it.
void NetworkPlay::EndHosting() {
    window_.SetLink(nullptr);
    ForgetStatus();
    overInternet_ = false;
    // The router's port is closed at once, on Leave as on a failure.
    if (internetHosting_) {
        internetHosting_->Stop();
    }
    // The sockets and the link go once the call that got here has returned: it may be one of
    // theirs.
    QTimer::singleShot(0, this,
                       [link = std::move(host_), sockets = std::move(hostSockets_),
                        hosting = std::move(internetHosting_)]() mutable {
                           // The order matters: the hosting drives the sockets and the sockets
                           // refer to the link, so each goes before what it uses. The explicit
                           // resets fix this order, which the captures of a lambda do not promise.
                           hosting.reset();
                           sockets.reset();
                           link.reset();
                       });
    window_.ShowChanges();
}

// The guest's side of EndHosting, with the same deferred destruction. It also clears guestJoined_,
// so that the next join does not start out counted as a match.
void NetworkPlay::EndJoining() {
    window_.SetLink(nullptr);
    ForgetStatus();
    guestJoined_ = false;
    overInternet_ = false;
    if (internetJoining_) {
        internetJoining_->Abandon();
    }
    QTimer::singleShot(0, this,
                       [link = std::move(guest_), sockets = std::move(guestSockets_),
                        joining = std::move(internetJoining_)]() mutable {
                           // Joining, sockets, link: each goes before the object it works on.
                           joining.reset();
                           sockets.reset();
                           link.reset();
                       });
    // The board is brought up to date, as it is no longer linked.
    window_.ShowChanges();
}

// Unlinked, the window's corner is empty.
void NetworkPlay::ForgetStatus() {
    // A round trip still waiting for its turn would otherwise refresh the corner of an unlinked
    // window. With shown_ cleared, the next link's status is compared with an empty one and not
    // with the last match's.
    roundTripDue_.stop();
    shown_ = {};
}

// Shows a changed kind or code at once, but holds back a status in which only the round trip
// differs. If the trip last changed 100 ms ago, the timer is set for 250 - 100 = 150 ms and then
// calls this again, which reads the newest value. More changes in between restart the timer with
// the time that is left, so they do not push the moment back.
void NetworkPlay::RefreshStatus() {
    const NetworkStatus status = CurrentStatus();
    const bool tripAlone = status.Kind == shown_.Kind && status.Code == shown_.Code &&
                           status.RoundTripMs != shown_.RoundTripMs;
    // A new round trip alone waits for its turn.
    if (tripAlone && roundTripShown_.isValid() && roundTripShown_.elapsed() < StatusRefreshMs) {
        roundTripDue_.start(static_cast<int>(StatusRefreshMs - roundTripShown_.elapsed()));
        return;
    }
    // The status is shown now, so a refresh still waiting would have nothing to add.
    roundTripDue_.stop();
    if (status.RoundTripMs != shown_.RoundTripMs) {
        // The clock measures from the last change of the round trip and not from the last refresh,
        // so a countdown shown in between does not delay the next trip.
        roundTripShown_.start();
    }
    shown_ = status;
    window_.ShowNetworkStatus(status);
}

// Built from the link alone and changes nothing. A guest who has not joined yet counts as no link,
// so the status keeps its default.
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
            // Rounded up, so the countdown does not show 0 while time is left: 2001 ms gives 3000
            // / 1000 = 3, 2000 ms gives 2 and 1 ms gives 1.
            status.ResumeInSeconds = in ? (*in + 999) / 1000 : 0;
        } else if (link.Slow()) {
            status.Kind = NetworkStatusKind::Slow;
        } else {
            // A board standing idle means different things on the two sides, so the caller passes
            // the kind for it: Joined for the host, WaitingForHost for the guest.
            status.Kind = link.ShownState() == StateIdle ? idle : NetworkStatusKind::InPlay;
            status.RoundTripMs = roundTrip(link.RoundTripTime());
        }
    };
    if (host_) {
        // With no guest on the link, the corner shows the join code that a guest needs. Any other
        // state is described by the link itself.
        if (host_->State() == HostState::Listening || host_->State() == HostState::Stopped) {
            status = {NetworkStatusKind::Waiting, host_->JoinCode(), std::nullopt};
        } else {
            linked(*host_, NetworkStatusKind::Joined);
        }
    } else if (guest_ && guestJoined_) {
        linked(*guest_, NetworkStatusKind::WaitingForHost);
    }
    // The internet mark goes only with a status that is shown: while the hosting still prepares or
    // the guest still joins, it must not stand alone.
    status.OverInternet = overInternet_ && status.Kind != NetworkStatusKind::None;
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
