#pragma once
// The player's STUN and TURN servers as an ICE agent takes them: their names resolved to
// addresses. A name is looked up by Qt's resolver on a thread of its own, so that a slow name
// server never stops the board; the answer comes back on the thread that asked.

#include <QHostInfo>
#include <QObject>
#include <QString>
#include <QTimer>

#include "engine/game_settings.h"
#include "net/ice_transport.h"

namespace zoruka {

class IceServerLookup : public QObject {
    Q_OBJECT

  public:
    // Starts at once; Resolved or Failed follows once, never from inside the constructor. A
    // blank server stays unset; an address (an IPv6 one in brackets or without) needs no
    // lookup.
    explicit IceServerLookup(const InternetSettings& settings, QObject* parent = nullptr);
    ~IceServerLookup() override;
    IceServerLookup(const IceServerLookup&) = delete;
    IceServerLookup& operator=(const IceServerLookup&) = delete;

    // How long a lookup may take before it counts as failed.
    static constexpr int MostLookupMs = 10000;

  signals:
    void Resolved(const zoruka::IceServers& servers);
    // The server, as the player wrote it, whose name gave no address (or no answer in time).
    void Failed(const QString& name);

  private:
    // Where a looked-up address goes.
    struct Pending {
        QString Name;
        QHostAddress* Into = nullptr;
        int LookupId = -1;
    };
    void Look(const std::string& name, QHostAddress& into);
    // Named as a slot, not passed as a member pointer: the analyzer takes the slot object Qt's
    // template makes for a leak.
    Q_SLOT void Answer(const QHostInfo& info);
    void FinishIfDone();

    IceServers servers_;
    std::vector<Pending> pending_;
    QTimer deadline_;
    bool failed_ = false;
};

}  // namespace zoruka
