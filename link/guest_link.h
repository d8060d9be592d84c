#pragma once
// The guest's side of a match across two machines. The guest runs no rules: it shows the
// host's pictures mirrored on its own scene, so that its own cards lie at the bottom, and
// sends what its player means, by its own Device, keys and Right. It plays the countdown and
// its own result sound under its own settings, beeps for its own fouls under its own Beep
// flag, and counts each finished match in its own settings at the host's level, with one save:
// only a match it showed in play, once, with the play time its own clock saw.
//
// A field card the player presses is marked on this board at once, and the mark stays until a
// picture answers that press: the host's answer alone decides what the press did.
//
// Its driver moves its bytes as the host's does (see peer_link.h), and says Connected once the
// connection stands.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine/match_commands.h"
#include "engine/match_end.h"
#include "link/flood_watch.h"
#include "link/link_io.h"
#include "link/link_timings.h"
#include "link/messages.h"
#include "link/peer_link.h"

namespace zoruka {

struct GuestOptions {
    LinkTimings Timings;
    ProgramVersion Program;
    std::uint32_t JoinCode = 0;  // as the host's player read it out
};

enum class GuestState : std::uint8_t {
    Connecting,  // waiting for the connection
    HelloSent,   // waiting for the host's welcome
    Joined,      // playing, or waiting for the host's Start
    Closed,
};

class GuestLink final : public PeerLink {
  public:
    // own: this machine's settings (Right, the lower side's device and keys, the isse key,
    // Beep, Sound, the tallies); scene: the board this machine shows; outside: its sounds,
    // beep and score save.
    GuestLink(GameSettings& own, BoardScene& scene, MatchOutside& outside, TickSource& linkClock,
              const GuestOptions& options);

    // The connection stands: the hello goes out. A closed link may connect again.
    void Connected() override;
    bool PeerToClose() const override { return state_ == GuestState::Closed; }
    // Leaves with a goodbye; a match shown is halted on both machines.
    void Leave();

    GuestState State() const { return state_; }
    // The host's rules and level, once welcomed.
    std::optional<RulesMessage> HostRules() const { return rules_; }
    std::optional<ProgramVersion> HostProgram() const { return hostProgram_; }

    // BoardLink.
    bool RunsRules() const override { return false; }
    void MatchStarting() override {}
    void MasterClockBeat() override {}
    void BoardChanged() override {}
    Presser PresserHere() const override;
    void Press(const BoardCommand& command) override;
    void StopAsked() override;
    MatchState ShownState() const override { return shownState_; }

  protected:
    // PeerLink. A sound error box opened by a frame's own sound holds dispatch by itself.
    bool Reading() const override;
    LinkFault TakeFrame(std::span<const std::uint8_t> frame) override;
    void Fail(LinkFault fault) override;
    void Lose() override { Close(NoticeKind::Lost, LinkFault::Lost); }
    void ConnectionBroke() override { Close(NoticeKind::Lost, LinkFault::Lost); }
    bool BeatJoined(Tick now) override;
    void DispatchWaiting() override;
    std::optional<Tick> DueIn() const override;
    void SendPing(std::uint32_t nonce) override { Send(PingMessage{nonce}); }
    void SendPong(std::uint32_t nonce) override { Send(PongMessage{nonce}); }
    bool InMatch() const override {
        return state_ == GuestState::Joined && shownState_ != StateIdle;
    }
    // The host's clock stood still meanwhile: so does the play time this board measures.
    void MatchInterrupted() override { interruptedAt_ = Now(); }
    void MatchResumed() override;

  private:
    // The guest's own seat is the lower one of its own board; the upper one is the host's.
    static constexpr std::array<bool, SideCount> OwnBoardRemote{false, true};
    void Send(const GuestMessage& message);
    void Accept(const HostMessage& message);
    void Apply(const HostMessage& message);
    void WatchPlay();
    void SendPress(const FieldPress& field);
    void SendIsse();
    void SendStamp();
    // While the match is interrupted, presses are not sent: the host's match stands still.
    bool Playing() const {
        return state_ == GuestState::Joined && shownState_ == StatePlaying && !watch_.Interrupted();
    }
    bool Shut();
    void Close(NoticeKind kind, LinkFault fault);

    GameSettings& own_;
    BoardScene& scene_;
    MatchOutside& outside_;
    GuestOptions options_;
    GuestState state_ = GuestState::Connecting;
    std::deque<HostMessage> pending_;
    std::optional<RulesMessage> rules_;
    std::optional<ProgramVersion> hostProgram_;
    MatchState shownState_ = StateIdle;
    std::uint32_t shownVersion_ = 0;
    std::uint32_t receivedVersion_ = 0;
    std::uint32_t sequence_ = 0;
    std::uint32_t markedSequence_ = 0;  // the press whose card is marked, until answered
    std::optional<Tick> lastStamp_;
    // The match shown: when its first board in play was shown, and when it left play; the
    // host's result counts only for such a match, once, over this stretch of the link clock.
    std::optional<Tick> playSeenAt_;
    std::optional<Tick> playEndedAt_;
    std::optional<Tick> interruptedAt_;
    FloodWatch flood_;
};

}  // namespace zoruka
