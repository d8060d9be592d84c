#pragma once
// What the board window asks of network play: the Game menu's network items and the host's
// level.

#include <optional>

namespace zoruka {

class NetworkCommands {
  public:
    virtual ~NetworkCommands() = default;
    virtual void HostMatch() = 0;  // opens the Host dialog
    virtual void JoinMatch() = 0;  // opens the Join dialog
    // Opens the Internet Host dialog.
    virtual void HostOverInternet() = 0;
    // Opens the Invitation Join dialog.
    virtual void JoinWithInvitation() = 0;
    virtual void LeaveMatch() = 0;  // ends the hosting or the joining
    // On a guest, the level the host plays at; nothing otherwise.
    virtual std::optional<int> HostLevel() const = 0;
};

}  // namespace zoruka
