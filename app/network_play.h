#pragma once
// Network play of one run of the game: the Host and Join dialogs, the link of this machine
// (a host's over the window's table, or a guest's over its board), its sockets, the status in
// the menu bar's corner and the notices. Everything the other machine does reaches the player
// inline in a dialog, in the corner, or in a box opened from the event loop.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

#include "dialogs/network_dialogs.h"
#include "engine/game_settings.h"
#include "engine/services.h"
#include "engine/sources.h"
#include "link/guest_link.h"
#include "link/host_link.h"
#include "link/link_timings.h"
#include "net/link_sockets.h"
#include "window/board_window.h"
#include "window/network_commands.h"

namespace zoruka {

class NetworkPlay : public QObject, public NetworkCommands {
    Q_OBJECT

  public:
    // storage keeps the person's device choice as Options would, and the port hosted on and
    // the address joined in the settings' Network section.
    NetworkPlay(BoardWindow& window, GameSettings& settings, SettingsStorage& storage,
                MessageBoxes& boxes, ProgramVersion program, const LinkTimings& timings = {});
    ~NetworkPlay() override;

    // NetworkCommands: from the window's menus.
    void HostMatch() override;
    void JoinMatch() override;
    void LeaveMatch() override;
    std::optional<int> HostLevel() const override;

    // What the dialogs ask for; tests ask directly.
    void StartHosting(int port, std::int32_t device, bool evenDelay);
    void StartJoining(const QString& address, int port, int code, std::int32_t device);

    const HostLink* Host() const { return host_.get(); }
    const GuestLink* Guest() const { return guest_.get(); }
    // The port the host listens on (the one asked for, or the system's choice for 0).
    std::uint16_t ListeningPort() const;
    const LinkConnection* Connection() const;

  private:
    void OnHostNotice(const LinkNotice& notice);
    void OnGuestNotice(const LinkNotice& notice);
    void OnJoinFailed(JoinFailure why);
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
    NetworkSettings joining_;  // saved once the join succeeds
    bool guestJoined_ = false;
    QPointer<HostDialog> hostDialog_;
    QPointer<JoinDialog> joinDialog_;
    // The round trip in the corner changes at most once a second: when it last did, and the
    // one waiting for its turn.
    QElapsedTimer roundTripShown_;
    QTimer roundTripDue_;
    NetworkStatus shown_;
};

}  // namespace zoruka
