#pragma once
// Two machines in one process: a host link over a real table and a guest link over a scene of
// its own, joined by an in-memory pipe with a delay and a seeded jitter each way, all on one
// manual clock moved a millisecond at a time. Bots play both seats from what each board shows.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "engine/seams.h"
#include "engine/sources.h"
#include "engine/table.h"
#include "link/guest_link.h"
#include "link/host_link.h"

namespace zoruka::testing {

// A click or a key of the person at a linked board, as the board window hands it to its link.
inline void Click(BoardLink& link, int control, int button) {
    link.Press(CommandForClick(link.PresserHere(), control, button));
}
inline void Key(BoardLink& link, std::int32_t keyCode) {
    link.Press(CommandForKey(link.PresserHere(), keyCode));
}

// What a machine's window does with a match's effects, remembered; the scores are also saved
// into the settings' file when it has one.
class TestOutside final : public MatchOutside {
  public:
    TestOutside(GameSettings& settings, RandomSource& random)
        : settings_(settings), random_(random) {}
    void SwitchMasterClock(bool on) override { ClockOn = on; }
    void PlaySound(GameSound sound) override;
    void Beep(int side) override { Beeps.push_back(side); }
    void SaveScores() override;

    bool ClockOn = false;
    std::vector<GameSound> Sounds;
    std::vector<int> Beeps;
    int ScoreSaves = 0;
    std::function<void(GameSound)> OnSound;  // runs inside the play, as a message box would

  private:
    GameSettings& settings_;
    RandomSource& random_;
};

// Bytes one way, each write arriving whole after the delay and a jitter, never overtaking an
// earlier one (the order of a stream).
class OneWay {
  public:
    OneWay(Tick delay, Tick jitter, std::uint64_t seed)
        : delay_(delay), jitter_(jitter), random_(seed) {}

    void Write(Tick now, std::vector<std::uint8_t> bytes);
    // What has arrived by now, in order.
    std::vector<std::vector<std::uint8_t>> Arrived(Tick now);
    void SetDelay(Tick delay) { delay_ = delay; }
    // Drops everything on the way and everything written until Mend.
    void Cut() {
        cut_ = true;
        onTheWay_.clear();
    }
    void Mend() { cut_ = false; }
    // Holds everything on the way and everything written until released, as a drop holds a
    // connection's segments until they are retransmitted.
    void Stall(bool stalled) { stalled_ = stalled; }
    std::int64_t Bytes() const { return bytes_; }

  private:
    Tick delay_;
    Tick jitter_;
    std::mt19937_64 random_;
    std::deque<std::pair<Tick, std::vector<std::uint8_t>>> onTheWay_;
    Tick lastArrival_ = 0;
    std::int64_t bytes_ = 0;
    bool cut_ = false;
    bool stalled_ = false;
};

// A person playing from what its own board shows: after a think time it presses a card that
// fits a pile as shown, calls isse under its go-mark, or declares a field card under its field
// mark. Its own seat is the lower one of the board it looks at.
class BoardBot {
  public:
    BoardBot(Tick thinkLeast, Tick thinkMost, std::uint64_t seed)
        : least_(thinkLeast), most_(thinkMost), random_(seed) {}
    // rules: the host's, for what fits; own: the player's own settings, for its device, keys.
    void Step(Tick now, const BoardScene& view, const GameSettings& rules, const GameSettings& own,
              MatchState shown, BoardLink& link);
    void Pause(bool paused) { paused_ = paused; }

  private:
    int Choose(const BoardScene& view, const GameSettings& rules);
    bool StillSensible(const BoardScene& view, const GameSettings& rules) const;

    Tick least_;
    Tick most_;
    std::mt19937_64 random_;
    std::optional<Tick> due_;
    int control_ = -1;
    bool paused_ = false;
};

// What stands between each link and the pipe, such as a seal: the bytes a link writes pass
// through Outgoing on their way to the pipe, and the bytes that arrive through Incoming on their
// way to the link. Side 0 is the host, 1 the guest.
class DuelSeam {
  public:
    virtual ~DuelSeam() = default;
    virtual std::vector<std::uint8_t> Outgoing(int side, std::vector<std::uint8_t> bytes) = 0;
    virtual std::vector<std::uint8_t> Incoming(int side, std::vector<std::uint8_t> bytes) = 0;
    // What the seam itself has to send now (a handshake's answer), written after the link's.
    virtual std::vector<std::uint8_t> Pending(int side) = 0;
};

struct DuelSetup {
    Tick HostToGuest = 0;  // one way, milliseconds
    Tick GuestToHost = 0;
    Tick Jitter = 0;
    std::uint64_t Seed = 1;
    bool EvenOutDelay = false;
    // How often both links are beaten; their driver beats them every 50 ms.
    Tick BeatEvery = 10;
    std::uint32_t JoinCode = 123456;   // the host's
    std::uint32_t GuestCode = 123456;  // what the guest gives
    LinkTimings Timings;
    GameSettings Host = InitialSettings();
    GameSettings Guest = InitialSettings();
};

class Duel {
  public:
    explicit Duel(const DuelSetup& setup);

    // Connects and says hello; true once both sides are joined.
    bool Join();
    // Connects: the guest's connection stands at the host's door and says hello.
    void Call();
    // Cuts both ways, as a pulled cable does, and mends them.
    void Cut();
    void Mend();
    // Holds both ways, as a dropped network holds a connection, and releases them.
    void Stall(bool stalled);
    // One millisecond: the clock moves, bytes arrive, the host's master clock beats every
    // 50 ms, both links beat every 10 ms, and `between` runs (bots, scripted presses).
    void Step();
    void RunFor(Tick milliseconds);
    // Until the host's match is idle again, or the time runs out; then long enough for the
    // last frames to arrive.
    bool RunMatch(Tick most = 600000);

    std::function<void()> Between;
    // Without one, the links' bytes go on the pipe as they are.
    DuelSeam* Seam = nullptr;

    ManualTickSource Clock;
    GameSettings HostSettings;
    GameSettings GuestSettings;
    BoardScene HostScene;
    BoardScene GuestScene;
    SeededRandom HostRandom;
    SeededRandom GuestRandom;
    TestOutside HostOutside;
    TestOutside GuestOutside;
    RelayingOutside Relay{HostOutside};
    Table HostTable;
    HostLink Host;
    GuestLink Guest;
    OneWay ToGuest;
    OneWay ToHost;
    std::vector<LinkNotice> HostNotices;
    std::vector<LinkNotice> GuestNotices;
    // Every frame each side was given to write, in order.
    std::vector<std::vector<std::uint8_t>> HostFrames;
    std::vector<std::vector<std::uint8_t>> GuestFrames;
    Tick HostLastHeard = 0;  // when the host last received bytes
    Tick GuestLastHeard = 0;
    // The guest's connection while it stands at the host's door.
    std::optional<CallerId> AtTheDoor;

  private:
    void Move();
    void HostHears(std::span<const std::uint8_t> bytes);
    Tick step_ = 0;
    Tick beatEvery_;
};

// Starts a match on the host, as its window does, and runs it through the countdown; true
// once both boards show play.
bool StartPlaying(Duel& d);

// A position where each side's slot 0 holds a card of the race and every other field card
// fits nothing: the lower (host) side aces, the upper (guest) side kings, on the given piles.
void SetPosition(Duel& d, CardCode hostCard, CardCode guestCard, CardCode left = 5,
                 CardCode right = 10);

// A race for pile 0 (top 5): the host's 6 and the guest's 4 each fit it, and once one lies
// there the other does not. Each player reacts a number of milliseconds after the position
// appears on their own board. Both links are beaten as their driver beats them.
struct RaceSetup {
    Tick OneWay = 0;
    Tick Jitter = 0;
    bool EvenOutDelay = false;
    Tick HostReaction = 200;
    Tick GuestReaction = 200;
    std::uint64_t Seed = 1;
};

struct RaceEnd {
    char Winner = '?';  // 'h' the host, 'g' the guest
    bool LoserFouled = false;
};

RaceEnd Race(const RaceSetup& setup);

// Races of two players who react alike: each race draws both reaction times from one spread,
// the same pairs at every delay, so that only the link tells the rows apart.
struct RaceShares {
    int Host = 0;
    int Guest = 0;
    double HostShare() const {
        return Host + Guest > 0 ? static_cast<double>(Host) / (Host + Guest) : 0.0;
    }
};

RaceShares RaceAlike(Tick roundTrip, bool evenOutDelay, int races);

// The host's board as the guest must show it.
BoardPicture GuestViewOfHost(const Duel& duel);
BoardPicture GuestView(const Duel& duel);

}  // namespace zoruka::testing
