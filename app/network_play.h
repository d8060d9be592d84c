#pragma once
// Network play of one run of the game: the Host and Join dialogs and their internet
// counterparts (the Internet Host and Invitation Join dialogs), the link of this machine
// (a host's over the window's table, or a guest's over its board), its sockets, the status in
// the menu bar's corner and the notices. Everything the other machine does reaches the player
// inline in a dialog, in the corner, or in a box opened from the event loop.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/network_dialogs.h"
#include "engine/game_settings.h"
#include "engine/services.h"
#include "engine/sources.h"
#include "link/guest_link.h"
#include "link/host_link.h"
#include "link/link_timings.h"
#include "net/internet_hosting.h"
#include "net/internet_joining.h"
#include "net/internet_services.h"
#include "net/link_sockets.h"
#include "window/board_window.h"
#include "window/network_commands.h"

namespace zoruka {

// Where network play finds the internet services the first time a player hosts or joins over
// the internet (the internet module, loaded then): nothing, with the system's words in problem,
// when they cannot be had. The services outlive network play.
using InternetSource = std::function<const InternetServices*(std::string& problem)>;

class NetworkPlay : public QObject, public NetworkCommands {
    Q_OBJECT

  public:
    // storage keeps the person's device choice as Options would, the port hosted on and the
    // address joined in the settings' Network section, and whether to ask the router in the
    // Internet section. internet gives the internet services (the router's port, the secret,
    // the invitation and the seal) when hosting or joining over the internet first needs them.
    NetworkPlay(BoardWindow& window, GameSettings& settings, SettingsStorage& storage,
                MessageBoxes& boxes, ProgramVersion program, const LinkTimings& timings = {},
                InternetSource internet = {});
    ~NetworkPlay() override;

    // NetworkCommands: from the window's menus.
    void HostMatch() override;
    void JoinMatch() override;
    void HostOverInternet() override;
    void JoinWithInvitation() override;
    void LeaveMatch() override;
    std::optional<int> HostLevel() const override;

    // What the dialogs ask for; tests ask directly.
    void StartHosting(int port, std::int32_t device, bool evenDelay);
    void StartJoining(const QString& address, int port, int code, std::int32_t device);
    void StartHostingOverInternet(bool useRouter, std::int32_t device, bool evenDelay);
    void StartJoiningWithInvitation(const QString& invitation, std::int32_t device);

    const HostLink* Host() const { return host_.get(); }
    const GuestLink* Guest() const { return guest_.get(); }
    // The port the host listens on (the one asked for, or the system's choice for 0).
    std::uint16_t ListeningPort() const;
    const LinkConnection* Connection() const;

  private:
    void OnHostNotice(const LinkNotice& notice);
    void OnGuestNotice(const LinkNotice& notice);
    void OnJoinFailed(JoinFailure why);
    // Whether a dialog is open or a link stands: no other may start.
    bool Busy() const;
    // A host link and its sockets, not yet listening.
    void MakeHost(std::int32_t device, bool evenDelay);
    // A guest link for the join code and its sockets; onFailed: the first call failed.
    void MakeGuest(std::int32_t device, std::uint32_t code,
                   std::function<void(JoinFailure)> onFailed);
    void ShowJoinProblem(JoinProblem problem, ProgramVersion host = {});
    void EndHosting();
    void EndJoining();
    // Shows the status in the corner whenever something it shows changed, as the link says.
    void RefreshStatus();
    NetworkStatus CurrentStatus() const;
    void ForgetStatus();
    void TellPlayer(NetworkNotice notice);
    void UseDevice(std::int32_t device);

    BoardWindow& window_;
    GameSettings& settings_;
    SettingsStorage& storage_;
    MessageBoxes& boxes_;
    ProgramVersion program_;
    LinkTimings timings_;
    SteadyTickSource linkClock_;
    std::shared_ptr<HostLink> host_;
    std::shared_ptr<HostSockets> hostSockets_;
    std::shared_ptr<GuestLink> guest_;
    std::shared_ptr<GuestSockets> guestSockets_;
    InternetSource internet_;
    // After the sockets it drives, so that it goes first.
    std::unique_ptr<InternetHosting> internetHosting_;
    std::unique_ptr<InternetJoining> internetJoining_;
    bool overInternet_ = false;
    NetworkSettings joining_;  // saved once the join succeeds
    bool guestJoined_ = false;
    QPointer<HostDialog> hostDialog_;
    QPointer<JoinDialog> joinDialog_;
    QPointer<InternetHostDialog> internetHostDialog_;
    QPointer<InvitationJoinDialog> invitationDialog_;
    // The round trip in the corner changes at most once a second: when it last did, and the
    // one waiting for its turn.
    QElapsedTimer roundTripShown_;
    QTimer roundTripDue_;
    NetworkStatus shown_;
};

}  // namespace zoruka
