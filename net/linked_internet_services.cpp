/*
 * Implements InternetServices by forwarding to the invitation codec, SealedTransport,
 * RouterPortMapper and NiceIceTransport. The class adds no fields, so the state lives in the
 * objects it makes, and callers reach it through the interface pointer that the factory returns.
 */
#include "net/linked_internet_services.h"

#include "net/nice_ice_transport.h"
#include "net/router_port_mapper.h"
#include "net/sealed_transport.h"

namespace zoruka {
namespace {

class LinkedInternetServices final : public InternetServices {
  public:
    std::optional<MatchSecret> DrawSecret() const override { return DrawMatchSecret(); }

    std::string EncodeInvitation(const Invitation& invitation) const override {
        // The zoruka:: qualifier is needed: an unqualified call would find this member first and
        // recurse without end.
        return zoruka::EncodeInvitation(invitation);
    }
    DecodedInvitation DecodeInvitation(std::string_view text) const override {
        return zoruka::DecodeInvitation(text);
    }
    std::string EncodeReply(const InvitationReply& reply) const override {
        return zoruka::EncodeReply(reply);
    }
    DecodedReply DecodeReply(std::string_view text) const override {
        return zoruka::DecodeReply(text);
    }

    ByteTransport* SealOver(ByteTransport* inner, ChannelRole role, const MatchSecret& secret,
                            QObject* parent) const override {
        return new SealedTransport(inner, role, secret, parent);
    }

    std::unique_ptr<PortMapper> MakePortMapper(const PortMapperOptions& options) const override {
        return std::make_unique<RouterPortMapper>(options);
    }

    IceTransport* MakeIceTransport(ChannelRole role, const IceOptions& options,
                                   QObject* parent) const override {
        // The constructor starts gathering at once, but Gathered and Ended wait for the event
        // loop, so the caller can connect to them after this returns.
        return new NiceIceTransport(role, options, parent);
    }
    // Where this is false, a transport made anyway soon ends with LoopWithoutGlib.
    bool LoopRunsGlib() const override { return NiceIceTransport::LoopRunsGlib(); }
};

}  // namespace

std::unique_ptr<InternetServices> MakeLinkedInternetServices() {
    return std::make_unique<LinkedInternetServices>();
}

}  // namespace zoruka
