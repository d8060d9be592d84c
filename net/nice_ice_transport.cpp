// GLib's headers come before any of Qt's: gio names a member `signals`, which Qt's macro of that
// name would rename.
#include <nice/agent.h>

#include "net/nice_ice_transport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace zoruka {
namespace {

// A match needs one stream of one component.
constexpr guint OnlyComponent = 1;
// How long a closed agent keeps sending a parting word before it ends, freeing its relay
// allocation: a few round trips through a far relay.
constexpr guint LingerMs = 1000;
// A server-reflexive candidate's priority (RFC 8445: type preference 100, the highest local
// preference, component 1).
constexpr std::uint32_t RouterMappingPriority = (100U << 24) | (65535U << 8) | (256U - 1);

NiceCandidateType NiceTypeOf(IceCandidateKind kind) {
    switch (kind) {
        case IceCandidateKind::Host:
            return NICE_CANDIDATE_TYPE_HOST;
        case IceCandidateKind::ServerReflexive:
            return NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE;
        case IceCandidateKind::PeerReflexive:
            return NICE_CANDIDATE_TYPE_PEER_REFLEXIVE;
        case IceCandidateKind::Relayed:
            return NICE_CANDIDATE_TYPE_RELAYED;
    }
    return NICE_CANDIDATE_TYPE_HOST;
}

IceCandidateKind KindOf(NiceCandidateType type) {
    switch (type) {
        case NICE_CANDIDATE_TYPE_HOST:
            return IceCandidateKind::Host;
        case NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE:
            return IceCandidateKind::ServerReflexive;
        case NICE_CANDIDATE_TYPE_PEER_REFLEXIVE:
            return IceCandidateKind::PeerReflexive;
        case NICE_CANDIDATE_TYPE_RELAYED:
            return IceCandidateKind::Relayed;
    }
    return IceCandidateKind::Host;
}

std::optional<InvitationEndpoint> EndpointOf(const NiceAddress& address) {
    InvitationEndpoint endpoint;
    endpoint.Port = static_cast<std::uint16_t>(nice_address_get_port(&address));
    if (nice_address_ip_version(&address) == 4) {
        endpoint.Family = 4;
        std::memcpy(endpoint.Address.data(), &address.s.ip4.sin_addr, 4);
    } else if (nice_address_ip_version(&address) == 6) {
        endpoint.Family = 6;
        std::memcpy(endpoint.Address.data(), &address.s.ip6.sin6_addr, 16);
    } else {
        return std::nullopt;
    }
    return endpoint;
}

NiceAddress NiceAddressOf(const InvitationEndpoint& endpoint) {
    NiceAddress address;
    nice_address_init(&address);
    if (endpoint.Family == 4) {
        const auto& bytes = endpoint.Address;
        nice_address_set_ipv4(&address, (std::uint32_t{bytes[0]} << 24) |
                                            (std::uint32_t{bytes[1]} << 16) |
                                            (std::uint32_t{bytes[2]} << 8) | bytes[3]);
    } else {
        nice_address_set_ipv6(&address, endpoint.Address.data());
    }
    nice_address_set_port(&address, endpoint.Port);
    return address;
}

// The peer as a person reads it: "203.0.113.9:50123", "[2001:db8::1]:50123".
QString EndpointText(const InvitationEndpoint& endpoint) {
    const QHostAddress address =
        endpoint.Family == 4
            ? QHostAddress((quint32{endpoint.Address[0]} << 24) |
                           (quint32{endpoint.Address[1]} << 16) |
                           (quint32{endpoint.Address[2]} << 8) | endpoint.Address[3])
            : QHostAddress(endpoint.Address.data());
    const QString text =
        endpoint.Family == 6 ? QStringLiteral("[%1]").arg(address.toString()) : address.toString();
    return QStringLiteral("%1:%2").arg(text).arg(endpoint.Port);
}

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

void FreeCandidates(GSList* candidates) {
    g_slist_free_full(candidates, [](gpointer candidate) {
        nice_candidate_free(static_cast<NiceCandidate*>(candidate));
    });
}

// Ends an agent that no transport owns any more; its reference goes with the close.
void CloseAgent(NiceAgent* agent) {
    nice_agent_close_async(
        agent,
        [](GObject* source, GAsyncResult* /*result*/, gpointer /*data*/) {
            g_object_unref(source);
        },
        nullptr);
}

// An agent whose transport closed with a parting word still to send: it writes the rest as the
// stream drains, then closes once the peer had the time to take it.
struct Lingering {
    NiceAgent* Agent = nullptr;
    guint Stream = 0;
    QByteArray Unsent;

    static void Start(NiceAgent* agent, guint stream, QByteArray unsent) {
        auto* lingering = new Lingering{agent, stream, std::move(unsent)};
        // Its stream reads on to hear the peer's acknowledgements; what the peer says is dropped.
        nice_agent_attach_recv(agent, stream, OnlyComponent, g_main_context_default(), Dropped,
                               lingering);
        lingering->WriteOut();
        g_signal_connect(agent, "reliable-transport-writable", G_CALLBACK(Writable), lingering);
        g_timeout_add(LingerMs, End, lingering);
    }
    static void Writable(NiceAgent* /*agent*/, guint /*stream*/, guint /*component*/,
                         gpointer lingering) {
        static_cast<Lingering*>(lingering)->WriteOut();
    }
    static void Dropped(NiceAgent* /*agent*/, guint /*stream*/, guint /*component*/,
                        guint /*length*/, gchar* /*bytes*/, gpointer /*lingering*/) {}
    static gboolean End(gpointer data) {
        const std::unique_ptr<Lingering> lingering(static_cast<Lingering*>(data));
        g_signal_handlers_disconnect_matched(lingering->Agent, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                             nullptr, data);
        nice_agent_attach_recv(lingering->Agent, lingering->Stream, OnlyComponent,
                               g_main_context_default(), nullptr, nullptr);
        CloseAgent(lingering->Agent);
        return G_SOURCE_REMOVE;
    }
    void WriteOut() {
        while (!Unsent.isEmpty()) {
            const gint taken =
                nice_agent_send(Agent, Stream, OnlyComponent, static_cast<guint>(Unsent.size()),
                                Unsent.constData());
            if (taken <= 0) {
                return;
            }
            Unsent.remove(0, taken);
        }
    }
};

}  // namespace

// libnice calls these with the transport they were connected for.
struct IceCallbacks {
    static void GatheringDone(NiceAgent* /*agent*/, guint /*stream*/, gpointer transport) {
        static_cast<NiceIceTransport*>(transport)->OnGatheringDone();
    }
    static void StateChanged(NiceAgent* /*agent*/, guint /*stream*/, guint /*component*/,
                             guint state, gpointer transport) {
        static_cast<NiceIceTransport*>(transport)->OnStateChanged(state);
    }
    static void PairSelected(NiceAgent* /*agent*/, guint /*stream*/, guint /*component*/,
                             NiceCandidate* /*local*/, NiceCandidate* /*remote*/,
                             gpointer transport) {
        static_cast<NiceIceTransport*>(transport)->OnPairSelected();
    }
    static void Writable(NiceAgent* /*agent*/, guint /*stream*/, guint /*component*/,
                         gpointer transport) {
        static_cast<NiceIceTransport*>(transport)->WriteOut();
    }
    static void Received(NiceAgent* /*agent*/, guint /*stream*/, guint /*component*/, guint length,
                         gchar* bytes, gpointer transport) {
        static_cast<NiceIceTransport*>(transport)->OnReceived(bytes, length);
    }
};

bool NiceIceTransport::LoopRunsGlib() {
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Qt runs GLib's default context only on its main thread; other threads get contexts of
    // their own.
    return dispatcher != nullptr && dispatcher->inherits("QEventDispatcherGlib") &&
           QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

NiceIceTransport::NiceIceTransport(ChannelRole role, const IceOptions& options, QObject* parent)
    : IceTransport(parent), limits_(options.Limits) {
    undrained_.setSingleShot(true);
    undrained_.setInterval(limits_.UndrainedMs);
    connect(&undrained_, &QTimer::timeout, this, [this] { Finish(TransportEnd::Undrained); });
    // Neither Ended nor Gathered is emitted from the constructor: the owner has not connected
    // to them yet.
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    announceGathered_.setSingleShot(true);
    announceGathered_.setInterval(0);
    connect(&announceGathered_, &QTimer::timeout, this, [this] {
        if (open_) {
            emit Gathered();
        }
    });
    if (!LoopRunsGlib()) {
        const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        qWarning("ICE needs GLib's main loop, but this thread's event loop is %s",
                 dispatcher != nullptr ? dispatcher->metaObject()->className() : "missing");
        connect(&soon_, &QTimer::timeout, this, [this] { Finish(TransportEnd::LoopWithoutGlib); });
        soon_.start();
        return;
    }

    GMainContext* context = g_main_context_default();
    agent_ = nice_agent_new_reliable(context, NICE_COMPATIBILITY_RFC5245);
    // The router's port is mapped by the game's own port mapper, which reports whether the
    // mapped address is public; TCP candidates would put a second stream under the reliable
    // one.
    g_object_set(agent_, "controlling-mode", gboolean{role == ChannelRole::Host}, "upnp", FALSE,
                 "ice-tcp", FALSE, nullptr);
    const IceServers& servers = options.Servers;
    if (!servers.Stun.isNull()) {
        g_object_set(agent_, "stun-server", servers.Stun.toString().toLatin1().constData(),
                     "stun-server-port", guint{servers.StunPort}, nullptr);
    }
    for (const QHostAddress& local : options.LocalAddresses) {
        NiceAddress address;
        nice_address_init(&address);
        if (nice_address_set_from_string(&address, local.toString().toLatin1().constData()) != 0) {
            nice_agent_add_local_address(agent_, &address);
        }
    }
    streamId_ = nice_agent_add_stream(agent_, OnlyComponent);
    if (options.LocalPort != 0) {
        nice_agent_set_port_range(agent_, streamId_, OnlyComponent, options.LocalPort,
                                  options.LocalPort);
    }
    if (!servers.Turn.isNull()) {
        nice_agent_set_relay_info(
            agent_, streamId_, OnlyComponent, servers.Turn.toString().toLatin1().constData(),
            servers.TurnPort, servers.TurnUser.toUtf8().constData(),
            servers.TurnPassword.toUtf8().constData(), NICE_RELAY_TYPE_TURN_UDP);
    }
    g_signal_connect(agent_, "candidate-gathering-done", G_CALLBACK(IceCallbacks::GatheringDone),
                     this);
    g_signal_connect(agent_, "component-state-changed", G_CALLBACK(IceCallbacks::StateChanged),
                     this);
    g_signal_connect(agent_, "new-selected-pair-full", G_CALLBACK(IceCallbacks::PairSelected),
                     this);
    g_signal_connect(agent_, "reliable-transport-writable", G_CALLBACK(IceCallbacks::Writable),
                     this);
    // Attached from the start: the peer's side may be connected first and talk at once.
    nice_agent_attach_recv(agent_, streamId_, OnlyComponent, context, IceCallbacks::Received, this);
    if (nice_agent_gather_candidates(agent_, streamId_) == 0) {
        qWarning("ICE found no address of this machine to gather candidates on");
        connect(&soon_, &QTimer::timeout, this, [this] { Finish(TransportEnd::SocketError); });
        soon_.start();
    }
}

NiceIceTransport::~NiceIceTransport() {
    ReleaseAgent(false);
}

void NiceIceTransport::ReleaseAgent(bool linger) {
    if (agent_ == nullptr) {
        return;
    }
    NiceAgent* agent = std::exchange(agent_, nullptr);
    g_signal_handlers_disconnect_matched(agent, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
    if (linger) {
        Lingering::Start(agent, streamId_, std::exchange(unsent_, QByteArray()));
    } else {
        nice_agent_attach_recv(agent, streamId_, OnlyComponent, g_main_context_default(), nullptr,
                               nullptr);
        CloseAgent(agent);
    }
}

IceOffer NiceIceTransport::LocalOffer() const {
    IceOffer offer;
    if (agent_ == nullptr) {
        return offer;
    }
    gchar* ufrag = nullptr;
    gchar* password = nullptr;
    if (nice_agent_get_local_credentials(agent_, streamId_, &ufrag, &password) != 0) {
        const GText ownedUfrag(ufrag);
        const GText ownedPassword(password);
        offer.Credentials = {ufrag, password};
    }
    GSList* list = nice_agent_get_local_candidates(agent_, streamId_, OnlyComponent);
    std::vector<IceCandidate>& candidates = offer.Candidates;
    for (const GSList* each = list; each != nullptr; each = each->next) {
        const auto* candidate = static_cast<const NiceCandidate*>(each->data);
        const std::optional<InvitationEndpoint> endpoint = EndpointOf(candidate->addr);
        if (candidate->transport != NICE_CANDIDATE_TRANSPORT_UDP || !endpoint ||
            !IsValidEndpoint(*endpoint)) {
            continue;
        }
        candidates.push_back(
            {KindOf(candidate->type), *endpoint, candidate->priority, candidate->foundation});
    }
    FreeCandidates(list);
    if (routerMapping_) {
        // Where the router passes the port on, as a STUN server would have seen it outside.
        candidates.push_back(
            {IceCandidateKind::ServerReflexive, *routerMapping_, RouterMappingPriority, "router"});
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const IceCandidate& a, const IceCandidate& b) { return a.Priority > b.Priority; });
    // An address found twice (a host address that is also the NAT's outside one) is tried once.
    std::vector<IceCandidate> distinct;
    for (IceCandidate& each : candidates) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const auto& other) {
            return other.Endpoint == each.Endpoint;
        });
        if (!seen && distinct.size() < MostIceCandidates) {
            distinct.push_back(std::move(each));
        }
    }
    candidates = std::move(distinct);
    return offer;
}

void NiceIceTransport::SetRouterMapping(const InvitationEndpoint& outside) {
    routerMapping_ = outside;
}

void NiceIceTransport::SetRemote(const IceOffer& offer) {
    if (agent_ == nullptr || !open_) {
        return;
    }
    nice_agent_set_remote_credentials(agent_, streamId_, offer.Credentials.Ufrag.c_str(),
                                      offer.Credentials.Password.c_str());
    GSList* list = nullptr;
    for (const IceCandidate& each : offer.Candidates) {
        if (!IsValidEndpoint(each.Endpoint)) {
            continue;
        }
        NiceCandidate* candidate = nice_candidate_new(NiceTypeOf(each.Kind));
        candidate->stream_id = streamId_;
        candidate->component_id = OnlyComponent;
        candidate->transport = NICE_CANDIDATE_TRANSPORT_UDP;
        candidate->addr = NiceAddressOf(each.Endpoint);
        candidate->priority = each.Priority;
        g_strlcpy(candidate->foundation, each.Foundation.c_str(), NICE_CANDIDATE_MAX_FOUNDATION);
        list = g_slist_prepend(list, candidate);
    }
    list = g_slist_reverse(list);
    if (list != nullptr) {
        nice_agent_set_remote_candidates(agent_, streamId_, OnlyComponent, list);
    }
    FreeCandidates(list);
}

void NiceIceTransport::OnGatheringDone() {
    if (gathered_) {
        return;
    }
    gathered_ = true;
    // libnice may tell it from inside gather_candidates, that is from the constructor.
    announceGathered_.start();
}

void NiceIceTransport::OnStateChanged(unsigned state) {
    if (!open_) {
        return;
    }
    if (state == NICE_COMPONENT_STATE_FAILED) {
        // Before a pair answered, no pair will: the NATs let nothing through. After it, the
        // stream broke or the peer closed it.
        Finish(connected_ ? TransportEnd::PeerClosed : TransportEnd::Unreachable);
        return;
    }
    if ((state == NICE_COMPONENT_STATE_CONNECTED || state == NICE_COMPONENT_STATE_READY) &&
        !connected_) {
        connected_ = true;
        OnPairSelected();
        const QPointer<IceTransport> alive(this);
        emit Connected();
        if (!alive.isNull() && open_) {
            WriteOut();
        }
    }
}

void NiceIceTransport::OnPairSelected() {
    NiceCandidate* local = nullptr;
    NiceCandidate* remote = nullptr;
    if (agent_ == nullptr ||
        nice_agent_get_selected_pair(agent_, streamId_, OnlyComponent, &local, &remote) == 0) {
        return;
    }
    path_ =
        local->type == NICE_CANDIDATE_TYPE_RELAYED || remote->type == NICE_CANDIDATE_TYPE_RELAYED
            ? IcePath::Relayed
            : IcePath::Direct;
    const std::optional<InvitationEndpoint> endpoint = EndpointOf(remote->addr);
    peerText_ = endpoint ? EndpointText(*endpoint) : QString();
}

void NiceIceTransport::OnReceived(const char* bytes, unsigned length) {
    if (!open_ || length == 0) {
        return;
    }
    if (!sink_) {
        // A peer that talks before this side has a reader is held to the read buffer's size.
        if (unsunk_.size() + static_cast<qsizetype>(length) > limits_.ReadBufferBytes) {
            Finish(TransportEnd::Refused);
            return;
        }
        unsunk_.append(bytes, static_cast<qsizetype>(length));
        return;
    }
    const QPointer<IceTransport> alive(this);
    const bool accepted = sink_(std::span(reinterpret_cast<const std::uint8_t*>(bytes), length));
    if (!alive.isNull() && !accepted) {
        Finish(TransportEnd::Refused);
    }
}

void NiceIceTransport::SetSink(ByteSink sink) {
    sink_ = std::move(sink);
    if (unsunk_.isEmpty() || !open_) {
        return;
    }
    const QByteArray early = std::exchange(unsunk_, QByteArray());
    const QPointer<IceTransport> alive(this);
    const bool accepted = sink_(std::span(reinterpret_cast<const std::uint8_t*>(early.data()),
                                          static_cast<std::size_t>(early.size())));
    if (!alive.isNull() && !accepted) {
        Finish(TransportEnd::Refused);
    }
}

void NiceIceTransport::Send(const QByteArray& frame, FrameKind /*kind*/) {
    // A transport that seals this one keeps only the newest board picture while this one is
    // backed up, so every frame here goes out.
    if (!open_) {
        return;
    }
    unsent_.append(frame);
    if (unsent_.size() > limits_.MaxHeldBytes) {
        Finish(TransportEnd::Undrained);
        return;
    }
    if (connected_) {
        WriteOut();
    }
}

void NiceIceTransport::WriteOut() {
    while (agent_ != nullptr && connected_ && !unsent_.isEmpty()) {
        const gint taken = nice_agent_send(agent_, streamId_, OnlyComponent,
                                           static_cast<guint>(unsent_.size()), unsent_.constData());
        if (taken <= 0) {
            break;  // the stream is full: reliable-transport-writable calls again
        }
        unsent_.remove(0, taken);
    }
    if (!open_) {
        return;
    }
    if (unsent_.size() <= limits_.BacklogBytes) {
        undrained_.stop();
    } else if (!undrained_.isActive()) {
        undrained_.start();
    }
}

void NiceIceTransport::Close() {
    Finish(TransportEnd::ClosedHere);
}

void NiceIceTransport::Finish(TransportEnd why) {
    if (!open_) {
        return;
    }
    // The last frames (a parting word) go out when this side closes, or refuses what came.
    const bool parting = why == TransportEnd::ClosedHere || why == TransportEnd::Refused;
    open_ = false;
    undrained_.stop();
    ReleaseAgent(parting && connected_);
    unsent_.clear();
    emit Ended(why);
}

}  // namespace zoruka
