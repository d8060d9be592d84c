/*
 * Turns the configured STUN and TURN servers into addresses, then signals the outcome. Look stores
 * a literal address directly or starts a host lookup whose entry in pending_ says where the answer
 * goes; Answer matches each reply by its id, and FinishIfDone emits Resolved once no entry is
 * left. failed_ closes the object to further outcomes after a failure.
 */
#include "net/ice_servers.h"

#include <algorithm>

namespace zoruka {

IceServerLookup::IceServerLookup(const InternetSettings& settings, QObject* parent)
    : QObject(parent) {
    servers_.StunPort = static_cast<std::uint16_t>(settings.StunPort);
    servers_.TurnPort = static_cast<std::uint16_t>(settings.TurnPort);
    servers_.TurnUser = QString::fromStdString(settings.TurnUser);
    servers_.TurnPassword = QString::fromStdString(settings.TurnPassword);
    deadline_.setSingleShot(true);
    // Runs only while pending_ has an entry, so front() is valid: both FinishIfDone and the
    // failure path in Answer stop the timer.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        failed_ = true;
        emit Failed(pending_.front().Name);
    });
    // Looked up after the constructor, so that the owner hears the answer.
    QTimer::singleShot(0, this, [this, stun = settings.StunServer, turn = settings.TurnServer] {
        Look(stun, servers_.Stun);
        Look(turn, servers_.Turn);
        FinishIfDone();
    });
}

IceServerLookup::~IceServerLookup() {
    // Entries that timed out are still listed here, since the deadline does not erase them.
    for (const Pending& pending : pending_) {
        QHostInfo::abortHostLookup(pending.LookupId);
    }
}

void IceServerLookup::Look(const std::string& name, QHostAddress& into) {
    QString text = QString::fromStdString(name).trimmed();
    if (text.isEmpty() || failed_) {
        return;
    }
    // QHostAddress parses an IPv6 address without brackets, so they come off before the attempt.
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        text = text.mid(1, text.size() - 2);
    }
    if (into.setAddress(text)) {
        return;
    }
    // Name keeps the text as configured for Failed, while the lookup uses the trimmed one. Into
    // points into servers_, which lives as long as this object.
    Pending pending{QString::fromStdString(name), &into, -1};
    pending.LookupId = QHostInfo::lookupHost(text, this, SLOT(Answer(QHostInfo)));
    pending_.push_back(pending);
    deadline_.start(MostLookupMs);
}

void IceServerLookup::Answer(const QHostInfo& info) {
    const auto pending = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& each) {
        return each.LookupId == info.lookupId();
    });
    if (pending == pending_.end() || failed_) {
        return;
    }
    const QList<QHostAddress> addresses = info.addresses();
    // An IPv4 address first: every NAT in the way speaks it, not every one IPv6.
    const auto v4 = std::find_if(addresses.begin(), addresses.end(), [](const QHostAddress& a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    // One failed name fails the whole lookup, even if the other server resolved.
    if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
        failed_ = true;
        deadline_.stop();
        const QString name = pending->Name;
        pending_.erase(pending);
        emit Failed(name);
        return;
    }
    *pending->Into = v4 != addresses.end() ? *v4 : addresses.front();
    pending_.erase(pending);
    FinishIfDone();
}

void IceServerLookup::FinishIfDone() {
    if (!pending_.empty() || failed_) {
        return;
    }
    deadline_.stop();
    emit Resolved(servers_);
}

}  // namespace zoruka
