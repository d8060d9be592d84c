#include "link/host_link.h"

#include <algorithm>
#include <utility>

#include "engine/match_end.h"
#include "link/join_code.h"

namespace zoruka {
namespace {

// The guest's aim is in its own terms: its left pile is the host's right one.
PileChoice HostPile(PressAim aim) {
    switch (aim) {
        case PressAim::OwnLeft:
            return PileChoice::Right;
        case PressAim::OwnRight:
            return PileChoice::Left;
        case PressAim::Either:
            break;
    }
    // Either, and a value outside the named ones, leaves the pile open.
    return PileChoice::Either;
}

RulesMessage RulesOf(const GameSettings& settings) {
    RulesMessage rules;
    rules.Level = static_cast<std::uint8_t>(std::clamp<int>(settings.Skill, 0, HighestLevelOnWire));
    rules.Flags = static_cast<std::uint8_t>(
        (JokerOn(settings) ? RuleJoker : 0) | (JointOn(settings) ? RuleJoint : 0) |
        (WholeOn(settings) ? RuleWhole : 0) | (CandyOn(settings) ? RuleCandy : 0) |
        (CountOn(settings) ? RuleCount : 0));
    const LevelTimes& times = CurrentTimes(settings);
    rules.Open = std::max(0, times.Open);
    rules.Foul = std::max(0, times.Foul);
    rules.Lock = std::max(0, times.Lock);
    return rules;
}

}  // namespace

HostLink::HostLink(Table& table, RelayingOutside& relay, TickSource& linkClock,
                   const HostOptions& options)
    : PeerLink(linkClock, options.Timings, LongestGuestFrame),
      table_(table),
      relay_(relay),
      options_(options),
      door_(*this, linkClock, options.Timings, options.Program, options.JoinCode),
      flood_(options.Timings.FloodWindow, options.Timings.MostGuestFrames) {
    relay_.Attach(this);
    relay_.Watch(&table_);
    ResetPeer();
}

HostLink::~HostLink() {
    // The relay tests its link for null, so from here on sounds, beeps and saves go to the
    // window's own outside alone. Without this it would call into a destroyed link.
    relay_.Attach(nullptr);
}

// A guest whose match stands still may be coming back over a new connection even before
// this side has seen its old one break.
bool HostLink::WantsPeer() const {
    return !admitted_ && (state_ == HostState::Listening || state_ == HostState::Awaiting ||
                          (state_ == HostState::Joined && watch_.Interrupted()));
}

Admission HostLink::Admit(const HelloMessage& hello) {
    if (!WantsPeer()) {
        return Admission::Busy;
    }
    const bool fresh = hello.Token == RejoinToken{};
    if (state_ == HostState::Listening) {
        // A token now is one of a match that is over.
        if (!fresh) {
            return Admission::WrongToken;
        }
        if (table_.Record.State != StateIdle) {
            return Admission::Busy;
        }
    } else if (fresh ||
               Now() - (state_ == HostState::Awaiting ? awaitingSince_ : watch_.LastHeard()) >=
                   Timings().LongestInterruption) {
        // A fresh join waits for the match; past its limit the match is lost at the next beat.
        return Admission::Busy;
    } else if (!SameToken(hello.Token, token_)) {
        return Admission::WrongToken;
    }
    admitted_ = hello.Program;
    admittedBack_ = !fresh;
    return Admission::In;
}

void HostLink::Connected() {
    if (!admitted_ || (!admittedBack_ && state_ != HostState::Listening)) {
        return;
    }
    LinkNotice joined;
    joined.PeerProgram = *std::exchange(admitted_, std::nullopt);
    if (admittedBack_) {
        // The match goes on where it stood, after the countdown; the guest is shown it whole
        // again, and numbers its presses afresh on this connection.
        ResetConnection();
        StartReading(true);
        joined.Kind = NoticeKind::Rejoined;
    } else {
        ResetPeer();
        StartReading();
        token_ = options_.DrawToken();
        joined.Kind = NoticeKind::Joined;
    }
    state_ = HostState::Joined;
    table_.Remote[1] = true;
    watch_.Joined(Now());
    Send(WelcomeMessage{ProtocolVersion, options_.Program, token_});
    Notify(joined);
    SendRulesIfChanged();
    FlushPicture();
    Announce();
}

void HostLink::StopListening() {
    if (state_ == HostState::Awaiting) {
        EndPeer(NoticeKind::Lost, LinkFault::Lost);
    }
    if (state_ == HostState::Listening) {
        state_ = HostState::Stopped;
        admitted_.reset();
        Notify(NoticeKind::ListeningStopped);
        Announce();
    }
}

void HostLink::ResetPeer() {
    ResetConnection();
    history_.Clear();
}

// What belongs to one connection; a guest that comes back keeps the pictures it was sent.
void HostLink::ResetConnection() {
    pending_.clear();
    effects_.clear();
    lastPicture_.reset();
    lastRules_.reset();
    flood_.Clear();
    lastSequence_ = 0;
    appliedSequence_ = 0;
    answeredSequence_ = 0;
    lastStamp_ = 0;
    peerToClose_ = false;
}

std::vector<std::uint8_t> HostLink::BusyRefusal() const {
    // Handed back instead of queued, because out_ belongs to the guest already connected. The
    // counters do not include it.
    return EncodeHostFrame(RefusalMessage{RefusalReason::Busy, ProtocolVersion, options_.Program});
}

void HostLink::Send(const HostMessage& message) {
    SendFrame(EncodeHostFrame(message), std::holds_alternative<PictureMessage>(message));
}

bool HostLink::Reading() const {
    return state_ == HostState::Joined && !peerToClose_;
}

LinkFault HostLink::TakeFrame(std::span<const std::uint8_t> frame) {
    const Decoded<GuestMessage> decoded = DecodeGuestFrame(frame);
    if (decoded.Fault != LinkFault::None) {
        return decoded.Fault;
    }
    if (flood_.Flooded(Now())) {
        return LinkFault::Flood;
    }
    if (!TookLiveness(decoded.Value)) {
        Accept(decoded.Value);
    }
    return LinkFault::None;
}

void HostLink::Accept(const GuestMessage& message) {
    if (std::holds_alternative<ByeMessage>(message)) {
        byeReceived_ = true;
        pending_.push_back(message);  // after what came before it
        return;
    }
    AcceptGame(message);
}

void HostLink::AcceptGame(const GuestMessage& message) {
    if (std::holds_alternative<HelloMessage>(message)) {
        Fail(LinkFault::WrongState);  // a second hello
        return;
    }
    const Tick now = Now();
    std::uint32_t sequence = 0;
    std::uint32_t seen = 0;
    if (const auto* press = std::get_if<PressMessage>(&message)) {
        sequence = press->Sequence;
        seen = press->SeenVersion;
    } else if (const auto* isse = std::get_if<IsseMessage>(&message)) {
        sequence = isse->Sequence;
        seen = isse->SeenVersion;
    }
    const bool numbered = std::holds_alternative<PressMessage>(message) ||
                          std::holds_alternative<IsseMessage>(message);
    if (numbered) {
        if (sequence != lastSequence_ + 1) {
            Fail(LinkFault::SequenceGap);
            return;
        }
        if (seen > version_) {
            Fail(LinkFault::VersionAhead);
            return;
        }
        lastSequence_ = sequence;
    }
    if (std::holds_alternative<StampMessage>(message)) {
        // A guest stamps at most so often (half of it here, for the jitter of the way); more
        // only repeats what the last one said.
        if (lastStamp_ != 0 && now - lastStamp_ < options_.Timings.StampEvery / 2) {
            return;
        }
        lastStamp_ = now;
    }
    if (pending_.size() >= MostWaiting) {
        Fail(LinkFault::Flood);
        return;
    }
    pending_.push_back(message);
}

void HostLink::DispatchWaiting() {
    if (haltPending_) {
        HaltMatch();
    }
    // This machine's presses due by now go first: each would have acted at its due time,
    // before a guest frame that arrives only now.
    const Tick now = Now();
    while (!held_.empty() && held_.front().Due <= now) {
        const HeldPress held = held_.front();
        held_.pop_front();
        RunCommand(table_, held.Command);
        FlushPicture();
        BoardMoved();
    }
    while (!pending_.empty() && state_ == HostState::Joined && !peerToClose_) {
        const GuestMessage message = pending_.front();
        pending_.pop_front();
        Apply(message);
        FlushPicture();
        BoardMoved();
    }
}

std::optional<Tick> HostLink::NextWakeIn() const {
    if (held_.empty()) {
        return std::nullopt;
    }
    // An engine entry running holds dispatch: the press waits for a later beat.
    const Tick in = std::max<Tick>(0, held_.front().Due - Now());
    return in == 0 && table_.InsideEngine ? MasterClockPeriod : in;
}

void HostLink::Apply(const GuestMessage& message) {
    if (const auto* p = std::get_if<PressMessage>(&message)) {
        FieldPress press;
        press.Side = 1;
        press.Slot = p->Slot;
        press.SeenCard = static_cast<CardCode>(p->SeenCard);
        press.Aim = HostPile(p->Aim);
        press.Device = DeviceFromWire(p->Device);
        press.FromRemote = true;
        press.SeenPiles = history_.SeenTops(p->SeenVersion, Now(), Timings().StaleWithin);
        if (PressFieldCard(table_, press) == PressOutcome::Missed) {
            ++staleMisses_;
        }
        appliedSequence_ = p->Sequence;
    } else if (const auto* isse = std::get_if<IsseMessage>(&message)) {
        CallIsse(table_, 1);
        appliedSequence_ = isse->Sequence;
    } else if (std::holds_alternative<StampMessage>(message)) {
        Stamp(table_);
    } else if (std::holds_alternative<StopRequestMessage>(message)) {
        if (table_.Record.State != StateIdle) {
            StopGame(table_);
            QueueEffect(MatchHaltedMessage{HaltReason::GuestAsked});
        }
    } else if (const auto* bye = std::get_if<ByeMessage>(&message)) {
        EndPeer(bye->Reason == LinkFault::None ? NoticeKind::PeerLeft : NoticeKind::Faulted,
                bye->Reason);
    }
}

// An effect for the guest goes out after the next picture; with no guest there is none.
void HostLink::QueueEffect(const HostMessage& effect) {
    if (state_ == HostState::Joined && !peerToClose_) {
        effects_.push_back(effect);
    }
}

void HostLink::FlushPicture() {
    if (state_ != HostState::Joined || peerToClose_) {
        return;
    }
    const auto state = static_cast<std::uint8_t>(table_.Record.State);
    // A press that changed nothing (a miss, a card already gone) is answered all the same,
    // so that the guest's board stops showing it as waiting. A board not drawn on since the
    // last picture, in the same state, is that picture: most ticks draw nothing.
    const bool unanswered = answeredSequence_ != appliedSequence_;
    if (!lastPicture_ || lastPicture_->State != state ||
        pictureDrawing_ != table_.Scene.ChangeCount() || unanswered) {
        const BoardPicture picture = TakePicture(table_.Scene, state);
        pictureDrawing_ = table_.Scene.ChangeCount();
        if (!lastPicture_ || !(picture == *lastPicture_) || unanswered) {
            ++version_;
            Send(PictureMessage{version_, appliedSequence_, picture});
            history_.Sent(version_, Now(), table_.Record.PileTop);
            lastPicture_ = picture;
            answeredSequence_ = appliedSequence_;
        }
    }
    for (const HostMessage& effect : std::exchange(effects_, {})) {
        Send(effect);
    }
}

void HostLink::SendRulesIfChanged() {
    if (state_ != HostState::Joined || peerToClose_) {
        return;
    }
    const RulesMessage rules = RulesOf(table_.Settings);
    if (!lastRules_ || !(rules == *lastRules_)) {
        Send(rules);
        lastRules_ = rules;
    }
}

void HostLink::Fail(LinkFault fault) {
    Send(ByeMessage{fault});  // a fault of the guest's: nothing after it is read
    EndPeer(NoticeKind::Faulted, fault);
}

// The connection ends: a running match of the guest's halts as Stop does, nothing counted,
// and the host listens again with the same code for the next match.
void HostLink::EndPeer(NoticeKind kind, LinkFault fault) {
    const bool matchRan = table_.Record.State != StateIdle;
    if (matchRan) {
        HaltMatch();
    }
    if (!haltPending_) {
        table_.Remote[1] = false;
    }
    pending_.clear();
    held_.clear();
    effects_.clear();
    peerToClose_ = true;
    if (state_ != HostState::Stopped) {
        state_ = HostState::Listening;
    }
    LinkNotice notice;
    notice.Kind = kind;
    notice.Fault = fault;
    notice.MatchHalted = matchRan;
    Notify(notice);
}

// As Stop does; while an engine entry runs (a box of a failed sound is open) the halt waits
// for it to end.
void HostLink::HaltMatch() {
    if (table_.InsideEngine) {
        haltPending_ = true;
        return;
    }
    haltPending_ = false;
    StopGame(table_);
    BoardMoved();
    if (state_ != HostState::Joined) {
        table_.Remote[1] = false;
    }
}

// A connection lost in a match, the guest not having said goodbye, may come back: the match
// stands still for it until the longest interruption is over.
void HostLink::ConnectionBroke() {
    if (!Reading()) {
        return;
    }
    if (InMatch() && !byeReceived_) {
        AwaitGuest();
    } else {
        EndPeer(NoticeKind::Lost, LinkFault::Lost);
    }
}

void HostLink::AwaitGuest() {
    state_ = HostState::Awaiting;
    awaitingSince_ = watch_.LastHeard();
    // What the lost connection said and has not acted is gone with it, as what it was sent.
    pending_.clear();
    effects_.clear();
    if (watch_.Interrupt()) {
        MatchInterrupted();
    }
}

std::optional<Tick> HostLink::DueIn() const {
    if (haltPending_) {
        // Once the engine entry that holds it ends, which its own end does not tell.
        return table_.InsideEngine ? MasterClockPeriod : 0;
    }
    if (state_ == HostState::Awaiting) {
        // A match stopped meanwhile has nothing to come back to.
        return InMatch() ? std::max<Tick>(0, awaitingSince_ + Timings().LongestInterruption - Now())
                         : 0;
    }
    if (peerToClose_) {
        return std::nullopt;
    }
    if (state_ == HostState::Joined) {
        return WatchDueIn();
    }
    return std::nullopt;
}

bool HostLink::BeatJoined(Tick now) {
    if (haltPending_ && !table_.InsideEngine) {
        HaltMatch();
    }
    if (state_ == HostState::Awaiting) {
        // A match stopped meanwhile has nothing to come back to.
        if (now - awaitingSince_ >= Timings().LongestInterruption || !InMatch()) {
            EndPeer(NoticeKind::Lost, LinkFault::Lost);
        }
        return false;
    }
    return !peerToClose_ && state_ == HostState::Joined;
}

// The guest went silent: the match stands still here too, its clock stopped, so that the
// host's player cannot play on alone.
void HostLink::MatchInterrupted() {
    PauseGame(table_);
}

void HostLink::MatchResumed() {
    ResumeGame(table_);
    FlushPicture();
    Dispatch();
}

void HostLink::StopHosting() {
    if (state_ == HostState::Joined && !peerToClose_) {
        Send(ByeMessage{LinkFault::None});
        state_ = HostState::Stopped;
        if (table_.Record.State != StateIdle) {
            HaltMatch();
        }
        table_.Remote[1] = false;
        peerToClose_ = true;
    } else if (state_ == HostState::Awaiting) {
        if (InMatch()) {
            HaltMatch();
        }
        table_.Remote[1] = false;
    }
    state_ = HostState::Stopped;
    admitted_.reset();
    Announce();
}

void HostLink::MatchStarting() {
    SendRulesIfChanged();
    FlushPicture();
    Announce();
}

void HostLink::BoardChanged() {
    // From a nested event loop inside an engine entry the board may be half drawn: the
    // picture waits for the entry's end.
    if (table_.InsideEngine) {
        return;
    }
    if (haltPending_) {
        HaltMatch();
    }
    SendRulesIfChanged();
    FlushPicture();
    Dispatch();
    Announce();
}

Presser HostLink::PresserHere() const {
    return PresserAt(table_);
}

void HostLink::Press(const BoardCommand& command) {
    if (command.What == BoardCommand::Kind::Nothing) {
        return;
    }
    const bool holding = options_.EvenOutDelay && state_ == HostState::Joined && !peerToClose_;
    if (!holding) {
        RunCommand(table_, command);
        FlushPicture();
        Announce();
        return;
    }
    HeldPress held{command, Now() + watch_.RoundTripTime().value_or(0)};
    // The press saw the piles as they are now; by the time it acts they may have changed, as
    // they may for the guest's.
    held.Command.Press.SeenPiles = table_.Record.PileTop;
    held_.push_back(held);
    Dispatch();
    Announce();
}

void HostLink::StopAsked() {
    const bool running = table_.Record.State != StateIdle;
    held_.clear();
    StopGame(table_);
    if (running) {
        QueueEffect(MatchHaltedMessage{HaltReason::HostStopped});
    }
    FlushPicture();
    Announce();
}

void HostLink::MasterClockSwitched(bool on) {
    SetBeatenByMasterClock(on);
    TellBeats();
}

void HostLink::SoundStarting(GameSound sound) {
    if (sound != GameSound::Countdown && !playTime_) {
        playTime_ = table_.Clock.Now() - table_.Record.PlayStartedAt;
    }
    if (sound == GameSound::Countdown) {
        QueueEffect(SoundMessage{CountdownOnWire});
    }
    FlushPicture();
    // Out before the sound plays: one that fails opens a box.
    Announce();
}

void HostLink::RemoteBeep() {
    // Only queued, so it leaves behind the picture that shows the foul.
    QueueEffect(BeepMessage{});
}

void HostLink::ScoresSaved() {
    const Match& m = table_.Record;
    if (state_ == HostState::Joined && !peerToClose_ && m.Result != MatchResult::None) {
        const Tick playTime = playTime_.value_or(table_.Clock.Now() - m.PlayStartedAt);
        MatchOverMessage over;
        over.GuestOutcome = OutcomeFor(m.Result, 1);
        over.Level = static_cast<std::uint8_t>(
            std::clamp<int>(table_.Settings.Skill, 0, HighestLevelOnWire));
        over.PlayTime = static_cast<std::uint32_t>(std::clamp<Tick>(playTime, 0, LongestPlayTime));
        QueueEffect(over);
        FlushPicture();
    }
    playTime_.reset();
    Announce();
}

}  // namespace zoruka
