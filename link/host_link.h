#pragma once
// The host's side of a match across two machines. This machine's engine is the only
// authority: the guest is the upper seat of the table, remote while joined, and everything
// it sends comes in as a meaning through the engine's front door. After every engine entry
// that changed the board the guest gets a picture of it, then the effects that go with it in
// order: its own beeps (after the picture that shows the foul mark), the countdown sound, and
// at the end of a match its own outcome with the level and the play time it was played at.
//
// The socket is the Qt layer's. It hands every byte it reads to Receive at once, pings being
// answered there and then; the frames of the game are applied only while no engine entry runs
// (a sound error box open in a nested event loop holds them, and DispatchPending applies them
// once it closes). It calls Pulse every 50 ms or so, writes what TakeOutgoing gives, closes
// the connection once PeerToClose() says so, and calls PeerClosed when the connection breaks.
// Time is the link clock handed in, never the table's.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "engine/match_commands.h"
#include "link/board_link.h"
#include "link/board_picture.h"
#include "link/frame_reader.h"
#include "link/link_io.h"
#include "link/link_timings.h"
#include "link/messages.h"
#include "link/peer_watch.h"
#include "link/pile_history.h"

namespace zoruka {

class RelayingOutside;

struct HostOptions {
    LinkTimings Timings;
    ProgramVersion Program;
    std::uint32_t JoinCode = 0;  // DrawJoinCode(), fresh for each hosting
    // Hold this machine's presses for the measured round trip, so that a race for a pile is
    // decided as if both players sat at one table.
    bool EvenOutDelay = false;
};

enum class HostState : std::uint8_t {
    Listening,    // waiting for a guest, with the code of this hosting
    Handshaking,  // a guest connected and has not said hello yet
    Joined,       // the guest plays the upper seat
    Stopped,      // not listening any more: three wrong codes, or StopHosting
};

class HostLink final : public BoardLink {
  public:
    // The table's outside must be `relay`, which the link attaches itself to while it lives.
    HostLink(Table& table, RelayingOutside& relay, TickSource& linkClock,
             const HostOptions& options);
    ~HostLink() override;
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // The socket layer.
    // Listening, with nobody connected: a new connection may be handed to PeerConnected.
    bool WantsPeer() const;
    void PeerConnected();
    // The frame a further connection gets before it is closed.
    std::vector<std::uint8_t> BusyRefusal() const;
    void Receive(std::span<const std::uint8_t> bytes);
    void PeerClosed();
    void Pulse();
    void DispatchPending();
    // While held (a modal box of the window's own is open), frames are read and pings
    // answered, but nothing reaches the engine; releasing dispatches what waits. An engine
    // entry running holds dispatch by itself.
    void HoldDispatch(bool held);
    std::vector<OutgoingFrame> TakeOutgoing();
    // How long until a held press of this machine is due, when one is held: the socket layer
    // calls DispatchPending then, so that it acts at its time and not at the next pulse.
    std::optional<Tick> NextWakeIn() const;
    bool PeerToClose() const { return peerToClose_; }
    std::vector<LinkNotice> TakeNotices();

    // Ends the hosting: a joined guest gets a goodbye and a running match halts.
    void StopHosting();
    void SetEvenOutDelay(bool on) { options_.EvenOutDelay = on; }

    HostState State() const { return state_; }
    std::uint32_t JoinCode() const { return options_.JoinCode; }
    std::optional<Tick> RoundTripTime() const { return watch_.RoundTripTime(); }
    bool Slow() const { return watch_.Slow(); }
    const LinkCounters& Counters() const { return counters_; }
    // Guest presses forgiven as stale views since the hosting began.
    std::int64_t StaleMisses() const { return staleMisses_; }

    // BoardLink.
    bool RunsRules() const override { return true; }
    void MatchStarting() override;
    void BoardChanged() override;
    Presser PresserHere() const override;
    void Press(const BoardCommand& command) override;
    void StopAsked() override;
    MatchState ShownState() const override { return table_.Record.State; }

    // From RelayingOutside, inside the engine.
    void SoundStarting(GameSound sound);
    void RemoteBeep();
    void ScoresSaved();

  private:
    // A press of this machine's person, held while the delay is evened out.
    struct HeldPress {
        BoardCommand Command;
        Tick Due = 0;
    };

    Tick Now() const { return clock_.Now(); }
    bool CanDispatch() const { return !dispatching_ && !dispatchHeld_ && !table_.InsideEngine; }
    void Send(const HostMessage& message);
    void Accept(const GuestMessage& message);
    void AcceptHello(const HelloMessage& hello);
    void AcceptGame(const GuestMessage& message);
    void Apply(const GuestMessage& message);
    void QueueEffect(const HostMessage& effect);
    void FlushPicture();
    void SendRulesIfChanged();
    void Fail(LinkFault fault);
    void EndPeer(NoticeKind kind, LinkFault fault);
    void HaltMatch();
    void Notify(NoticeKind kind, LinkFault fault = LinkFault::None);
    void ResetPeer();

    Table& table_;
    RelayingOutside& relay_;
    TickSource& clock_;
    HostOptions options_;
    HostState state_ = HostState::Listening;
    FrameReader reader_{LongestGuestFrame};
    std::deque<GuestMessage> pending_;
    std::deque<HeldPress> held_;
    std::vector<OutgoingFrame> out_;
    std::vector<LinkNotice> notices_;
    std::vector<HostMessage> effects_;  // sent after the next picture
    std::optional<BoardPicture> lastPicture_;
    std::optional<RulesMessage> lastRules_;
    PileHistory history_;
    PeerWatch watch_;
    LinkCounters counters_;
    std::array<Tick, 50> recentFrames_{};  // arrival times of the guest's last game frames
    std::size_t recentNext_ = 0;
    std::uint32_t version_ = 0;
    std::uint32_t lastSequence_ = 0;
    std::uint32_t appliedSequence_ = 0;
    std::uint32_t answeredSequence_ = 0;  // the last sent picture's acknowledgement
    int wrongCodes_ = 0;
    Tick lastStamp_ = 0;
    std::optional<Tick> refuseAt_;  // a wrong code's refusal, held back against guessing
    std::optional<Tick> playTime_;  // of the match just decided, read at its result sound
    std::int64_t staleMisses_ = 0;
    bool peerToClose_ = false;
    bool byeReceived_ = false;
    bool dispatching_ = false;
    bool dispatchHeld_ = false;
    bool haltPending_ = false;  // a halt asked for while an engine entry ran
};

// The table's outside on a machine that may host: it passes everything to the window's own
// outside and, while a host link is attached, lets the link send the guest its effects. The
// picture goes out before a sound is played, because a sound that fails opens a box.
class RelayingOutside final : public MatchOutside {
  public:
    explicit RelayingOutside(MatchOutside& inner) : inner_(inner) {}

    void Attach(HostLink* link) { link_ = link; }
    // The table whose remote seats decide where a beep goes.
    void Watch(const Table* table) { table_ = table; }

    void SwitchMasterClock(bool on) override { inner_.SwitchMasterClock(on); }
    void PlaySound(GameSound sound) override;
    void Beep(int side) override;
    void SaveScores() override;

  private:
    MatchOutside& inner_;
    HostLink* link_ = nullptr;
    const Table* table_ = nullptr;
};

}  // namespace zoruka
