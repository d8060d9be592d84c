/*
 * Takes a hosting from an open port to a finished invitation. Start listens, then either waits for
 * the port mapper, whose answer arrives in RouterAnswered, or goes straight to CheckOwnAddresses;
 * both paths gather public endpoints and meet in Invite, which draws the secret, seals the sockets
 * with it and encodes the text. Fail and Stop both set over_, after which a late router answer or
 * a second failure is dropped. Two helpers convert between Qt addresses and the invitation's
 * endpoints.
 */
#include "net/internet_hosting.h"

#include <QHostAddress>
#include <algorithm>
#include <utility>

namespace zoruka {

std::optional<InvitationEndpoint> EndpointOf(const QHostAddress& address, std::uint16_t port) {
    InvitationEndpoint endpoint;
    endpoint.Port = port;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 bits = address.toIPv4Address();
        // Highest byte first: 0x01020304 is stored as 1, 2, 3, 4, the order AddressOf reads back.
        for (std::size_t i = 0; i < 4; ++i) {
            endpoint.Address[i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
        }
        endpoint.Family = 4;
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::copy(std::begin(bytes.c), std::end(bytes.c), endpoint.Address.begin());
        endpoint.Family = 6;
    } else {
        return std::nullopt;
    }
    // An invitation names no unspecified address and no port 0.
    if (port == 0 || address == QHostAddress(QHostAddress::AnyIPv4) ||
        address == QHostAddress(QHostAddress::AnyIPv6)) {
        return std::nullopt;
    }
    return endpoint;
}

// Any family other than 4 is read as IPv6, which takes 16 bytes from the array, so the caller must
// pass an endpoint whose family is set.
QHostAddress AddressOf(const InvitationEndpoint& endpoint) {
    if (endpoint.Family == 4) {
        quint32 bits = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            bits = (bits << 8) | endpoint.Address[i];
        }
        return QHostAddress(bits);
    }
    return QHostAddress(endpoint.Address.data());
}

InternetHosting::InternetHosting(HostSockets& sockets, std::uint32_t joinCode,
                                 const InternetServices& internet, HostingOptions options,
                                 QObject* parent)
    : QObject(parent),
      sockets_(sockets),
      joinCode_(joinCode),
      internet_(internet),
      options_(std::move(options)) {
    // The list is fixed here so that it can be shown before Start runs. It must match the path
    // Start takes: without the router, AskingRouter is neither listed nor begun.
    steps_.push_back(HostingStep::Listening);
    if (options_.UseRouter) {
        steps_.push_back(HostingStep::AskingRouter);
    }
    steps_.push_back(HostingStep::CheckingAddress);
    steps_.push_back(HostingStep::WritingInvitation);
    steps_.push_back(HostingStep::Waiting);
}

// The mapper's own destructor removes its mapping.
InternetHosting::~InternetHosting() = default;

void InternetHosting::Begin(HostingStep step) {
    emit StepStarted(step);
}

// Only the first failure is told. The mapper is asked to remove its mapping but is not destroyed,
// because this can run inside one of its own signals. Failed comes last, when the port is already
// closed.
void InternetHosting::Fail(HostingFailure why, const QString& detail) {
    if (over_) {
        return;
    }
    over_ = true;
    sockets_.StopListening();
    if (router_) {
        router_->Remove();
    }
    emit Failed(why, detail);
}

void InternetHosting::Start() {
    Begin(HostingStep::Listening);
    if (!sockets_.Listen(options_.Port)) {
        Fail(HostingFailure::PortUnusable, sockets_.ErrorText());
        return;
    }
    // The port really opened, which differs from options_.Port when that is 0.
    emit StepDone(HostingStep::Listening, QString::number(sockets_.Port()));
    if (!options_.UseRouter) {
        CheckOwnAddresses();
        return;
    }
    router_ = internet_.MakePortMapper(PortMapperOptions{});
    // The signals are connected before Map is called, so that no answer can be missed, however
    // soon it comes.
    connect(router_.get(), &PortMapper::Mapped, this, &InternetHosting::RouterAnswered);
    connect(router_.get(), &PortMapper::Failed, this,
            [this](MappingFailure why, const QString& detail) {
                if (why == MappingFailure::NotPublic) {
                    // The router answered: what it found is the address, and that is not public.
                    emit StepDone(HostingStep::AskingRouter, QString());
                    // The failure belongs to the address check, so that step is begun first and
                    // the router's step is shown as done.
                    Begin(HostingStep::CheckingAddress);
                    Fail(HostingFailure::NotPublic, detail);
                    return;
                }
                Fail(why == MappingFailure::NoRouter ? HostingFailure::NoRouter
                                                     : HostingFailure::Refused,
                     detail);
            });
    // This can also come after the invitation is out: the endpoint in it depends on the mapping,
    // so losing that ends the hosting even while it waits.
    connect(router_.get(), &PortMapper::Lost, this,
            [this](const QString& detail) { Fail(HostingFailure::PortLost, detail); });
    Begin(HostingStep::AskingRouter);
    router_->Map(sockets_.Port());
}

void InternetHosting::RouterAnswered(const PortMapping& mapping) {
    if (over_) {
        return;
    }
    emit StepDone(HostingStep::AskingRouter, mapping.Method == MappingMethod::Upnp
                                                 ? QStringLiteral("UPnP")
                                                 : QStringLiteral("NAT-PMP"));
    Begin(HostingStep::CheckingAddress);
    // The mapping's own port goes with the outside address; it need not equal the local port the
    // sockets listen on.
    const std::optional<InvitationEndpoint> outside = EndpointOf(mapping.External, mapping.Port);
    if (!outside) {
        Fail(HostingFailure::NotPublic, mapping.External.toString());
        return;
    }
    std::vector<InvitationEndpoint> endpoints{*outside};
    // A public address of this machine of the other family reaches it too, on the local port.
    for (const QHostAddress& own : options_.OwnAddresses) {
        // Only the other family adds a way in: with an IPv4 mapping, the first public IPv6 address
        // of this machine is appended and the search ends, so the invitation holds two endpoints
        // at most on this path.
        if (own.protocol() != mapping.External.protocol() && IsPublicAddress(own)) {
            if (const auto endpoint = EndpointOf(own, sockets_.Port())) {
                endpoints.push_back(*endpoint);
                break;
            }
        }
    }
    emit StepDone(HostingStep::CheckingAddress,
                  QStringLiteral("%1:%2").arg(mapping.External.toString()).arg(mapping.Port));
    Invite(std::move(endpoints));
}

// Used when the router is not asked: with no mapping, the guest must reach this machine directly,
// so only its public addresses count. They are taken in the order given, up to
// MostInvitationEndpoints, each with the listening port.
void InternetHosting::CheckOwnAddresses() {
    Begin(HostingStep::CheckingAddress);
    std::vector<InvitationEndpoint> endpoints;
    QStringList shown;
    for (const QHostAddress& own : options_.OwnAddresses) {
        if (endpoints.size() == MostInvitationEndpoints) {
            break;
        }
        if (!IsPublicAddress(own)) {
            continue;
        }
        if (const auto endpoint = EndpointOf(own, sockets_.Port())) {
            endpoints.push_back(*endpoint);
            shown << own.toString();
        }
    }
    if (endpoints.empty()) {
        Fail(HostingFailure::NoPublicAddress, QString());
        return;
    }
    emit StepDone(HostingStep::CheckingAddress, shown.join(QStringLiteral(", ")));
    Invite(std::move(endpoints));
}

void InternetHosting::Invite(std::vector<InvitationEndpoint> endpoints) {
    Begin(HostingStep::WritingInvitation);
    const std::optional<MatchSecret> secret = internet_.DrawSecret();
    if (!secret) {
        Fail(HostingFailure::NoSecret, QString());
        return;
    }
    Invitation invitation;
    invitation.Secret = *secret;
    invitation.JoinCode = joinCode_;
    invitation.Endpoints = std::move(endpoints);
    // The sockets get the same secret the invitation carries, and get it before InvitationReady,
    // so that a guest who holds the text finds them already sealed with it.
    sockets_.SealWith(internet_, *secret);
    invitation_ = QString::fromStdString(internet_.EncodeInvitation(invitation));
    emit StepDone(HostingStep::WritingInvitation, QString());
    emit InvitationReady(invitation_);
    // The last step is begun but not ended here; a hosting that reaches it stays there until Stop
    // or a failure.
    Begin(HostingStep::Waiting);
}

// Closes down as Fail does but emits nothing, since the caller asked for it. over_ is set first,
// so that whatever the sockets or the mapper report meanwhile cannot become a failure.
void InternetHosting::Stop() {
    over_ = true;
    sockets_.StopListening();
    if (router_) {
        router_->Remove();
    }
}

}  // namespace zoruka
