#pragma once
// What a match over the internet needs of OpenSSL, miniupnpc, libnatpmp and libnice, behind one
// seam: the internet module (zoruka_internet.so, beside the program or in the installed tree's
// module folder) implements it, and the program loads it only when a player first opens internet
// play (net/internet_module.h), so that none of those libraries is part of its start. Tests that
// need the real thing link the implementation directly (net/linked_internet_services.h).
//
// Every object it makes is made, used and destroyed on the thread whose event loop runs GLib's
// default main context: the program's main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/byte_transport.h"
#include "net/ice_transport.h"
#include "net/port_mapper.h"
#include "seal/invitation.h"
#include "seal/match_secret.h"
#include "seal/psk_channel.h"

class QObject;

namespace zoruka {

class InternetServices {
  public:
    InternetServices() = default;
    virtual ~InternetServices() = default;
    InternetServices(const InternetServices&) = delete;
    InternetServices& operator=(const InternetServices&) = delete;

    // A fresh key for one hosting (seal/match_secret.h); nothing when the system's generator
    // cannot give its bytes, and hosting must not go on then.
    virtual std::optional<MatchSecret> DrawSecret() const = 0;

    // The invitation's and the reply's one spelling, and their reading (seal/invitation.h).
    virtual std::string EncodeInvitation(const Invitation& invitation) const = 0;
    virtual DecodedInvitation DecodeInvitation(std::string_view text) const = 0;
    virtual std::string EncodeReply(const InvitationReply& reply) const = 0;
    virtual DecodedReply DecodeReply(std::string_view text) const = 0;

    // A transport that seals the bytes of `inner` with the match's key (TLS 1.3 keyed by the
    // secret): it takes `inner` over, the guest's side says its hello at once, and nothing the
    // peer sends reaches the sink before the handshake proved the key. A wrong key, a changed
    // byte or a peer that does not seal ends it with TransportEnd::WrongKey, Tampered or
    // NotSealed.
    virtual ByteTransport* SealOver(ByteTransport* inner, ChannelRole role,
                                    const MatchSecret& secret, QObject* parent) const = 0;

    // A mapper of the router's port: UPnP IGD, then NAT-PMP.
    virtual std::unique_ptr<PortMapper> MakePortMapper(const PortMapperOptions& options) const = 0;

    // An ICE transport that starts gathering at once; the host's side controls the checks.
    // Where this thread's loop does not run GLib's (LoopRunsGlib), it ends with
    // TransportEnd::LoopWithoutGlib on the loop's next round.
    virtual IceTransport* MakeIceTransport(ChannelRole role, const IceOptions& options,
                                           QObject* parent) const = 0;
    // Whether this thread's event loop runs GLib's default main context, as ICE needs.
    virtual bool LoopRunsGlib() const = 0;
};

// The module's file and its one function, which makes the services; the caller owns them and
// keeps the module loaded while they and what they made live.
inline constexpr const char* InternetModuleFile = "zoruka_internet.so";
using CreateInternetServices = InternetServices* (*)();
inline constexpr const char* CreateInternetServicesSymbol = "zoruka_create_internet_services";

}  // namespace zoruka
