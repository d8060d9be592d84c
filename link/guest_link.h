#pragma once
// The guest's side of a match across two machines. The guest runs no rules: it shows the
// host's pictures mirrored on its own scene, so that its own cards lie at the bottom, and
// sends what its player means, by its own Device, keys and Right. It plays the countdown and
// its own result sound under its own settings, beeps for its own fouls under its own Beep
// flag, and counts each finished match in its own settings at the host's level, with one save.
//
// A field card the player presses is marked on this board at once, and the mark stays until a
// picture answers that press: the host's answer alone decides what the press did.
//
// Its socket is driven as the host's is (see host_link.h): Connected once the connection
// stands, Receive with every byte read, Pulse every 50 ms or so, DispatchPending after a
// modal box closes, TakeOutgoing to write, PeerClosed when the connection breaks.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine/match_commands.h"
#include "engine/match_end.h"
#include "link/board_link.h"
#include "link/frame_reader.h"
#include "link/link_io.h"
#include "link/link_timings.h"
#include "link/messages.h"
#include "link/peer_watch.h"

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

class GuestLink final : public BoardLink {
  public:
    // own: this machine's settings (Right, the lower side's device and keys, the isse key,
    // Beep, Sound, the tallies); scene: the board this machine shows; outside: its sounds,
    // beep and score save.
    GuestLink(GameSettings& own, BoardScene& scene, MatchOutside& outside, TickSource& linkClock,
              const GuestOptions& options);

    // The connection stands: the hello goes out. A closed link may connect again.
    void Connected();
    void Receive(std::span<const std::uint8_t> bytes);
    void PeerClosed();
    void Pulse();
    void DispatchPending();
    // While held (a modal box of the window's own is open), frames are read and pings
    // answered, but nothing is shown or played; releasing dispatches what waits. A sound
    // error box opened by a frame's own sound holds dispatch by itself.
    void HoldDispatch(bool held);
    std::vector<OutgoingFrame> TakeOutgoing();
    bool PeerToClose() const { return state_ == GuestState::Closed; }
    std::vector<LinkNotice> TakeNotices();
    // Leaves with a goodbye; a match shown is halted on both machines.
    void Leave();

    GuestState State() const { return state_; }
    std::optional<Tick> RoundTripTime() const { return watch_.RoundTripTime(); }
    bool Slow() const { return watch_.Slow(); }
    const LinkCounters& Counters() const { return counters_; }
    // The host's rules and level, once welcomed.
    std::optional<RulesMessage> HostRules() const { return rules_; }
    std::optional<ProgramVersion> HostProgram() const { return hostProgram_; }

    // BoardLink.
    bool RunsRules() const override { return false; }
    void MatchStarting() override {}
    void BoardChanged() override {}
    Presser PresserHere() const override;
    void Press(const BoardCommand& command) override;
    void StopAsked() override;
    MatchState ShownState() const override { return shownState_; }

  private:
    // The guest's own seat is the lower one of its own board; the upper one is the host's.
    static constexpr std::array<bool, SideCount> OwnBoardRemote{false, true};

    Tick Now() const { return clock_.Now(); }
    void Send(const GuestMessage& message);
    void Accept(const HostMessage& message);
    void Apply(const HostMessage& message);
    void SendPress(const FieldPress& field);
    void SendIsse();
    void SendStamp();
    bool Playing() const { return state_ == GuestState::Joined && shownState_ == StatePlaying; }
    void Fail(LinkFault fault);
    bool Shut();
    void Close(NoticeKind kind, LinkFault fault);
    void Notify(const LinkNotice& notice) { notices_.push_back(notice); }

    GameSettings& own_;
    BoardScene& scene_;
    MatchOutside& outside_;
    TickSource& clock_;
    GuestOptions options_;
    GuestState state_ = GuestState::Connecting;
    FrameReader reader_{LongestHostFrame};
    std::deque<HostMessage> pending_;
    std::vector<OutgoingFrame> out_;
    std::vector<LinkNotice> notices_;
    std::optional<RulesMessage> rules_;
    std::optional<ProgramVersion> hostProgram_;
    PeerWatch watch_;
    LinkCounters counters_;
    MatchState shownState_ = StateIdle;
    std::uint32_t shownVersion_ = 0;
    std::uint32_t receivedVersion_ = 0;
    std::uint32_t sequence_ = 0;
    std::uint32_t markedSequence_ = 0;  // the press whose card is marked, until answered
    std::optional<Tick> lastStamp_;
    bool byeReceived_ = false;
    bool dispatching_ = false;
    bool dispatchHeld_ = false;
};

}  // namespace zoruka
