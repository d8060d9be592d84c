#pragma once
// A port opened for a hosted match on the host's own router, so that a guest on the internet
// can reach it, as the program sees it: the mapper itself lives in the internet module
// (net/internet_services.h), and its results arrive as signals on the thread that made it.
// The router's answer is checked: an outside address that is not public (the router sits behind
// the provider's carrier-grade NAT) opens nothing anyone outside can reach, and is given up at
// once. The mapping is leased, so that the router drops it by itself should this program die; it
// is renewed at half its lease while hosting, and removed on Remove and when the mapper is
// destroyed.

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <cstdint>

namespace zoruka {

enum class MappingMethod { Upnp, NatPmp };

enum class MappingFailure {
    NoRouter,   // no router answered either way
    Refused,    // a router answered and would not open the port
    NotPublic,  // the router opened it, but its own outside address is not public
};

struct PortMapping {
    QHostAddress External;
    std::uint16_t Port = 0;
    MappingMethod Method = MappingMethod::Upnp;
};

// What the router is asked to pass on: the match's TCP port, or the UDP port of its ICE agent.
enum class MappedProtocol { Tcp, Udp };

struct PortMapperOptions {
    // How long UPnP discovery waits for routers to answer.
    int DiscoveryMs = 2000;
    // How long NAT-PMP waits for its router's answer.
    int NatPmpMs = 2000;
    // The lease asked for; the mapping is renewed at half of it.
    int LeaseSeconds = 3600;
    MappedProtocol Protocol = MappedProtocol::Tcp;
};

class PortMapper : public QObject {
    Q_OBJECT

  public:
    explicit PortMapper(QObject* parent = nullptr) : QObject(parent) {}
    // Removes the mapping it holds, waiting for the router's answer.
    ~PortMapper() override = default;
    PortMapper(const PortMapper&) = delete;
    PortMapper& operator=(const PortMapper&) = delete;

    // Asks for the local port (of the options' protocol) to be reachable from outside; one
    // mapping at a time, a mapping held before is removed first.
    virtual void Map(std::uint16_t localPort) = 0;
    // Removes the mapping, if there is one; Removed follows.
    virtual void Remove() = 0;

  signals:
    void Asking(zoruka::MappingMethod method);
    void Mapped(const zoruka::PortMapping& mapping);
    void Failed(zoruka::MappingFailure why, const QString& detail);
    // A renewal was refused: the port is no longer open.
    void Lost(const QString& detail);
    void Removed();
};

// Whether an address can be reached from the whole internet: not private, shared (carrier-
// grade NAT), loopback, link-local, multicast or reserved. The program's own: the internet
// module's mapper checks the router's answer with it too.
bool IsPublicAddress(const QHostAddress& address);

}  // namespace zoruka
