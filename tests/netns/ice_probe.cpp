// The two ends of a match through NATs, reduced to what the network sees, for the namespace
// tests: the game's ICE transport with the player's servers, the invitation that carries the
// host's offer, the reply that carries the guest's, and the sealed link on the stream.
//
//   ice_probe host [map] <servers>
//     Gathers, then prints "invitation <text>" holding its offer; with map, its UDP port is
//     first mapped on its router as the game maps it ("mapped <address> <port>" or "failed"),
//     and the offer holds the router's outside address and port too. Reads "reply <text>" from its
//     standard input and tries the pairs; prints "connected direct|relayed <ms since the reply>"
//     once a pair answers, then sends back, sealed, whatever the guest sends, after "echo:".
//   ice_probe guest <invitation> <servers>
//     Reads the invitation's offer, gathers, prints "reply <text>", and once the seal is open
//     sends five words one after another, each when the last came back; prints
//     "connected direct|relayed <ms since the reply>", "roundtrip <median ms>" and "echoed".
//   <servers>: <stun address|-> <turn address|-> [<turn user> <turn password>], on port 3478,
//     resolved as the game resolves the player's servers.
// Either end prints "ended unreachable" when no pair answers (a relay is needed), "ended <why>"
// for any other end, and "timeout" after twenty seconds, and then exits.

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "link/join_code.h"
#include "net/ice_servers.h"
#include "net/nice_ice_transport.h"
#include "net/router_port_mapper.h"
#include "net/sealed_transport.h"
#include "seal/invitation.h"

namespace {

using zoruka::TransportEnd;

constexpr int MostRunMs = 20000;
constexpr int Words = 5;

void Say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

QString EndName(TransportEnd why) {
    switch (why) {
        case TransportEnd::Unreachable:
            return QStringLiteral("unreachable");
        case TransportEnd::WrongKey:
            return QStringLiteral("wrongkey");
        case TransportEnd::Tampered:
            return QStringLiteral("tampered");
        case TransportEnd::PeerClosed:
            return QStringLiteral("peerclosed");
        case TransportEnd::LoopWithoutGlib:
            return QStringLiteral("withoutglib");
        default:
            return QStringLiteral("closed");
    }
}

zoruka::InternetSettings ServersOf(const std::vector<std::string>& words) {
    zoruka::InternetSettings settings;
    const auto word = [&](std::size_t i) {
        return i < words.size() && words[i] != "-" ? words[i] : std::string();
    };
    settings.StunServer = word(0);
    settings.TurnServer = word(1);
    settings.TurnUser = word(2);
    settings.TurnPassword = word(3);
    return settings;
}

// One end: its servers looked up, then its ICE transport and the seal on it.
class End : public QObject {
  public:
    End(zoruka::ChannelRole role, const zoruka::InternetSettings& servers,
        zoruka::MatchSecret secret)
        : role_(role), secret_(secret), lookup_(servers) {
        Clock.start();
        QObject::connect(&lookup_, &zoruka::IceServerLookup::Failed, [](const QString& name) {
            Say("ended lookup " + name);
            QCoreApplication::exit(1);
        });
        QObject::connect(&lookup_, &zoruka::IceServerLookup::Resolved,
                         [this](const zoruka::IceServers& resolved) { Start(resolved); });
        QTimer::singleShot(MostRunMs, [] {
            Say("timeout");
            QCoreApplication::exit(3);
        });
    }

    std::function<void()> OnGathered;
    std::function<void(std::span<const std::uint8_t>)> OnWord;
    std::function<void()> OnOpen;
    std::uint16_t LocalPort = 0;
    zoruka::IceTransport* Ice = nullptr;
    zoruka::SealedTransport* Sealed = nullptr;
    QElapsedTimer Clock;

    void Send(const QByteArray& word) { Sealed->Send(word, zoruka::FrameKind::Other); }

  private:
    void Start(const zoruka::IceServers& resolved) {
        zoruka::IceOptions options;
        options.Servers = resolved;
        options.LocalPort = LocalPort;
        Ice = new zoruka::NiceIceTransport(role_, options);
        Sealed = new zoruka::SealedTransport(Ice, role_, secret_, this);
        QObject::connect(Ice, &zoruka::IceTransport::Gathered, [this] { OnGathered(); });
        QObject::connect(Ice, &zoruka::IceTransport::Connected, [this] {
            Say(QStringLiteral("connected %1 %2")
                    .arg(Ice->Path() == zoruka::IcePath::Relayed ? "relayed" : "direct")
                    .arg(Clock.elapsed()));
        });
        QObject::connect(Sealed, &zoruka::ByteTransport::Ended, [](TransportEnd why) {
            Say("ended " + EndName(why));
            QCoreApplication::exit(why == TransportEnd::PeerClosed ? 0 : 2);
        });
        Sealed->SetSink([this](std::span<const std::uint8_t> bytes) {
            OnWord(bytes);
            return true;
        });
        if (OnOpen) {
            QObject::connect(Sealed, &zoruka::SealedTransport::Opened, [this] { OnOpen(); });
        }
    }

    zoruka::ChannelRole role_;
    zoruka::MatchSecret secret_;
    zoruka::IceServerLookup lookup_;
};

// A UDP port free on this machine now, for the agent to take.
std::uint16_t FreeUdpPort() {
    QUdpSocket socket;
    socket.bind(QHostAddress::AnyIPv4, 0);
    return socket.localPort();
}

zoruka::InvitationEndpoint EndpointOf(const zoruka::PortMapping& mapping) {
    zoruka::InvitationEndpoint endpoint;
    const quint32 address = mapping.External.toIPv4Address();
    for (std::size_t i = 0; i < 4; ++i) {
        endpoint.Address[i] = static_cast<std::uint8_t>(address >> (24 - 8 * i));
    }
    endpoint.Port = mapping.Port;
    return endpoint;
}

int Host(bool map, const std::vector<std::string>& servers) {
    zoruka::Invitation invitation;
    invitation.Secret = zoruka::DrawMatchSecret().value();
    invitation.JoinCode = zoruka::DrawJoinCode();
    End end(zoruka::ChannelRole::Host, ServersOf(servers), invitation.Secret);
    // The invitation waits for the candidates and, when the port is mapped, the router.
    bool gathered = false;
    bool routerAnswered = !map;
    std::optional<zoruka::InvitationEndpoint> outside;
    const auto sayInvitation = [&] {
        if (!gathered || !routerAnswered) {
            return;
        }
        if (outside) {
            end.Ice->SetRouterMapping(*outside);
        }
        invitation.Ice = end.Ice->LocalOffer();
        Say("invitation " + QString::fromStdString(zoruka::EncodeInvitation(invitation)));
    };
    end.OnGathered = [&] {
        gathered = true;
        sayInvitation();
    };
    zoruka::PortMapperOptions mapping;
    mapping.Protocol = zoruka::MappedProtocol::Udp;
    zoruka::RouterPortMapper mapper(mapping);
    if (map) {
        end.LocalPort = FreeUdpPort();
        QObject::connect(&mapper, &zoruka::PortMapper::Mapped,
                         [&](const zoruka::PortMapping& mapped) {
                             Say(QStringLiteral("mapped %1 %2")
                                     .arg(mapped.External.toString())
                                     .arg(mapped.Port));
                             outside = EndpointOf(mapped);
                             routerAnswered = true;
                             sayInvitation();
                         });
        QObject::connect(&mapper, &zoruka::PortMapper::Failed,
                         [&](zoruka::MappingFailure /*why*/, const QString& detail) {
                             Say("failed " + detail);
                             routerAnswered = true;
                             sayInvitation();
                         });
        mapper.Map(end.LocalPort);
    }
    end.OnWord = [&](std::span<const std::uint8_t> bytes) {
        end.Send("echo:" + QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<qsizetype>(bytes.size())));
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        if (line.rfind("reply ", 0) != 0 || end.Ice == nullptr) {
            return;
        }
        const zoruka::DecodedReply reply = zoruka::DecodeReply(line.substr(6));
        if (reply.Problem != zoruka::InvitationProblem::None) {
            Say("problem reply");
            return;
        }
        end.Clock.restart();
        end.Ice->SetRemote(reply.Value.Ice);
    });
    return QCoreApplication::exec();
}

int Guest(const std::string& text, const std::vector<std::string>& servers) {
    const zoruka::DecodedInvitation decoded = zoruka::DecodeInvitation(text);
    if (decoded.Problem != zoruka::InvitationProblem::None || !decoded.Value.Ice) {
        Say("problem invitation");
        return 1;
    }
    End end(zoruka::ChannelRole::Guest, ServersOf(servers), decoded.Value.Secret);
    end.OnGathered = [&] {
        end.Clock.restart();
        end.Ice->SetRemote(*decoded.Value.Ice);
        zoruka::InvitationReply reply;
        reply.Ice = end.Ice->LocalOffer();
        Say("reply " + QString::fromStdString(zoruka::EncodeReply(reply)));
    };
    std::vector<qint64> roundTrips;
    QElapsedTimer sent;
    end.OnOpen = [&] {
        sent.start();
        end.Send("word0");
    };
    end.OnWord = [&](std::span<const std::uint8_t> bytes) {
        const QByteArray word(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
        roundTrips.push_back(sent.nsecsElapsed() / 1000);
        if (word != "echo:word" + QByteArray::number(roundTrips.size() - 1)) {
            Say("ended garbled " + QString::fromLatin1(word));
            QCoreApplication::exit(2);
            return;
        }
        if (roundTrips.size() < Words) {
            sent.start();
            end.Send("word" + QByteArray::number(roundTrips.size()));
            return;
        }
        std::sort(roundTrips.begin(), roundTrips.end());
        Say(QStringLiteral("roundtrip %1").arg(roundTrips[Words / 2] / 1000.0, 0, 'f', 1));
        Say("echoed");
        QCoreApplication::exit(0);
    };
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    if (words.size() >= 3 && words[0] == "host") {
        const bool map = words[1] == "map";
        return Host(map, {words.begin() + (map ? 2 : 1), words.end()});
    }
    if (words.size() >= 4 && words[0] == "guest") {
        return Guest(words[1], {words.begin() + 2, words.end()});
    }
    std::cerr << "ice_probe host [map] <servers> | guest <invitation> <servers>\n";
    return 2;
}
