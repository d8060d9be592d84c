// The two ends of a match over the internet reduced to what the network sees, for the namespace
// tests: the router's port, the invitation and the sealed link.
//
//   internet_probe host <lease seconds> [sealed]
//     Listens on a TCP port and maps it on its router as the game does; plain, it greets whoever
//     connects with "welcome"; sealed, it proves the invitation's key with each caller and
//     sends back, sealed, whatever the caller sends, after "echo:". Driven by lines on its
//     standard input, it tells on its standard output what happened:
//       map <port>  "asking upnp|natpmp", then "mapped <address> <port> upnp|natpmp" or
//                   "failed norouter|refused|notpublic <detail>"; then "invitation <text>"
//                   holding the mapped address, or none when there is no mapping
//       leave       "removed"
//       quit        ends the program, which removes the mapping on its way out
//     A renewal the router refuses prints "lost <detail>", a caller the seal ended "sealbroken".
//   internet_probe guest <invitation> <message> [otherkey]
//     Reads the invitation ("problem notaninvitation|otherversion|damaged", or "endpoints <n>"),
//     connects to its first address, seals the connection with its key (or, with otherkey, a key
//     of one bit changed), sends the message and prints "echoed <what came back>", or "ended
//     wrongkey|tampered|notsealed|closed|timeout".

#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <iostream>
#include <memory>
#include <string>

#include "link/join_code.h"
#include "net/router_port_mapper.h"
#include "net/sealed_transport.h"
#include "net/tcp_transport.h"
#include "seal/invitation.h"

namespace {

using zoruka::TransportEnd;

void Say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

QString MethodName(zoruka::MappingMethod method) {
    return method == zoruka::MappingMethod::Upnp ? QStringLiteral("upnp")
                                                 : QStringLiteral("natpmp");
}

QString FailureName(zoruka::MappingFailure why) {
    switch (why) {
        case zoruka::MappingFailure::NoRouter:
            return QStringLiteral("norouter");
        case zoruka::MappingFailure::Refused:
            return QStringLiteral("refused");
        case zoruka::MappingFailure::NotPublic:
            return QStringLiteral("notpublic");
    }
    return {};
}

QString EndName(TransportEnd why) {
    switch (why) {
        case TransportEnd::WrongKey:
            return QStringLiteral("wrongkey");
        case TransportEnd::Tampered:
            return QStringLiteral("tampered");
        case TransportEnd::NotSealed:
            return QStringLiteral("notsealed");
        default:
            return QStringLiteral("closed");
    }
}

zoruka::InvitationEndpoint EndpointOf(const zoruka::PortMapping& mapping) {
    zoruka::InvitationEndpoint endpoint;
    const quint32 address = mapping.External.toIPv4Address();
    for (int i = 0; i < 4; ++i) {
        endpoint.Address[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(address >> (24 - 8 * i));
    }
    endpoint.Port = mapping.Port;
    return endpoint;
}

int Host(int leaseSeconds, bool sealed) {
    zoruka::PortMapperOptions options;
    options.LeaseSeconds = leaseSeconds;
    auto mapper = std::make_unique<zoruka::RouterPortMapper>(options);
    zoruka::Invitation invitation;
    invitation.Secret = zoruka::DrawMatchSecret().value();
    invitation.JoinCode = zoruka::DrawJoinCode();
    const auto sayInvitation = [&invitation] {
        Say("invitation " + QString::fromStdString(zoruka::EncodeInvitation(invitation)));
    };
    QObject::connect(mapper.get(), &zoruka::PortMapper::Asking,
                     [](zoruka::MappingMethod method) { Say("asking " + MethodName(method)); });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Mapped,
                     [&](const zoruka::PortMapping& mapping) {
                         Say(QStringLiteral("mapped %1 %2 %3")
                                 .arg(mapping.External.toString())
                                 .arg(mapping.Port)
                                 .arg(MethodName(mapping.Method)));
                         invitation.Endpoints = {EndpointOf(mapping)};
                         sayInvitation();
                     });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Failed,
                     [&](zoruka::MappingFailure why, const QString& detail) {
                         Say("failed " + FailureName(why) + " " + detail);
                         invitation.Endpoints.clear();
                         sayInvitation();
                     });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Lost,
                     [](const QString& detail) { Say("lost " + detail); });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Removed, [] { Say("removed"); });

    QTcpServer server;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            if (!sealed) {
                socket->write("welcome\n");
                socket->disconnectFromHost();
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                continue;
            }
            auto* transport = new zoruka::SealedTransport(
                new zoruka::TcpTransport(socket, zoruka::TransportLimits{}),
                zoruka::ChannelRole::Host, invitation.Secret, &server);
            QObject::connect(
                transport, &zoruka::ByteTransport::Ended, [transport](TransportEnd why) {
                    if (why == TransportEnd::WrongKey || why == TransportEnd::Tampered ||
                        why == TransportEnd::NotSealed) {
                        Say("sealbroken " + EndName(why));
                    }
                    transport->deleteLater();
                });
            transport->SetSink([transport](std::span<const std::uint8_t> bytes) {
                transport->Send("echo:" + QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<qsizetype>(bytes.size())),
                                zoruka::FrameKind::Other);
                return true;
            });
        }
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    const auto obey = [&](const std::string& line) {
        if (line == "quit") {
            input.setEnabled(false);
            // The mapping goes with the mapper, before the program ends.
            mapper.reset();
            Say("ended");
            QCoreApplication::quit();
        } else if (line.rfind("map ", 0) == 0) {
            const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(4)));
            if (!server.isListening() && !server.listen(QHostAddress::AnyIPv4, port)) {
                Say("failed listen " + server.errorString());
                return;
            }
            mapper->Map(port);
        } else if (line == "leave") {
            mapper->Remove();
        }
    };
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        // Every whole line that has come, also those read ahead into the stream's buffer.
        do {
            std::string line;
            if (!std::getline(std::cin, line)) {
                obey("quit");
                return;
            }
            obey(line);
        } while (mapper && std::cin.rdbuf()->in_avail() > 0);
    });
    Say("ready");
    return QCoreApplication::exec();
}

int Guest(const std::string& text, const QByteArray& message, bool otherKey) {
    const zoruka::DecodedInvitation decoded = zoruka::DecodeInvitation(text);
    switch (decoded.Problem) {
        case zoruka::InvitationProblem::NotAnInvitation:
            Say("problem notaninvitation");
            return 1;
        case zoruka::InvitationProblem::OtherVersion:
            Say("problem otherversion");
            return 1;
        case zoruka::InvitationProblem::Damaged:
            Say("problem damaged");
            return 1;
        case zoruka::InvitationProblem::None:
            break;
    }
    const zoruka::Invitation& invitation = decoded.Value;
    Say(QStringLiteral("endpoints %1").arg(invitation.Endpoints.size()));
    if (invitation.Endpoints.empty()) {
        return 2;
    }
    zoruka::MatchSecret key = invitation.Secret;
    if (otherKey) {
        key.Bytes[0] ^= 1;
    }
    const zoruka::InvitationEndpoint& endpoint = invitation.Endpoints.front();
    QHostAddress address;
    if (endpoint.Family == 4) {
        address = QHostAddress(
            static_cast<quint32>((endpoint.Address[0] << 24) | (endpoint.Address[1] << 16) |
                                 (endpoint.Address[2] << 8) | endpoint.Address[3]));
    } else {
        address = QHostAddress(endpoint.Address.data());
    }
    auto* socket = new QTcpSocket;
    int status = 3;
    QTimer::singleShot(8000, [&status] {
        Say("ended timeout");
        status = 4;
        QCoreApplication::quit();
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, [] {
        Say("ended closed");
        QCoreApplication::quit();
    });
    QObject::connect(socket, &QTcpSocket::connected, [&] {
        auto* transport =
            new zoruka::SealedTransport(new zoruka::TcpTransport(socket, zoruka::TransportLimits{}),
                                        zoruka::ChannelRole::Guest, key);
        QObject::connect(transport, &zoruka::ByteTransport::Ended, [](TransportEnd why) {
            Say("ended " + EndName(why));
            QCoreApplication::quit();
        });
        transport->SetSink([&status](std::span<const std::uint8_t> bytes) {
            Say("echoed " + QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size())));
            status = 0;
            QCoreApplication::quit();
            return true;
        });
        transport->Send(message, zoruka::FrameKind::Other);
    });
    socket->connectToHost(address, endpoint.Port);
    QCoreApplication::exec();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "host" && argc > 2) {
        return Host(std::stoi(argv[2]), argc > 3 && std::string(argv[3]) == "sealed");
    }
    if (mode == "guest" && argc > 3) {
        return Guest(argv[2], QByteArray(argv[3]), argc > 4 && std::string(argv[4]) == "otherkey");
    }
    std::cerr << "internet_probe host <lease seconds> [sealed] | guest <invitation> <message> "
                 "[otherkey]\n";
    return 2;
}
