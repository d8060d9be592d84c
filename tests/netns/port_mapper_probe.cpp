// A host's side of a match over the internet reduced to its router: listens on a TCP port,
// greets whoever connects, and maps the port on its router as the game does. Driven by lines on
// its standard input, it tells on its standard output what happened:
//   map <port>    "asking upnp|natpmp", then "mapped <address> <port> upnp|natpmp" or
//                 "failed norouter|refused|notpublic <detail>"
//   leave         "removed"
//   quit          ends the program, which removes the mapping on its way out
// A renewal the router refuses prints "lost <detail>".
//   port_mapper_probe [lease seconds]

#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "net/port_mapper.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zoruka::PortMapperOptions options;
    if (argc > 1) {
        options.LeaseSeconds = std::stoi(argv[1]);
    }
    auto mapper = std::make_unique<zoruka::PortMapper>(options);
    QObject::connect(mapper.get(), &zoruka::PortMapper::Asking,
                     [](zoruka::MappingMethod method) { Say("asking " + MethodName(method)); });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Mapped,
                     [](const zoruka::PortMapping& mapping) {
                         Say(QStringLiteral("mapped %1 %2 %3")
                                 .arg(mapping.External.toString())
                                 .arg(mapping.Port)
                                 .arg(MethodName(mapping.Method)));
                     });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Failed,
                     [](zoruka::MappingFailure why, const QString& detail) {
                         Say("failed " + FailureName(why) + " " + detail);
                     });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Lost,
                     [](const QString& detail) { Say("lost " + detail); });
    QObject::connect(mapper.get(), &zoruka::PortMapper::Removed, [] { Say("removed"); });

    QTcpServer server;
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->write("welcome\n");
            socket->disconnectFromHost();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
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
