/*
 * Hands out the parts of internet play through one shared object, which forwards to the port
 * mapper, the drawing of the secret and the invitation's encoding.
 */
#include "net/internet_parts.h"

#include "net/port_mapper.h"

namespace zoruka {
namespace {

class BuiltInParts final : public InternetParts {
  public:
    std::unique_ptr<RouterPort> MakeRouterPort() override { return std::make_unique<PortMapper>(); }
    std::optional<MatchSecret> DrawSecret() override { return DrawMatchSecret(); }
    std::string WriteInvitation(const Invitation& invitation) override {
        return EncodeInvitation(invitation);
    }
    DecodedInvitation ReadInvitation(std::string_view text) override {
        return DecodeInvitation(text);
    }
};

}  // namespace

InternetParts& GameInternetParts() {
    // Built on the first call; it has no fields of its own.
    static BuiltInParts parts;
    return parts;
}

}  // namespace zoruka
