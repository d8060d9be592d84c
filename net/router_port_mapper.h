#pragma once
// The port mapper of the internet module: UPnP IGD first, then NAT-PMP (net/port_mapper.h says
// what a mapper does). Discovery waits for the routers' answers for seconds, so the work runs on
// a thread of its own.

#include <QHostAddress>
#include <QThread>
#include <cstdint>

#include "net/port_mapper.h"

namespace zoruka {

class PortMapperWork;

class RouterPortMapper final : public PortMapper {
    Q_OBJECT

  public:
    explicit RouterPortMapper(const PortMapperOptions& options = {}, QObject* parent = nullptr);
    ~RouterPortMapper() override;
    RouterPortMapper(const RouterPortMapper&) = delete;
    RouterPortMapper& operator=(const RouterPortMapper&) = delete;

    void Map(std::uint16_t localPort) override;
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
