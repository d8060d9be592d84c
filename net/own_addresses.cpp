/*
 * Collects the addresses of the interfaces that are up and running, drops unusable ones and
 * repeats, and returns the rest as text sorted by Rank.
 */
#include "net/own_addresses.h"

#include <QNetworkInterface>
#include <algorithm>

namespace zoruka {
namespace {

// Lower comes first.
int Rank(const QHostAddress& address) {
    // Tested first, so a link-local IPv4 address also ranks 0; only IPv6 is split by reach.
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        return 0;
    }
    return address.isLinkLocal() ? 2 : 1;
}

bool Offered(const QHostAddress& address) {
    return !address.isNull() && !address.isLoopback() && !address.isMulticast() &&
           (address.protocol() == QAbstractSocket::IPv4Protocol ||
            address.protocol() == QAbstractSocket::IPv6Protocol);
}

}  // namespace

QStringList OrderAddresses(const QList<QHostAddress>& addresses) {
    QList<QHostAddress> offered;
    for (const QHostAddress& address : addresses) {
        if (Offered(address) && !offered.contains(address)) {
            offered.append(address);
        }
    }
    // Stable, so addresses of equal rank keep the order given. Link-local IPv6, IPv4, global IPv6
    // rank 2, 0, 1 and come out as IPv4, global, link-local.
    std::stable_sort(
        offered.begin(), offered.end(),
        [](const QHostAddress& a, const QHostAddress& b) { return Rank(a) < Rank(b); });
    QStringList texts;
    for (const QHostAddress& address : offered) {
        texts.append(address.toString());
    }
    return texts;
}

QStringList OwnAddresses() {
    QList<QHostAddress> addresses;
    for (const QNetworkInterface& each : QNetworkInterface::allInterfaces()) {
        const auto flags = each.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : each.addressEntries()) {
            QHostAddress address = entry.ip();
            // A link-local IPv6 address means something only on its own interface, so the
            // interface name goes with it into the text.
            if (address.isLinkLocal() && address.protocol() == QAbstractSocket::IPv6Protocol) {
                address.setScopeId(each.name());
            }
            addresses.append(address);
        }
    }
    return OrderAddresses(addresses);
}

}  // namespace zoruka
