#pragma once
// What a host over the internet asks of its router: a port of this machine opened to the whole
// internet, kept open while hosting and closed again. PortMapper (net/port_mapper.h) asks a
// real router; the tests stand in for one.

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

class RouterPort : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // Asks for the local TCP port to be reachable from outside; one mapping at a time.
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
// grade NAT), loopback, link-local, multicast or reserved.
bool IsPublicAddress(const QHostAddress& address);

}  // namespace zoruka
