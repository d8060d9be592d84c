/*
 * Tells a join over the internet as a run of steps that ends once. Read decodes the pasted text
 * and hands the invitation back; Join then ties the sockets' signals to the steps and calls the
 * addresses in turn. Joined ends the run well and Fail ends it badly, both by setting over_, after
 * which later signals of the sockets are dropped. Only Read clears over_, so it comes before Join.
 */
#include "net/internet_joining.h"

#include "net/internet_hosting.h"

namespace zoruka {

InternetJoining::InternetJoining(const InternetServices& internet, QObject* parent)
    : QObject(parent),
      internet_(internet),
      steps_{JoiningStep::ReadingInvitation, JoiningStep::Connecting, JoiningStep::Sealing,
             JoiningStep::Greeting} {}

void InternetJoining::Begin(JoiningStep step) {
    emit StepStarted(step);
}

void InternetJoining::Fail(JoiningFailure why, const QString& detail) {
    if (over_) {
        return;
    }
    over_ = true;
    emit Failed(why, detail);
}

std::optional<Invitation> InternetJoining::Read(const QString& text) {
    over_ = false;
    Begin(JoiningStep::ReadingInvitation);
    // A paste may bring the blanks and line ends of the message it came in.
    const DecodedInvitation decoded = internet_.DecodeInvitation(text.trimmed().toStdString());
    switch (decoded.Problem) {
        case InvitationProblem::None:
            break;
        case InvitationProblem::NotAnInvitation:
            Fail(JoiningFailure::NotAnInvitation, QString());
            return std::nullopt;
        case InvitationProblem::OtherVersion:
            Fail(JoiningFailure::OtherVersion, QString::number(decoded.Version));
            return std::nullopt;
        case InvitationProblem::Damaged:
            Fail(JoiningFailure::Damaged, QString());
            return std::nullopt;
    }
    // Join uses the first endpoint without a check, so an invitation that decodes well but names
    // no address has to stop here.
    if (decoded.Value.Endpoints.empty()) {
        Fail(JoiningFailure::NoAddress, QString());
        return std::nullopt;
    }
    emit StepDone(JoiningStep::ReadingInvitation, QString());
    return decoded.Value;
}

void InternetJoining::Join(GuestSockets& sockets, const Invitation& invitation, int timeoutMs) {
    sockets_ = &sockets;
    endpoints_ = invitation.Endpoints;
    calling_ = 0;
    timeoutMs_ = timeoutMs;
    // Set before the first call, because the sockets look for the seal when a connection stands.
    sockets.SealWith(internet_, invitation.Secret);
    connect(&sockets, &GuestSockets::Reached, this, [this] {
        if (over_) {
            return;
        }
        const InvitationEndpoint& endpoint = endpoints_[calling_];
        emit StepDone(
            JoiningStep::Connecting,
            QStringLiteral("%1:%2").arg(AddressOf(endpoint).toString()).arg(endpoint.Port));
        Begin(JoiningStep::Sealing);
    });
    connect(&sockets, &GuestSockets::SealOpened, this, [this] {
        if (over_) {
            return;
        }
        emit StepDone(JoiningStep::Sealing, QString());
        Begin(JoiningStep::Greeting);
    });
    connect(&sockets, &GuestSockets::JoinFailed, this, [this](JoinFailure, const QString& detail) {
        if (over_) {
            return;
        }
        // With three addresses, the failures of 0 and 1 call 1 and 2; the third failure makes
        // calling_ 3 and ends the join with that last call's detail.
        if (++calling_ < endpoints_.size()) {
            CallNext();
            return;
        }
        Fail(JoiningFailure::HostNotAnswering, detail);
    });
    // A broken seal ends the join without trying the remaining addresses. over_ needs no check
    // here, as Fail makes it.
    connect(&sockets, &GuestSockets::SealBroken, this, [this](TransportEnd why) {
        switch (why) {
            case TransportEnd::WrongKey:
                Fail(JoiningFailure::WrongKey, QString());
                break;
            case TransportEnd::Tampered:
                Fail(JoiningFailure::Tampered, QString());
                break;
            default:
                Fail(JoiningFailure::NotSealed, QString());
                break;
        }
    });
    Begin(JoiningStep::Connecting);
    CallNext();
}

void InternetJoining::CallNext() {
    const InvitationEndpoint& endpoint = endpoints_[calling_];
    // Each address gets the whole timeout: three at 5000 ms can take about 15 seconds.
    sockets_->Join(AddressOf(endpoint).toString(), endpoint.Port, timeoutMs_);
}

void InternetJoining::Joined() {
    if (over_) {
        return;
    }
    // Keeps a later redial's Reached or SealOpened from telling the steps again.
    over_ = true;
    emit StepDone(JoiningStep::Greeting, QString());
}

}  // namespace zoruka
