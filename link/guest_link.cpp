/*
 * Takes the host's frames in two stages and sends the player's moves back. TakeFrame and Accept
 * judge a message as it arrives and put what passes in a queue; DispatchWaiting later hands the
 * queue, in order, to Apply, which changes the board, the sounds and the tallies. So two versions
 * are kept, the newest received and the one on the board. Moves carry a rising sequence number,
 * and the mark on a pressed card waits for a picture that acknowledges its number. Endings go
 * through Shut, except a refusal before joining.
 */
#include "link/guest_link.h"

#include <utility>

#include "link/board_picture.h"

namespace zoruka {
namespace {

// A choice that names neither pile goes out as Either.
PressAim OwnAim(PileChoice aim) {
    switch (aim) {
        case PileChoice::Left:
            return PressAim::OwnLeft;
        case PileChoice::Right:
            return PressAim::OwnRight;
        default:
            break;
    }
    return PressAim::Either;
}

}  // namespace

GuestLink::GuestLink(GameSettings& own, BoardScene& scene, MatchOutside& outside,
                     TickSource& linkClock, const GuestOptions& options)
    : PeerLink(linkClock, options.Timings, LongestHostFrame),
      own_(own),
      scene_(scene),
      outside_(outside),
      options_(options),
      flood_(options.Timings.FloodWindow, options.Timings.MostHostFrames) {}

// Does nothing while a hello is unanswered or the guest is joined, so a second call cannot wipe a
// running match.
void GuestLink::Connected() {
    if (state_ != GuestState::Connecting && state_ != GuestState::Closed) {
        return;
    }
    // A closed link joins again afresh, for the next match.
    StartReading();
    // What the last connection left must go before the hello: a version kept from the old host
    // would make the new host's first pictures look stale. With the counters at 0, the first
    // picture needs version 1 or more and the first press gets number 1, which leaves 0 free to
    // mean that no press is marked.
    flood_.Clear();
    pending_.clear();
    rules_.reset();
    hostProgram_.reset();
    shownState_ = StateIdle;
    shownVersion_ = 0;
    receivedVersion_ = 0;
    sequence_ = 0;
    markedSequence_ = 0;
    scene_.MarkPressed(-1);
    lastStamp_.reset();
    playSeenAt_.reset();
    playEndedAt_.reset();
    state_ = GuestState::HelloSent;
    HelloMessage hello;
    hello.Program = options_.Program;
    hello.Code = options_.JoinCode;
    hello.Device = PlaysWithKeys(own_, 0) ? KeysOnWire : MouseOnWire;
    Send(hello);
    Announce();
}

void GuestLink::Send(const GuestMessage& message) {
    SendFrame(EncodeGuestFrame(message), false);
}

bool GuestLink::Reading() const {
    return state_ == GuestState::HelloSent || state_ == GuestState::Joined;
}

// A fault returned here is the frame's own or a flood. Accept ends the link by itself through
// Fail, so None does not mean that the link is still open.
LinkFault GuestLink::TakeFrame(std::span<const std::uint8_t> frame) {
    const Decoded<HostMessage> decoded = DecodeHostFrame(frame);
    if (decoded.Fault != LinkFault::None) {
        return decoded.Fault;
    }
    // Asked before the liveness messages are sorted out, so those come under the flood limit too.
    if (flood_.Flooded(Now())) {
        return LinkFault::Flood;
    }
    if (!TookLiveness(decoded.Value)) {
        Accept(decoded.Value);
    }
    return LinkFault::None;
}

// Runs on receipt, before anything is shown. Before the welcome just a welcome, a refusal or a bye
// may come; after it, a second welcome or a refusal is a fault.
void GuestLink::Accept(const HostMessage& message) {
    if (state_ == GuestState::HelloSent) {
        if (const auto* welcome = std::get_if<WelcomeMessage>(&message)) {
            if (welcome->Protocol != ProtocolVersion) {
                Fail(LinkFault::OutOfRange);
                return;
            }
            state_ = GuestState::Joined;
            hostProgram_ = welcome->Program;
            watch_.Joined(Now());
            LinkNotice joined;
            joined.Kind = NoticeKind::Joined;
            joined.PeerProgram = welcome->Program;
            Notify(joined);
            return;
        }
        if (const auto* refusal = std::get_if<RefusalMessage>(&message)) {
            LinkNotice refused;
            refused.Kind = NoticeKind::Refused;
            refused.Refusal = refusal->Reason;
            refused.PeerProgram = refusal->Program;
            Notify(refused);
            // Closed directly, without Shut or a bye: no match can be on the board yet.
            state_ = GuestState::Closed;
            return;
        }
        if (!std::holds_alternative<ByeMessage>(message)) {
            Fail(LinkFault::WrongState);
            return;
        }
    } else if (std::holds_alternative<WelcomeMessage>(message) ||
               std::holds_alternative<RefusalMessage>(message)) {
        Fail(LinkFault::WrongState);
        return;
    }
    if (const auto* picture = std::get_if<PictureMessage>(&message)) {
        // Compared with the newest version received, not the one shown, since pictures may still
        // be waiting. With 5 on the board and 7 waiting, a 6 ends the link and an 8 is taken.
        if (picture->Version <= receivedVersion_) {
            Fail(LinkFault::VersionNotRising);
            return;
        }
        receivedVersion_ = picture->Version;
        // A picture waiting for dispatch gives way to a newer one; what came between them
        // stays in its order.
        if (!pending_.empty() && std::holds_alternative<PictureMessage>(pending_.back())) {
            // Just the last in the queue may be replaced. With picture 4, a sound and picture 5
            // waiting, picture 6 takes the place of 5, while 4 and the sound keep their turns.
            pending_.back() = message;
            return;
        }
    }
    if (std::holds_alternative<ByeMessage>(message)) {
        byeReceived_ = true;
    }
    // Tested after the replacement above, so a fresh picture that takes an older one's place does
    // not count against the limit.
    if (pending_.size() >= MostWaiting) {
        Fail(LinkFault::Flood);
        return;
    }
    pending_.push_back(message);
}

void GuestLink::DispatchWaiting() {
    while (!pending_.empty() && state_ != GuestState::Closed) {
        // Copied and removed before it is applied, because Apply may close the link, and Shut then
        // empties the queue. The loop looks at the state again each time for the same reason.
        const HostMessage message = pending_.front();
        pending_.pop_front();
        Apply(message);
    }
}

void GuestLink::Apply(const HostMessage& message) {
    if (const auto* picture = std::get_if<PictureMessage>(&message)) {
        ShowMirrored(picture->Board, scene_);
        BoardMoved();
        shownState_ = static_cast<MatchState>(picture->Board.State);
        shownVersion_ = picture->Version;
        // At or above, not equal, because a picture may have been replaced while it waited. A mark
        // for press 3 is also cleared by a picture that acknowledges 4.
        if (markedSequence_ != 0 && picture->AckSequence >= markedSequence_) {
            markedSequence_ = 0;
            scene_.MarkPressed(-1);
        }
        // Must follow the change of shownState_, which it reads.
        WatchPlay();
    } else if (const auto* rules = std::get_if<RulesMessage>(&message)) {
        rules_ = *rules;
    } else if (std::holds_alternative<SoundMessage>(message)) {
        outside_.PlaySound(GameSound::Countdown);
    } else if (std::holds_alternative<BeepMessage>(message)) {
        if (BeepOn(own_)) {
            outside_.Beep(0);
        }
    } else if (const auto* over = std::get_if<MatchOverMessage>(&message)) {
        // This machine's result: its own sound, counted at the level the match was played at,
        // once for a match this board showed in play and with the time it showed it. A result
        // for any other match is none of this player's.
        if (playSeenAt_) {
            // A result may come before or after the idle board. First seen in play at 1000 and
            // idle at 61000, the match counts 60000 ticks however late the result is; with no idle
            // board yet, the time runs until now. Clearing both times makes a second result for
            // the same match count for nothing.
            const Tick playTime = playEndedAt_.value_or(Now()) - *playSeenAt_;
            playSeenAt_.reset();
            playEndedAt_.reset();
            outside_.PlaySound(ResultSound(over->GuestOutcome));
            CountResult(own_, over->Level, over->GuestOutcome, playTime);
            outside_.SaveScores();
        }
    } else if (const auto* halted = std::get_if<MatchHaltedMessage>(&message)) {
        LinkNotice notice;
        notice.Kind = NoticeKind::MatchHalted;
        notice.Halt = halted->Reason;
        notice.MatchHalted = true;
        Notify(notice);
    } else if (const auto* bye = std::get_if<ByeMessage>(&message)) {
        // A bye without a fault means the host left; one with a fault is passed on as that fault.
        Close(bye->Reason == LinkFault::None ? NoticeKind::PeerLeft : NoticeKind::Faulted,
              bye->Reason);
    }
}

// A match is shown in play from its first board in play until the board goes idle; the
// countdown of a match after one that got no result starts afresh.
void GuestLink::WatchPlay() {
    const Tick now = Now();
    if (shownState_ == StateIdle) {
        // The first idle board fixes the end, and later ones don't move it. The start is kept,
        // since the result may still be on its way.
        if (playSeenAt_ && !playEndedAt_) {
            playEndedAt_ = now;
        }
        return;
    }
    // A board out of idle after an ended match means a new one, so the old times are dropped
    // before this match sets its own.
    if (playEndedAt_) {
        playSeenAt_.reset();
        playEndedAt_.reset();
    }
    if (shownState_ == StatePlaying && !playSeenAt_) {
        playSeenAt_ = now;
    }
}

void GuestLink::Fail(LinkFault fault) {
    if (state_ == GuestState::Closed) {
        return;
    }
    // The bye has to go before Close, which puts the link in its closed state.
    Send(ByeMessage{fault});
    Close(NoticeKind::Faulted, fault);
}

// The link ends: a match shown halts where it stands, its cards staying on the board, and
// this machine plays on its own again. Whether a match was halted.
bool GuestLink::Shut() {
    // Read before the state changes below, or it would always be false.
    const bool matchShown = state_ == GuestState::Joined && shownState_ != StateIdle;
    state_ = GuestState::Closed;
    // Messages still waiting are dropped, a result among them, so nothing more is counted for this
    // match.
    pending_.clear();
    markedSequence_ = 0;
    scene_.MarkPressed(-1);
    if (matchShown) {
        scene_.ShowIdleScreen();
        shownState_ = StateIdle;
        BoardMoved();
    }
    return matchShown;
}

void GuestLink::Close(NoticeKind kind, LinkFault fault) {
    // One ending gives one notice: a connection that breaks after Leave or Fail is passed over
    // here.
    if (state_ == GuestState::Closed) {
        return;
    }
    LinkNotice notice;
    notice.Kind = kind;
    notice.Fault = fault;
    notice.MatchHalted = Shut();
    Notify(notice);
}

void GuestLink::Leave() {
    if (state_ == GuestState::HelloSent || state_ == GuestState::Joined) {
        Send(ByeMessage{LinkFault::None});
    }
    if (state_ != GuestState::Closed) {
        Shut();
    }
    Announce();
}

std::optional<Tick> GuestLink::DueIn() const {
    if (state_ == GuestState::HelloSent) {
        // The same deadline BeatJoined tests. Connected at 1000 with 5000 allowed, at 2500 it is
        // due in 3500; past 6000 it stays at 0.
        return std::max<Tick>(0, watch_.ConnectedAt() + Timings().HelloWithin - Now());
    }
    if (state_ == GuestState::Joined) {
        return WatchDueIn();
    }
    return std::nullopt;
}

bool GuestLink::BeatJoined(Tick now) {
    if (state_ == GuestState::HelloSent) {
        if (now - watch_.ConnectedAt() >= Timings().HelloWithin) {
            Fail(LinkFault::HelloLate);
        }
        return false;
    }
    return state_ == GuestState::Joined;
}

void GuestLink::MatchResumed() {
    // Moves the start forward by the length of the break. Seen at 1000, broken off at 4000 and
    // resumed at 9000, the start becomes 6000; an end at 10000 then gives 4000 ticks of play. A
    // match already ended has its full stretch and is left alone.
    if (interruptedAt_ && playSeenAt_ && !playEndedAt_) {
        *playSeenAt_ += Now() - *interruptedAt_;
    }
    interruptedAt_.reset();
}

void GuestLink::SendPress(const FieldPress& field) {
    if (field.SeenCard == NoCard) {
        // The keys pass over an empty slot, after the sign of life every key gives.
        SendStamp();
        return;
    }
    PressMessage press;
    // Presses and isse share one run of numbers, so the host's acknowledgement covers both.
    press.Sequence = ++sequence_;
    // The version on the board, which is what the player reacted to, even if a newer picture is
    // waiting.
    press.SeenVersion = shownVersion_;
    press.Slot = static_cast<std::uint8_t>(field.Slot);
    press.SeenCard = static_cast<std::uint8_t>(field.SeenCard);
    press.Aim = OwnAim(field.Aim);
    press.Device = DeviceOnWire(field.Device);
    Send(press);
    // A new press takes over the mark, and an answer to the earlier one no longer clears it.
    markedSequence_ = press.Sequence;
    scene_.MarkPressed(BaPic(field.Slot));
    // A press is a sign of life too, so the next stamp is put off by a full StampEvery.
    lastStamp_ = Now();
    Announce();
}

void GuestLink::SendIsse() {
    Send(IsseMessage{++sequence_, shownVersion_});
    lastStamp_ = Now();
    Announce();
}

void GuestLink::SendStamp() {
    const Tick now = Now();
    if (lastStamp_ && now - *lastStamp_ < Timings().StampEvery) {
        return;
    }
    lastStamp_ = now;
    Send(StampMessage{});
    Announce();
}

Presser GuestLink::PresserHere() const {
    return {own_, OwnBoardRemote, scene_};
}

void GuestLink::Press(const BoardCommand& command) {
    // Outside play, or during an interruption, commands are dropped and not kept for later; stamps
    // are dropped as well.
    if (!Playing()) {
        return;
    }
    switch (command.What) {
        case BoardCommand::Kind::Field:
            SendPress(command.Press);
            break;
        case BoardCommand::Kind::Isse:
            SendIsse();
            break;
        case BoardCommand::Kind::Stamp:
            SendStamp();
            break;
        case BoardCommand::Kind::Nothing:
            break;
    }
}

void GuestLink::StopAsked() {
    // Just asks: the board stays as it is until the host's answer comes. The countdown can be
    // stopped too, as any board but an idle one will do.
    if (state_ == GuestState::Joined && shownState_ != StateIdle) {
        Send(StopRequestMessage{});
    }
    Announce();
}

}  // namespace zoruka
