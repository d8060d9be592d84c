#pragma once
// This machine's addresses, for the host to tell a friend: read from the interfaces, nothing
// is sent.

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace zoruka {

// The addresses a guest could reach, as a person types them: IPv4 first, then global and
// unique local IPv6, then link-local IPv6 with its scope ("fe80::1%eth0"). Loopback and
// addresses of interfaces that are down are left out.
QStringList OwnAddresses();

// The same order and choice over given addresses; OwnAddresses gives it this machine's.
QStringList OrderAddresses(const QList<QHostAddress>& addresses);

}  // namespace zoruka
