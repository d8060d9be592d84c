#pragma once
// Internet services with a router a test scripts: it maps whatever it is asked to at the
// outside address it is given (loopback, so that a guest can really call it), or answers as a
// router that is missing, refuses or sits behind carrier-grade NAT; it counts what it was asked.
// The secret may be withheld; everything else (the invitation, the seal, ICE) is the real
// services', linked in (a test that includes this links zoruka_net_internet).

#include <QTimer>
#include <memory>
#include <optional>

#include "net/linked_internet_services.h"

namespace zoruka::testing {

enum class RouterAnswer { Maps, NoRouter, Refused, NotPublic };

// What the routers a part made were asked, kept past their lives.
struct RouterLog {
    int Maps = 0;
    int Removes = 0;
    int Alive = 0;
    // Mapped and not yet removed.
    bool Open = false;
};

class StandInRouter final : public PortMapper {
  public:
    StandInRouter(RouterAnswer answer, QHostAddress outside, std::shared_ptr<RouterLog> log)
        : answer_(answer), outside_(std::move(outside)), log_(std::move(log)) {
        ++log_->Alive;
    }
    ~StandInRouter() override {
        log_->Open = false;
        --log_->Alive;
    }
    StandInRouter(const StandInRouter&) = delete;
    StandInRouter& operator=(const StandInRouter&) = delete;

    void Map(std::uint16_t localPort) override {
        ++log_->Maps;
        // A router answers later, never inside the call.
        QTimer::singleShot(0, this, [this, localPort] {
            emit Asking(MappingMethod::Upnp);
            switch (answer_) {
                case RouterAnswer::Maps:
                    log_->Open = true;
                    emit Mapped({outside_, localPort, MappingMethod::Upnp});
                    break;
                case RouterAnswer::NoRouter:
                    emit Failed(MappingFailure::NoRouter, QStringLiteral("no IGD found"));
                    break;
                case RouterAnswer::Refused:
                    emit Failed(MappingFailure::Refused, QStringLiteral("501 Action Failed"));
                    break;
                case RouterAnswer::NotPublic:
                    emit Failed(MappingFailure::NotPublic, QStringLiteral("100.64.0.2"));
                    break;
            }
        });
    }
    void Remove() override {
        ++log_->Removes;
        log_->Open = false;
        QTimer::singleShot(0, this, [this] { emit Removed(); });
    }
    // The router stops renewing the port.
    void Lose() {
        log_->Open = false;
        emit Lost(QStringLiteral("the router did not renew the port"));
    }

  private:
    RouterAnswer answer_;
    QHostAddress outside_;
    std::shared_ptr<RouterLog> log_;
};

class StandInServices final : public InternetServices {
  public:
    RouterAnswer Answer = RouterAnswer::Maps;
    QHostAddress Outside{QHostAddress::LocalHost};
    bool GivesSecret = true;
    std::shared_ptr<RouterLog> Log = std::make_shared<RouterLog>();
    // The last router made; it lives as long as the hosting that asked for it.
    mutable StandInRouter* Last = nullptr;

    std::unique_ptr<PortMapper> MakePortMapper(
        const PortMapperOptions& /*options*/) const override {
        auto router = std::make_unique<StandInRouter>(Answer, Outside, Log);
        Last = router.get();
        return router;
    }
    std::optional<MatchSecret> DrawSecret() const override {
        return GivesSecret ? real_->DrawSecret() : std::nullopt;
    }
    std::string EncodeInvitation(const Invitation& invitation) const override {
        return real_->EncodeInvitation(invitation);
    }
    DecodedInvitation DecodeInvitation(std::string_view text) const override {
        return real_->DecodeInvitation(text);
    }
    std::string EncodeReply(const InvitationReply& reply) const override {
        return real_->EncodeReply(reply);
    }
    DecodedReply DecodeReply(std::string_view text) const override {
        return real_->DecodeReply(text);
    }
    ByteTransport* SealOver(ByteTransport* inner, ChannelRole role, const MatchSecret& secret,
                            QObject* parent) const override {
        return real_->SealOver(inner, role, secret, parent);
    }
    IceTransport* MakeIceTransport(ChannelRole role, const IceOptions& options,
                                   QObject* parent) const override {
        return real_->MakeIceTransport(role, options, parent);
    }
    bool LoopRunsGlib() const override { return real_->LoopRunsGlib(); }

  private:
    std::unique_ptr<InternetServices> real_ = MakeLinkedInternetServices();
};

}  // namespace zoruka::testing
