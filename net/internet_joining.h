#pragma once
// Joining a match over the internet from the invitation a player pasted, step by step: the
// invitation is read, the host is called at each address it names in turn, the connection is
// sealed with the invitation's key, and the host's link is asked in with its join code. Each
// step is told as it starts and ends, and the first that fails ends the join with its reason.

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/internet_services.h"
#include "net/internet_steps.h"
#include "net/link_sockets.h"

namespace zoruka {

class InternetJoining : public QObject {
    Q_OBJECT

  public:
    // The internet services (the invitation's reading, the seal) outlive the joining.
    explicit InternetJoining(const InternetServices& internet, QObject* parent = nullptr);

    const std::vector<JoiningStep>& Steps() const { return steps_; }
    // Reads the pasted text; the invitation when it can be joined with, else Failed is told.
    std::optional<Invitation> Read(const QString& text);
    // Calls the invitation's host through sockets made for a link with its join code, each of
    // its addresses in turn, each given timeoutMs.
    void Join(GuestSockets& sockets, const Invitation& invitation, int timeoutMs);
    // The host's link let the guest in.
    void Joined();
    // The connection ended before the host's link answered: the join is over without a word
    // of its own, as the link tells why.
    void Abandon() { over_ = true; }

  signals:
    void StepStarted(zoruka::JoiningStep step);
    void StepDone(zoruka::JoiningStep step, const QString& detail);
    void Failed(zoruka::JoiningFailure why, const QString& detail);

  private:
    void Begin(JoiningStep step);
    void Fail(JoiningFailure why, const QString& detail);
    void CallNext();

    const InternetServices& internet_;
    std::vector<JoiningStep> steps_;
    GuestSockets* sockets_ = nullptr;
    std::vector<InvitationEndpoint> endpoints_;
    std::size_t calling_ = 0;
    int timeoutMs_ = 0;
    bool over_ = false;
};

}  // namespace zoruka
