#pragma once
// Hosting a match over the internet, step by step: the match's port is opened on this machine,
// the router is asked to open it to the internet (UPnP IGD, then NAT-PMP) unless the player
// said not to, the outside address is checked to be public, a fresh secret is drawn and the
// invitation written; then the host waits for the guest who holds it. Each step is told as it
// starts and ends, and the first that fails ends the hosting with its reason, so that the
// dialog can show where it stands. The mapping is removed on Stop and when the hosting ends.
// Whatever needs the internet's libraries is made by the internet services.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "net/internet_services.h"
#include "net/internet_steps.h"
#include "net/link_sockets.h"

namespace zoruka {

struct HostingOptions {
    std::uint16_t Port = 0;  // 0: any free port
    bool UseRouter = true;
    // This machine's own addresses: without the router, those the internet reaches go into the
    // invitation; with it, one of them may follow the router's.
    QList<QHostAddress> OwnAddresses;
};

class InternetHosting : public QObject {
    Q_OBJECT

  public:
    // The sockets and their link's join code belong to the caller and outlive the hosting, as
    // the internet services (the router's port, the secret, the invitation) do.
    InternetHosting(HostSockets& sockets, std::uint32_t joinCode, const InternetServices& internet,
                    HostingOptions options, QObject* parent = nullptr);
    ~InternetHosting() override;
    InternetHosting(const InternetHosting&) = delete;
    InternetHosting& operator=(const InternetHosting&) = delete;

    // The steps of this hosting, in the order they run.
    const std::vector<HostingStep>& Steps() const { return steps_; }
    void Start();
    // Removes the router's mapping; the sockets stop listening.
    void Stop();
    // Once written, the invitation's text; empty before.
    const QString& InvitationText() const { return invitation_; }

  signals:
    void StepStarted(zoruka::HostingStep step);
    // detail: what the step found (the outside address, the port), for the dialog to show.
    void StepDone(zoruka::HostingStep step, const QString& detail);
    // The hosting is over; detail is the system's or the router's own words, maybe empty.
    void Failed(zoruka::HostingFailure why, const QString& detail);
    void InvitationReady(const QString& text);

  private:
    void Begin(HostingStep step);
    void Fail(HostingFailure why, const QString& detail);
    void RouterAnswered(const PortMapping& mapping);
    void CheckOwnAddresses();
    void Invite(std::vector<InvitationEndpoint> endpoints);

    HostSockets& sockets_;
    std::uint32_t joinCode_;
    const InternetServices& internet_;
    HostingOptions options_;
    std::vector<HostingStep> steps_;
    std::unique_ptr<PortMapper> router_;
    QString invitation_;
    bool over_ = false;
};

// An address and port as an invitation carries them; nothing for an address of neither family.
std::optional<InvitationEndpoint> EndpointOf(const QHostAddress& address, std::uint16_t port);
// The address and port an invitation's endpoint names.
QHostAddress AddressOf(const InvitationEndpoint& endpoint);

}  // namespace zoruka
