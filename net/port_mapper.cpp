/*
 * Classifies an address by subnet: IPv4 is public unless a listed range holds it, IPv6 only inside
 * one allowed range.
 */
#include "net/port_mapper.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zoruka {

bool IsPublicAddress(const QHostAddress& address) {
    static const std::array<std::pair<const char*, int>, 15> notPublic4 = {{
        {"0.0.0.0", 8},
        {"10.0.0.0", 8},
        {"100.64.0.0", 10},  // shared by carrier-grade NATs
        {"127.0.0.0", 8},
        {"169.254.0.0", 16},
        {"172.16.0.0", 12},
        {"192.0.0.0", 24},
        {"192.0.2.0", 24},
        {"192.168.0.0", 16},
        {"198.18.0.0", 15},
        {"198.51.100.0", 24},
        {"203.0.113.0", 24},
        {"224.0.0.0", 4},
        {"240.0.0.0", 4},
        {"255.255.255.255", 32},
    }};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        return std::none_of(notPublic4.begin(), notPublic4.end(), [&](const auto& range) {
            return address.isInSubnet(QHostAddress(QString::fromLatin1(range.first)), range.second);
        });
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        // 2000::/3 spans 2000:: to 3fff:…, so ::1, fc00:: and fe80:: fail without entries of their
        // own.
        return address.isInSubnet(QHostAddress(QStringLiteral("2000::")), 3) &&
               !address.isInSubnet(QHostAddress(QStringLiteral("2001:db8::")), 32);
    }
    // A null address has neither protocol and ends here.
    return false;
}

}  // namespace zoruka
