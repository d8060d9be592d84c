#pragma once
// What the host's link and the guest's link share: the frames read from the peer, the frames
// waiting to be written, the notices for the player, the counters, and the watch on the peer
// with its pings and pongs. A driver (net/'s connection, or a test's pipe) moves the bytes:
//
// - it says when a connection stands (Connected), hands the link every byte it reads (Receive) and
// says when the connection broke
//   (PeerClosed);
// - it beats the link (Beat) when the link asks for it (BeatIn): when a ping is due, when the
//   peer's silence would make the link slow or lose it, at a deadline of the handshake, when
//   a held press is due;
// - once the link says OutputWaiting, it writes what TakeOutgoing gives, closes the connection
//   when PeerToClose() says so, and passes TakeNotices on to the player.
//
// The link speaks to its driver at the end of each of its operations, never from inside one,
// so that whatever the driver does then (writing, closing) finds the link whole. Time is the
// link clock handed in, never the table's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "engine/seams.h"
#include "link/board_link.h"
#include "link/frame_reader.h"
#include "link/link_io.h"
#include "link/link_timings.h"
#include "link/messages.h"
#include "link/peer_watch.h"

namespace zoruka {

class LinkDriver {
  public:
    virtual ~LinkDriver() = default;
    // Frames to write, notices to pass on or a connection to close wait in the link: said
    // once until the driver has taken the frames or the notices.
    virtual void OutputWaiting() = 0;
    // Beat the link in this many milliseconds, or not at all: each call replaces the last.
    virtual void BeatIn(std::optional<Tick> in) = 0;
};

class PeerLink : public BoardLink {
  public:
    ~PeerLink() override = default;
    PeerLink(const PeerLink&) = delete;
    PeerLink& operator=(const PeerLink&) = delete;

    // The driver, told of what waits and of the beats wanted; none for a test that polls.
    void SetDriver(LinkDriver* driver);
    void SetBoardWatcher(std::function<void()> boardChanged) override {
        boardChanged_ = std::move(boardChanged);
    }

    // A connection stands: heard from now, nothing read yet.
    virtual void Connected() = 0;
    void Receive(std::span<const std::uint8_t> bytes);
    void PeerClosed();
    void Beat();
    // How long until the link has something to do at a beat; nothing while it waits for a
    // peer, or only for what the master clock's beats bring anyway.
    std::optional<Tick> NextBeatIn() const;
    // How long until something of this machine's, held for its time, is due (a press while
    // the delay is evened out): on time even while the master clock beats the link.
    virtual std::optional<Tick> NextWakeIn() const { return std::nullopt; }
    std::vector<OutgoingFrame> TakeOutgoing();
    virtual bool PeerToClose() const = 0;
    std::vector<LinkNotice> TakeNotices();
    // While held (a modal box of the window's own is open), frames are read and pings
    // answered, but nothing is applied; releasing applies what waits.
    void HoldDispatch(bool held);

    std::optional<Tick> RoundTripTime() const { return watch_.RoundTripTime(); }
    // Whether what the player's status shows of the link (the round trip, slow or not, the
    // state of the match shown, an interruption and the seconds until play goes on) changed
    // since this was last asked; a change is output the
    // driver is told of, as frames and notices are.
    bool TakeStatusChange();
    // The match stands still: the peer has not been heard for a moment. The countdown to go
    // on runs once it is heard again.
    bool Interrupted() const { return watch_.Interrupted(); }
    std::optional<Tick> ResumeIn() const { return watch_.ResumeIn(Now()); }
    bool Slow() const { return watch_.Slow(); }
    const LinkCounters& Counters() const { return counters_; }

  protected:
    // More frames than this waiting for dispatch is more than a player can make while a box
    // is open, and more than a link should keep.
    static constexpr std::size_t MostWaiting = 512;

    PeerLink(TickSource& linkClock, const LinkTimings& timings, std::size_t longestFrame);

    // What each link does with its own messages.
    // A connection stands and its frames are read.
    virtual bool Reading() const = 0;
    // Decodes one frame and takes its message; the fault that ends the link, or None.
    virtual LinkFault TakeFrame(std::span<const std::uint8_t> frame) = 0;
    // Says goodbye with the fault and ends the link.
    virtual void Fail(LinkFault fault) = 0;
    // The peer was silent too long.
    virtual void Lose() = 0;
    // The connection broke.
    virtual void ConnectionBroke() = 0;
    // The link's own part of a beat, before the watch's; false when the peer is not joined
    // and the watch has nothing to do.
    virtual bool BeatJoined(Tick now) = 0;
    virtual bool CanDispatch() const { return true; }
    virtual void DispatchWaiting() = 0;
    // How long until the link's own deadlines or its watch on the peer need a beat.
    virtual std::optional<Tick> DueIn() const = 0;
    // The watch's part of DueIn, for a joined peer.
    Tick WatchDueIn() const { return watch_.NextCheckIn(Now(), timings_, byeReceived_, InMatch()); }
    virtual void SendPing(std::uint32_t nonce) = 0;
    virtual void SendPong(std::uint32_t nonce) = 0;
    // A match is shown: its silence interrupts it before it loses the link.
    virtual bool InMatch() const = 0;
    // The match stands still from now, and goes on from now.
    virtual void MatchInterrupted() {}
    virtual void MatchResumed() {}

    Tick Now() const { return clock_.Now(); }
    const LinkTimings& Timings() const { return timings_; }
    // A fresh connection: nothing read, nothing heard of yet but its arrival.
    void StartReading();
    void SendFrame(std::vector<std::uint8_t> bytes, bool isPicture);
    void Notify(const LinkNotice& notice) { notices_.push_back(notice); }
    void Notify(NoticeKind kind, LinkFault fault = LinkFault::None);
    // Applies what waits, unless dispatch is held or already running.
    void Dispatch();
    // The board this machine shows has changed; the window hears of it at the operation's end.
    void BoardMoved() { boardMoved_ = true; }
    // While the master clock runs, its beats carry the link's, and the driver's wait.
    void SetBeatenByMasterClock(bool beaten) { beatenByMasterClock_ = beaten; }
    // At the end of every operation: tells the driver what waits and the beats wanted, and
    // the window that the board changed.
    void Announce();
    // Tells the driver when the next beat is due, when that changed, also from inside an
    // operation.
    void TellBeats();

    // Pings are answered at once, whatever waits for dispatch; a pong must match a ping.
    template <typename Message>
    bool TookLiveness(const Message& message) {
        if (const auto* ping = std::get_if<PingMessage>(&message)) {
            SendPong(ping->Nonce);
            return true;
        }
        if (const auto* pong = std::get_if<PongMessage>(&message)) {
            if (!watch_.PongReceived(pong->Nonce, Now())) {
                Fail(LinkFault::UnknownNonce);
            }
            return true;
        }
        return false;
    }

    PeerWatch watch_;
    bool byeReceived_ = false;

  private:
    TickSource& clock_;
    LinkTimings timings_;
    std::size_t longestFrame_;
    FrameReader reader_;
    std::vector<OutgoingFrame> out_;
    std::vector<LinkNotice> notices_;
    LinkCounters counters_;
    LinkDriver* driver_ = nullptr;
    std::function<void()> boardChanged_;
    bool outputAnnounced_ = false;
    bool closeTold_ = false;
    std::optional<Tick> beatToldFor_;  // on the link clock
    struct Status {
        std::optional<Tick> RoundTrip;
        bool Slow = false;
        MatchState Shown = StateIdle;
        bool Interrupted = false;
        std::optional<Tick> ResumeSeconds;  // the countdown after an interruption, as shown
        friend bool operator==(const Status&, const Status&) = default;
    };
    Status StatusNow() const;
    Status statusTaken_;
    bool beatenByMasterClock_ = false;
    bool boardMoved_ = false;
    bool dispatching_ = false;
    bool dispatchHeld_ = false;
};

}  // namespace zoruka
