#pragma once
// The port mapper's work on its thread, apart from the mapper itself: net/router_port_mapper.h.

#include <miniupnpc/miniupnpc.h>

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>

#include "net/router_port_mapper.h"

namespace zoruka {

// The mapper's work, on its own thread: every call into the routers blocks.
class PortMapperWork : public QObject {
    Q_OBJECT

  public:
    explicit PortMapperWork(const PortMapperOptions& options) : options_(options) {}
    ~PortMapperWork() override { Forget(); }

    Q_INVOKABLE void Start() {
        renew_ = new QTimer(this);
        renew_->setSingleShot(true);
        connect(renew_, &QTimer::timeout, this, &PortMapperWork::Renew);
    }
    void Map(std::uint16_t localPort);
    Q_INVOKABLE void Remove();

  signals:
    // As the mapper's own signals, which relay them.
    void Asking(zoruka::MappingMethod method);
    void Mapped(const zoruka::PortMapping& mapping);
    void Failed(zoruka::MappingFailure why, const QString& detail);
    void Lost(const QString& detail);
    void Removed();

  private:
    struct Answer {
        std::optional<PortMapping> Mapping;
        bool RouterAnswered = false;
        // The router has no public address of its own to open a port on.
        bool NoPublicAddress = false;
        QString Detail;
    };
    Answer MapByUpnp(std::uint16_t localPort);
    Answer MapByNatPmp(std::uint16_t localPort, std::uint16_t externalPort, int lease) const;
    void Renew();
    void Forget();
    // The options' protocol as UPnP names it.
    const char* UpnpProtocol() const;

    PortMapperOptions options_;
    QTimer* renew_ = nullptr;
    std::optional<PortMapping> held_;
    std::uint16_t localPort_ = 0;
    // What UPnP found, kept for renewing and removing.
    UPNPUrls urls_{};
    IGDdatas igd_{};
    bool haveIgd_ = false;
    std::array<char, 64> lanAddress_{};
};

}  // namespace zoruka
