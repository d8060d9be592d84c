#pragma once
// The one place where internet play makes what needs the libraries of the router protocols
// (miniupnpc, libnatpmp) and of the seal (OpenSSL): the router's port, the match's secret and
// the invitation's spelling. The hosting and the joining (net/internet_hosting.h,
// net/internet_joining.h) reach those libraries through these parts alone, so that the game
// can keep them out of its start-up and so that tests can stand in for a router.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

#include "net/router_port.h"
#include "seal/invitation.h"

namespace zoruka {

class InternetParts {
  public:
    virtual ~InternetParts() = default;

    // A router port for one hosting; destroying it removes the mapping it holds.
    virtual std::unique_ptr<RouterPort> MakeRouterPort() = 0;
    // Nothing when the system's generator cannot give its bytes.
    virtual std::optional<MatchSecret> DrawSecret() = 0;
    virtual std::string WriteInvitation(const Invitation& invitation) = 0;
    virtual DecodedInvitation ReadInvitation(std::string_view text) = 0;
};

// The parts this program is built with: the real router protocols and the real seal.
InternetParts& GameInternetParts();

}  // namespace zoruka
