#pragma once
// One connection of a match over UDP through whatever NATs stand between the two machines, as
// the program sees it: an ICE agent gathers this side's addresses, tries them in pairs against
// the peer's, and carries the bytes on its reliable stream once a pair answers, through a relay
// (TURN) when no pair goes directly. The agent lives in the internet module
// (net/internet_services.h).
//
// The two sides swap what ICE needs by hand (the invitation, then the reply): each side's
// credentials and candidates, read once gathering is done and given to the other side.

#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <vector>

#include "net/byte_transport.h"
#include "net/tcp_transport.h"
#include "seal/invitation.h"

namespace zoruka {

// The servers that help two sides find a way through: blank unless the player names some. The
// caller resolves their names; an unset address means no such server.
struct IceServers {
    QHostAddress Stun;
    std::uint16_t StunPort = 3478;
    QHostAddress Turn;
    std::uint16_t TurnPort = 3478;
    QString TurnUser;
    QString TurnPassword;
};

struct IceOptions {
    IceServers Servers;
    // The addresses to gather host candidates on; empty for every interface but loopback.
    std::vector<QHostAddress> LocalAddresses;
    // The UDP port every host candidate takes, so that the router can be asked to pass it on;
    // 0 for any free port.
    std::uint16_t LocalPort = 0;
    TransportLimits Limits;
};

// How the pair in use reaches the peer.
enum class IcePath { None, Direct, Relayed };

class IceTransport : public ByteTransport {
    Q_OBJECT

  public:
    explicit IceTransport(QObject* parent = nullptr) : ByteTransport(parent) {}
    ~IceTransport() override = default;

    // Once Gathered was signalled: what the peer needs to reach this side, as an invitation or
    // a reply carries it: the UDP candidates at distinct endpoints, the likeliest first, at
    // most MostIceCandidates of them (none when gathering found no address).
    virtual IceOffer LocalOffer() const = 0;
    // What the peer sent; the checks start with it.
    virtual void SetRemote(const IceOffer& offer) = 0;
    // The router's outside address and port that it passes on to LocalPort: from then on
    // LocalOffer holds it too, so that a peer behind any NAT reaches this side directly.
    virtual void SetRouterMapping(const InvitationEndpoint& outside) = 0;

    virtual bool IsConnected() const = 0;
    virtual IcePath Path() const = 0;

  signals:
    // Once, when this side's candidates are all known.
    void Gathered();
    // Once, when a pair answered: bytes flow from now on.
    void Connected();
};

}  // namespace zoruka
