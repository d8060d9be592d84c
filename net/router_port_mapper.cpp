/*
 * Opens a port on the local router, first over UPnP and, if that yields no mapping, over NAT-PMP,
 * then renews it until it is removed or lost. RouterPortMapper passes requests on as signals,
 * PortMapperWork makes the blocking calls on thread_, and its own signals are relayed back. A
 * granted mapping sits in held_, which decides what renewing and removing ask of the router. Start
 * has to run before Map, because Map starts the renewal timer that Start creates; the constructor
 * queues it for that reason.
 */
#include "net/router_port_mapper.h"

#include "net/router_port_mapper_work.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>
#include <sys/select.h>

#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace zoruka {

namespace {

// The description sent to the router with a UPnP mapping, the same when opening and when renewing.
constexpr const char* MappingName = "zoruka match";
// External ports tried when the router holds the one asked for for another machine.
constexpr int PortTries = 4;
// UPnP's error for a port another mapping holds.
constexpr int ConflictInMappingEntry = 718;

// What readnatpmpresponseorretry said at last: 0 for an answer, NATPMP_TRYAGAIN when none came
// in time.
int NatPmpAnswer(natpmp_t& natpmp, natpmpresp_t& response, int waitMs) {
    // One deadline covers the library's resends too, so a silent router costs about waitMs in all,
    // however many tries fit into it.
    const QDeadlineTimer deadline(waitMs);
    int result = NATPMP_TRYAGAIN;
    while (result == NATPMP_TRYAGAIN && !deadline.hasExpired()) {
        timeval wait{};
        if (getnatpmprequesttimeout(&natpmp, &wait) != 0) {
            return NATPMP_ERR_NOPENDINGREQ;
        }
        const qint64 left = deadline.remainingTime();
        // The next resend may lie beyond the deadline, so the wait is cut to what is left: 1500 ms
        // becomes 1 s and 500000 microseconds.
        if (wait.tv_sec * 1000 + wait.tv_usec / 1000 > left) {
            wait.tv_sec = static_cast<time_t>(left / 1000);
            wait.tv_usec = static_cast<suseconds_t>((left % 1000) * 1000);
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(natpmp.s, &readable);
        // Data or timeout makes no difference here: the next call reads a reply or, when a resend
        // is due, sends the request again and asks for another round.
        select(natpmp.s + 1, &readable, nullptr, nullptr, &wait);
        result = readnatpmpresponseorretry(&natpmp, &response);
    }
    return result;
}

}  // namespace

const char* PortMapperWork::UpnpProtocol() const {
    return options_.Protocol == MappedProtocol::Udp ? "UDP" : "TCP";
}

void PortMapperWork::Map(std::uint16_t localPort) {
    // The old mapping goes first, so its Removed comes before the Asking of the new request.
    if (held_) {
        Remove();
    }
    localPort_ = localPort;
    emit Asking(MappingMethod::Upnp);
    Answer answer = MapByUpnp(localPort);
    if (!answer.Mapping) {
        emit Asking(MappingMethod::NatPmp);
        Answer natpmp = MapByNatPmp(localPort, localPort, options_.LeaseSeconds);
        // The answer that says most about why nothing opened is the one the player hears.
        if (natpmp.Mapping || natpmp.NoPublicAddress ||
            (natpmp.RouterAnswered && !answer.NoPublicAddress) || !answer.RouterAnswered) {
            // If UPnP found a router without a public address and NAT-PMP was merely refused, the
            // UPnP answer stays and the failure is NotPublic.
            answer = std::move(natpmp);
        }
    }
    if (!answer.Mapping) {
        // MapByUpnp sets both flags for a router without a public address, so NoPublicAddress has
        // to be tested first; the other order would report Refused.
        const MappingFailure why = answer.NoPublicAddress  ? MappingFailure::NotPublic
                                   : answer.RouterAnswered ? MappingFailure::Refused
                                                           : MappingFailure::NoRouter;
        emit Failed(why, answer.Detail);
        return;
    }
    held_ = answer.Mapping;
    // Renewal falls due halfway through the lease: 3600 s gives 1,800,000 ms. The timer is
    // single-shot, so each successful renewal starts it again.
    renew_->start(options_.LeaseSeconds * 1000 / 2);
    emit Mapped(*held_);
}

PortMapperWork::Answer PortMapperWork::MapByUpnp(std::uint16_t localPort) {
    Answer answer;
    // The lookup below fills urls_ with newly allocated strings, so those of an earlier discovery
    // are freed first or they would leak.
    Forget();
    int error = 0;
    UPNPDev* devices = upnpDiscover(options_.DiscoveryMs, nullptr, nullptr, 0, 0, 2, &error);
    if (devices == nullptr) {
        answer.Detail = QStringLiteral("UPnP: no router answered");
        return answer;
    }
    // Besides the URLs, this yields the machine's own LAN address, which the mapping requests
    // below name as the port's target. Both outlive the device list, which can be freed at once.
    const int found = UPNP_GetValidIGD(devices, &urls_, &igd_, lanAddress_.data(),
                                       static_cast<int>(lanAddress_.size()));
    freeUPNPDevlist(devices);
    if (found == 0) {
        answer.Detail = QStringLiteral("UPnP: no gateway among the devices that answered");
        return answer;
    }
    // From here urls_ owns memory that Forget must free, so the flag is set before the early
    // return below.
    haveIgd_ = true;
    answer.RouterAnswered = true;
    // A router behind the provider's own NAT has no public address to give, and a port it
    // opened could not be reached from outside: nothing is asked of it then.
    std::array<char, 64> external{};
    const bool gaveAddress = UPNP_GetExternalIPAddress(urls_.controlURL, igd_.first.servicetype,
                                                       external.data()) == UPNPCOMMAND_SUCCESS &&
                             external[0] != '\0';
    const QHostAddress outside(QString::fromLatin1(external.data()));
    if (!gaveAddress || !IsPublicAddress(outside)) {
        answer.NoPublicAddress = true;
        answer.Detail =
            gaveAddress
                ? QStringLiteral("UPnP: the router's outside address is %1").arg(outside.toString())
                : QStringLiteral("UPnP: the router has no outside address");
        return answer;
    }
    const QByteArray inPort = QByteArray::number(localPort);
    const QByteArray lease = QByteArray::number(options_.LeaseSeconds);
    // The outside port moves while the inside one stays: for local port 5000 the router is asked
    // for 5000, 5001, 5002 and 5003 in turn. The mapping carries the port that was granted, which
    // may differ from the local one.
    for (int i = 0; i < PortTries; ++i) {
        const auto outPort = static_cast<std::uint16_t>(localPort + i);
        const QByteArray outText = QByteArray::number(outPort);
        const int result = UPNP_AddPortMapping(
            urls_.controlURL, igd_.first.servicetype, outText.constData(), inPort.constData(),
            lanAddress_.data(), MappingName, UpnpProtocol(), nullptr, lease.constData());
        if (result == UPNPCOMMAND_SUCCESS) {
            answer.Mapping = PortMapping{outside, outPort, MappingMethod::Upnp};
            return answer;
        }
        answer.Detail = QStringLiteral("UPnP %1: %2").arg(result).arg(strupnperror(result));
        // Another port helps only against a conflict; after any other error the loop ends with
        // that error in Detail.
        if (result != ConflictInMappingEntry) {
            break;
        }
    }
    return answer;
}

// Serves opening, renewing and removing alike, and changes no member: the caller decides what to
// keep. A lease of 0 asks for removal and returns no Mapping even when the router agrees.
PortMapperWork::Answer PortMapperWork::MapByNatPmp(std::uint16_t localPort,
                                                   std::uint16_t externalPort, int lease) const {
    Answer answer;
    natpmp_t natpmp{};
    if (initnatpmp(&natpmp, 0, 0) != 0) {
        answer.Detail = QStringLiteral("NAT-PMP: no gateway");
        return answer;
    }
    natpmpresp_t response{};
    int result = sendpublicaddressrequest(&natpmp) < 0
                     ? NATPMP_ERR_SENDERR
                     : NatPmpAnswer(natpmp, response, options_.NatPmpMs);
    // Any answer but silence or a failure to send came from the router.
    answer.RouterAnswered = result == 0 || result == NATPMP_ERR_UNSUPPORTEDVERSION ||
                            result == NATPMP_ERR_UNSUPPORTEDOPCODE ||
                            result <= NATPMP_ERR_UNDEFINEDERROR;
    const QHostAddress outside(ntohl(response.pnu.publicaddress.addr.s_addr));
    if (result == NATPMP_ERR_NETWORKFAILURE || (result == 0 && !IsPublicAddress(outside))) {
        // The router's own way out has no public address (RFC 6886: "network failure").
        answer.NoPublicAddress = true;
        answer.Detail = result == 0 ? QStringLiteral("NAT-PMP: the router's outside address is %1")
                                          .arg(outside.toString())
                                    : QStringLiteral("NAT-PMP: the router has no outside address");
    } else if (result == 0) {
        const bool udp = options_.Protocol == MappedProtocol::Udp;
        result = sendnewportmappingrequest(&natpmp, udp ? NATPMP_PROTOCOL_UDP : NATPMP_PROTOCOL_TCP,
                                           localPort, externalPort,
                                           static_cast<std::uint32_t>(lease)) < 0
                     ? NATPMP_ERR_SENDERR
                     : NatPmpAnswer(natpmp, response, options_.NatPmpMs);
        const int mapped = udp ? NATPMP_RESPTYPE_UDPPORTMAPPING : NATPMP_RESPTYPE_TCPPORTMAPPING;
        // The type check keeps a reply to something else from passing as the mapping. The router
        // may grant another outside port than the one requested, so the port is read from the
        // reply.
        if (result == 0 && response.type == mapped && lease > 0) {
            answer.Mapping = PortMapping{outside, response.pnu.newportmapping.mappedpublicport,
                                         MappingMethod::NatPmp};
        } else if (lease > 0) {
            answer.Detail =
                QStringLiteral("NAT-PMP: the router would not open the port (%1)").arg(result);
        }
    } else {
        answer.Detail = answer.RouterAnswered
                            ? QStringLiteral("NAT-PMP: the router refused (%1)").arg(result)
                            : QStringLiteral("NAT-PMP: no router answered");
    }
    closenatpmp(&natpmp);
    return answer;
}

// Runs when the timer set at half the lease fires. It repeats the request for the same pair of
// ports, and the protocol that opened the port also renews it.
void PortMapperWork::Renew() {
    if (!held_) {
        return;
    }
    bool renewed = false;
    if (held_->Method == MappingMethod::Upnp && haveIgd_) {
        const QByteArray outText = QByteArray::number(held_->Port);
        const QByteArray inPort = QByteArray::number(localPort_);
        const QByteArray lease = QByteArray::number(options_.LeaseSeconds);
        renewed =
            UPNP_AddPortMapping(urls_.controlURL, igd_.first.servicetype, outText.constData(),
                                inPort.constData(), lanAddress_.data(), MappingName, UpnpProtocol(),
                                nullptr, lease.constData()) == UPNPCOMMAND_SUCCESS;
    } else if (held_->Method == MappingMethod::NatPmp) {
        const Answer answer = MapByNatPmp(localPort_, held_->Port, options_.LeaseSeconds);
        // Another port is as bad as a refusal, since Mapped announced the old one: with 5001 held,
        // a reply granting 5002 ends in Lost.
        renewed = answer.Mapping && answer.Mapping->Port == held_->Port;
    }
    if (!renewed) {
        // Cleared before Lost goes out, so a later Remove asks nothing of the router. The timer
        // stays stopped until the next successful Map.
        held_.reset();
        emit Lost(QStringLiteral("the router did not renew the port"));
        return;
    }
    renew_->start(options_.LeaseSeconds * 1000 / 2);
}

// Removed is emitted even if nothing was held, so a caller waiting for it is not left hanging. The
// timer pointer is null until Start has run.
void PortMapperWork::Remove() {
    if (renew_ != nullptr) {
        renew_->stop();
    }
    if (held_) {
        if (held_->Method == MappingMethod::Upnp && haveIgd_) {
            const QByteArray outText = QByteArray::number(held_->Port);
            UPNP_DeletePortMapping(urls_.controlURL, igd_.first.servicetype, outText.constData(),
                                   UpnpProtocol(), nullptr);
        } else if (held_->Method == MappingMethod::NatPmp) {
            // A lifetime of 0 removes the mapping of this local port.
            MapByNatPmp(localPort_, 0, 0);
        }
        held_.reset();
    }
    emit Removed();
}

// Frees the URLs at most once per discovery, as the flag is cleared with them; the destructor
// calls this too.
void PortMapperWork::Forget() {
    if (haveIgd_) {
        FreeUPNPUrls(&urls_);
        haveIgd_ = false;
    }
}

RouterPortMapper::RouterPortMapper(const PortMapperOptions& options, QObject* parent)
    : PortMapper(parent), work_(new PortMapperWork(options)) {
    // The work's signals cross threads, and a queued signal can carry only argument types known to
    // Qt's meta-type system.
    qRegisterMetaType<PortMapping>();
    qRegisterMetaType<MappingMethod>();
    qRegisterMetaType<MappingFailure>();
    // The work was created without a parent because Qt does not move an object that has one to
    // another thread.
    work_->moveToThread(&thread_);
    // With no parent to delete it, the work is deleted as its thread finishes.
    connect(&thread_, &QThread::finished, work_, &QObject::deleteLater);
    connect(work_, &PortMapperWork::Asking, this, &PortMapper::Asking);
    connect(work_, &PortMapperWork::Mapped, this, &PortMapper::Mapped);
    connect(work_, &PortMapperWork::Failed, this, &PortMapper::Failed);
    connect(work_, &PortMapperWork::Lost, this, &PortMapper::Lost);
    connect(work_, &PortMapperWork::Removed, this, &PortMapper::Removed);
    thread_.setObjectName(QStringLiteral("port mapper"));
    thread_.start();
    connect(this, &RouterPortMapper::MapWanted, work_, &PortMapperWork::Map);
    connect(this, &RouterPortMapper::RemoveWanted, work_, &PortMapperWork::Remove);
    // Queued so that the timer is created on the work's thread, where it must be started and
    // stopped. Events for one object run in order, so this comes before any Map the owner
    // requests.
    QMetaObject::invokeMethod(work_, "Start", Qt::QueuedConnection);
}

RouterPortMapper::~RouterPortMapper() {
    // Waits for any discovery under way, then for the router to drop the mapping.
    QMetaObject::invokeMethod(work_, "Remove", Qt::BlockingQueuedConnection);
    // The blocking call above has returned, so no request is cut short. The wait is needed because
    // a QThread must not be destroyed while it runs.
    thread_.quit();
    thread_.wait();
}

// Returns at once: the work lives on another thread, so the signal is queued there and the outcome
// arrives later as Mapped or Failed.
void RouterPortMapper::Map(std::uint16_t localPort) {
    emit MapWanted(localPort);
}

void RouterPortMapper::Remove() {
    emit RemoveWanted();
}

}  // namespace zoruka
