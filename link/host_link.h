#pragma once
// The host's side of a match across two machines. This machine's engine is the only
// authority: the guest is the upper seat of the table, remote while joined, and everything
// it sends comes in as a meaning through the engine's front door. After every engine entry
// that changed the board the guest gets a picture of it, then the effects that go with it in
// order: its own beeps (after the picture that shows the foul mark), the countdown sound, and
// at the end of a match its own outcome with the level and the play time it was played at.
//
// Every connection first stands at the link's door (link/host_door.h) until its hello lets it
// in; the driver then attaches it as the link's connection (Connected).
//
// Its driver (see peer_link.h) hands it every byte read at once, pings being answered there
// and then; the frames of the game are applied only while no engine entry runs (a sound error
// box open in a nested event loop holds them until it closes). While the table's master clock
// runs, the window beats the link with it (MasterClockBeat) and the driver's own beats stop.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/match_commands.h"
#include "link/board_picture.h"
#include "link/flood_watch.h"
#include "link/host_door.h"
#include "link/join_code.h"
#include "link/link_io.h"
#include "link/link_timings.h"
#include "link/messages.h"
#include "link/peer_link.h"
#include "link/pile_history.h"
#include "link/relaying_outside.h"

namespace zoruka {

struct HostOptions {
    LinkTimings Timings;
    ProgramVersion Program;
    std::uint32_t JoinCode = 0;  // DrawJoinCode(), fresh for each hosting
    // Hold this machine's presses for the measured round trip, so that a race for a pile is
    // decided as if both players sat at one table.
    bool EvenOutDelay = false;
    // Draws the token each joined guest is given to come back with.
    std::function<RejoinToken()> DrawToken = DrawRejoinToken;
};

enum class HostState : std::uint8_t {
    Listening,  // waiting for a guest, with the code of this hosting
    Joined,     // the guest plays the upper seat
    Awaiting,   // the guest's connection was lost in a match, which waits for it to come back
    Stopped,    // not listening any more: three wrong codes, or StopHosting
};

class HostLink final : public PeerLink {
  public:
    // The table's outside must be `relay`, which the link attaches itself to while it lives.
    HostLink(Table& table, RelayingOutside& relay, TickSource& linkClock,
             const HostOptions& options);
    ~HostLink() override;
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // The driver.
    // Where every connection says hello; it lets the first with the right code in.
    HostDoor& Door() { return door_; }
    // Listening with no guest, or waiting for the guest to come back: a caller may come in.
    bool WantsPeer() const;
    // From the door: a hello with the right code. Listening, a fresh join is in unless this
    // machine's own match runs. While the match stands still for a guest who lost its
    // connection, only that guest's token is in, a fresh join is busy and another token wrong.
    Admission Admit(const HelloMessage& hello);
    // The connection of the caller let in stands: the guest is welcomed and joined, or welcomed
    // back to the match where it stood.
    void Connected() override;
    // From the door: three wrong codes stop the hosting, and this machine's player is told.
    void StopListening();
    // The frame a further connection gets before it is closed.
    std::vector<std::uint8_t> BusyRefusal() const;
    bool PeerToClose() const override { return peerToClose_; }
    // When a press of this machine is held: how long until it is due.
    std::optional<Tick> NextWakeIn() const override;

    // Ends the hosting: a joined guest gets a goodbye and a running match halts.
    void StopHosting();
    void SetEvenOutDelay(bool on) { options_.EvenOutDelay = on; }

    HostState State() const { return state_; }
    std::uint32_t JoinCode() const { return options_.JoinCode; }
    // Guest presses forgiven as stale views since the hosting began.
    std::int64_t StaleMisses() const { return staleMisses_; }

    // BoardLink.
    bool RunsRules() const override { return true; }
    void BoardChanged() override;
    Presser PresserHere() const override;
    void Press(const BoardCommand& command) override;
    void StopAsked() override;
    void MatchStarting() override;
    void MasterClockBeat() override { Beat(); }
    MatchState ShownState() const override { return table_.Record.State; }

    // From RelayingOutside, inside the engine.
    void MasterClockSwitched(bool on);
    void SoundStarting(GameSound sound);
    void RemoteBeep();
    void ScoresSaved();

  protected:
    // PeerLink.
    bool Reading() const override;
    LinkFault TakeFrame(std::span<const std::uint8_t> frame) override;
    void Fail(LinkFault fault) override;
    void Lose() override { EndPeer(NoticeKind::Lost, LinkFault::Lost); }
    void ConnectionBroke() override;
    bool BeatJoined(Tick now) override;
    // An engine entry running holds dispatch by itself, and so does an interrupted match:
    // what the guest sent, and this machine's held presses, wait until it goes on.
    bool CanDispatch() const override { return !table_.InsideEngine && !watch_.Interrupted(); }
    void DispatchWaiting() override;
    std::optional<Tick> DueIn() const override;
    void SendPing(std::uint32_t nonce) override { Send(PingMessage{nonce}); }
    void SendPong(std::uint32_t nonce) override { Send(PongMessage{nonce}); }
    bool InMatch() const override { return table_.Record.State != StateIdle; }
    void MatchInterrupted() override;
    void MatchResumed() override;

  private:
    // A press of this machine's person, held while the delay is evened out.
    struct HeldPress {
        BoardCommand Command;
        Tick Due = 0;
    };

    void Send(const HostMessage& message);
    void Accept(const GuestMessage& message);
    void AcceptGame(const GuestMessage& message);
    void Apply(const GuestMessage& message);
    void QueueEffect(const HostMessage& effect);
    void FlushPicture();
    void SendRulesIfChanged();
    void EndPeer(NoticeKind kind, LinkFault fault);
    void HaltMatch();
    void ResetPeer();
    void ResetConnection();
    void AwaitGuest();

    Table& table_;
    RelayingOutside& relay_;
    HostOptions options_;
    HostDoor door_;
    HostState state_ = HostState::Listening;
    std::optional<ProgramVersion> admitted_;  // the program of the caller let in, till it stands
    bool admittedBack_ = false;               // ... which comes back to its match
    RejoinToken token_{};                     // the joined guest's
    Tick awaitingSince_ = 0;                  // when the guest lost was last heard
    std::deque<GuestMessage> pending_;
    std::deque<HeldPress> held_;
    std::vector<HostMessage> effects_;  // sent after the next picture
    std::optional<BoardPicture> lastPicture_;
    std::uint64_t pictureDrawing_ = 0;  // the scene's ChangeCount when it was last taken
    std::optional<RulesMessage> lastRules_;
    PileHistory history_;
    FloodWatch flood_;
    std::uint32_t version_ = 0;
    std::uint32_t lastSequence_ = 0;
    std::uint32_t appliedSequence_ = 0;
    std::uint32_t answeredSequence_ = 0;  // the last sent picture's acknowledgement
    Tick lastStamp_ = 0;
    std::optional<Tick> playTime_;  // of the match just decided, read at its result sound
    std::int64_t staleMisses_ = 0;
    bool peerToClose_ = false;
    bool haltPending_ = false;  // a halt asked for while an engine entry ran
};

}  // namespace zoruka
