#pragma once
// Opens a port for a hosted match on the host's own router, so that a guest on the internet
// can reach it: UPnP IGD first, then NAT-PMP. The router's answer is checked: an outside
// address that is not public (the router sits behind the provider's carrier-grade NAT) opens
// nothing anyone outside can reach, and is given up at once. The mapping is leased, so that the
// router drops it by itself should this program die; it is renewed at half its lease while
// hosting, and removed on Remove and when the mapper is destroyed.
//
// Discovery waits for the routers' answers for seconds, so the work runs on a thread of its own;
// its results arrive as signals on the thread that made the mapper.

#include <QHostAddress>
#include <QString>
#include <QThread>
#include <cstdint>

#include "net/router_port.h"

namespace zoruka {

struct PortMapperOptions {
    // How long UPnP discovery waits for routers to answer.
    int DiscoveryMs = 2000;
    // How long NAT-PMP waits for its router's answer.
    int NatPmpMs = 2000;
    // The lease asked for; the mapping is renewed at half of it.
    int LeaseSeconds = 3600;
};

class PortMapperWork;

class PortMapper final : public RouterPort {
    Q_OBJECT

  public:
    explicit PortMapper(const PortMapperOptions& options = {}, QObject* parent = nullptr);
    // Removes the mapping it holds, waiting for the router's answer.
    ~PortMapper() override;
    PortMapper(const PortMapper&) = delete;
    PortMapper& operator=(const PortMapper&) = delete;

    // Asks for the local TCP port to be reachable from outside; one mapping at a time, a
    // mapping held before is removed first.
    void Map(std::uint16_t localPort) override;
    // Removes the mapping, if there is one; Removed follows.
    void Remove() override;

  signals:
    // Map and Remove, handed to the work on its thread.
    void MapWanted(std::uint16_t localPort);
    void RemoveWanted();

  private:
    QThread thread_;
    PortMapperWork* work_;
};

}  // namespace zoruka
