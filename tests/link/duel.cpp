/*
 * Runs a host link and a guest link against each other in one process, and races two players over
 * them. Duel::Step drives it all: it moves the shared clock by a millisecond, hands each link the
 * bytes now due, ticks and beats, runs Between, and lets Move put what the links wrote on the two
 * pipes. A press made in Between thus leaves in the same step and arrives in a later one, even
 * with no delay. The match helpers and races advance time only through Step, and the bots act on
 * what a board shows.
 */
#include "tests/link/duel.h"

#include <algorithm>

#include "engine/match.h"
#include "engine/match_commands.h"
#include "settings/file_settings_storage.h"

namespace zoruka::testing {

void TestOutside::PlaySound(GameSound sound) {
    // Remembered before OnSound runs: the callback may step the duel, and sounds played inside it
    // must come after this one.
    Sounds.push_back(sound);
    if (OnSound) {
        OnSound(sound);
    }
}

void TestOutside::SaveScores() {
    // Counted with or without a file, so a test can check the number of saves without touching the
    // disk.
    ++ScoreSaves;
    if (!settings_.IniPath.empty()) {
        FileSettingsStorage().SaveScores(settings_, random_);
    }
}

void OneWay::Write(Tick now, std::vector<std::uint8_t> bytes) {
    // A seam with nothing pending writes empty bytes at every step; neither those nor bytes lost
    // to a cut are counted or draw a jitter.
    if (cut_ || bytes.empty()) {
        return;
    }
    bytes_ += static_cast<std::int64_t>(bytes.size());
    // Uniform from 0 to jitter_ inclusive: a jitter of 15 takes the remainder by 16.
    const Tick jitter =
        jitter_ > 0 ? static_cast<Tick>(random_() % static_cast<std::uint64_t>(jitter_ + 1)) : 0;
    // Never earlier than the write before it. With a delay of 20, a write at 100 with jitter 15
    // arrives at 135; one at 101 with jitter 0 would arrive at 121 and is held to 135. This keeps
    // the queue sorted, so Arrived can stop at the first write not yet due.
    lastArrival_ = std::max(lastArrival_, now + delay_ + jitter);
    onTheWay_.emplace_back(lastArrival_, std::move(bytes));
}

std::vector<std::vector<std::uint8_t>> OneWay::Arrived(Tick now) {
    std::vector<std::vector<std::uint8_t>> arrived;
    // Arrival times are kept through a stall, so everything overdue comes out together, in order,
    // at the first call after release.
    if (stalled_) {
        return arrived;
    }
    while (!onTheWay_.empty() && onTheWay_.front().first <= now) {
        arrived.push_back(std::move(onTheWay_.front().second));
        onTheWay_.pop_front();
    }
    return arrived;
}

namespace {

// The top card of one of the viewer's piles (0 its left), as its board shows it.
CardCode ShownTop(const BoardScene& view, int pile) {
    // Of the pile's four pictures (4 to 7 for pile 1), the shown one with the highest Z is the
    // top; with none shown the result is NoCard.
    int top = -1;
    for (int f = 0; f < 4; ++f) {
        const int c = DaiPic(pile * 4 + f);
        if (view.IsShown(c) && (top < 0 || view.At(c).Z > view.At(top).Z)) {
            top = c;
        }
    }
    return top < 0 ? NoCard : view.ShownCard(top);
}

}  // namespace

// What the bot would press on this view: a card that fits a pile as shown, its hand under its
// isse mark, or under its field mark its outermost card; -1 for nothing.
int BoardBot::Choose(const BoardScene& view, const GameSettings& rules) {
    const CardCode left = ShownTop(view, 0);
    const CardCode right = ShownTop(view, 1);
    // A random first slot keeps the bot from favouring slot 0 when several cards fit: a start of 3
    // looks at 3, 0, 1, 2.
    const int start = static_cast<int>(random_() % 4);
    for (int k = 0; k < 4; ++k) {
        const int slot = (start + k) % 4;
        const CardCode card = view.ShownCard(BaPic(slot));
        if (card != NoCard && (CanStack(rules, card, left) || CanStack(rules, card, right))) {
            return BaPic(slot);
        }
    }
    if (view.IsShown(GoTePic(0))) {
        return TePic(0);
    }
    if (view.IsShown(GoBaPic(0))) {
        for (int slot = 3; slot >= 0; --slot) {
            if (view.ShownCard(BaPic(slot)) != NoCard) {
                return BaPic(slot);
            }
        }
    }
    return -1;
}

// Step asks this only with a control chosen, so control_ is either the hand or a field slot. Under
// the field mark a card may be pressed though it fits neither pile.
bool BoardBot::StillSensible(const BoardScene& view, const GameSettings& rules) const {
    if (control_ == TePic(0)) {
        return view.IsShown(GoTePic(0));
    }
    const CardCode card = view.ShownCard(control_);
    if (card == NoCard) {
        return false;
    }
    return view.IsShown(GoBaPic(0)) || CanStack(rules, card, ShownTop(view, 0)) ||
           CanStack(rules, card, ShownTop(view, 1));
}

void BoardBot::Step(Tick now, const BoardScene& view, const GameSettings& rules,
                    const GameSettings& own, MatchState shown, BoardLink& link) {
    // Drops a planned press, so that play resumes with a fresh choice and a full think time.
    if (shown != StatePlaying || paused_) {
        due_.reset();
        return;
    }
    // due_ with a control is a press being thought over; due_ without one is the pause after a
    // press; no due_ means the bot is free to choose.
    if (due_) {
        if (now < *due_) {
            return;
        }
        due_.reset();
        if (control_ < 0) {
            return;  // the pause after a press is over
        }
        // A person looks again before pressing: what no longer fits on their board is not
        // pressed. What changed on the way to the board, they cannot see.
        if (!StillSensible(view, rules)) {
            return;
        }
        // A player of the keys presses the key of the slot, or the isse key.
        if (!PlaysWithKeys(own, 0)) {
            Click(link, control_, LeftButton);
        } else if (control_ == TePic(0)) {
            Key(link, own.Isse);
        } else {
            Key(link, own.KeyCode[0][At(control_ - BaPic(0))]);
        }
        // The next choice waits for the board to show what this press did.
        due_ = now + least_ / 2;
        // Makes due_ a pause and not a press: with least_ at 300 the next choice comes 150 ms
        // later at the earliest.
        control_ = -1;
        return;
    }
    control_ = Choose(view, rules);
    if (control_ >= 0) {
        // Uniform from least_ to most_ inclusive, so most_ must not be below least_. When nothing
        // was chosen due_ stays empty and the bot looks again at the next step.
        due_ = now + least_ +
               static_cast<Tick>(random_() % static_cast<std::uint64_t>(most_ - least_ + 1));
    }
}

namespace {

// The code is passed apart from the setup because each side has its own, which lets a test give
// the guest a wrong one.
HostOptions HostOptionsOf(const DuelSetup& setup, std::uint32_t code) {
    HostOptions options;
    options.Timings = setup.Timings;
    options.Program = {2, 0};
    options.JoinCode = code;
    options.EvenOutDelay = setup.EvenOutDelay;
    return options;
}

GuestOptions GuestOptionsOf(const DuelSetup& setup, std::uint32_t code) {
    GuestOptions options;
    options.Timings = setup.Timings;
    options.Program = {2, 0};
    options.JoinCode = code;
    return options;
}

}  // namespace

// Members are built in the header's order, not this list's: settings, scenes and outsides must
// precede the table, and the table and Relay the links that refer to them. Each random source gets
// its own seed: for Seed 1 they are 1, 1001, 3 and 4. The beat is at least 1 because Step divides
// by it.
Duel::Duel(const DuelSetup& setup)
    : HostSettings(setup.Host),
      GuestSettings(setup.Guest),
      HostRandom(setup.Seed),
      GuestRandom(setup.Seed + 1000),
      HostOutside(HostSettings, HostRandom),
      GuestOutside(GuestSettings, GuestRandom),
      HostTable(HostSettings, HostScene, Clock, HostRandom, Relay),
      Host(HostTable, Relay, Clock, HostOptionsOf(setup, setup.JoinCode)),
      Guest(GuestSettings, GuestScene, GuestOutside, Clock, GuestOptionsOf(setup, setup.GuestCode)),
      ToGuest(setup.HostToGuest, setup.Jitter, setup.Seed * 2 + 1),
      ToHost(setup.GuestToHost, setup.Jitter, setup.Seed * 2 + 2),
      beatEvery_(std::max<Tick>(1, setup.BeatEvery)) {
    ShowIdleBoard(HostTable);
    GuestScene.LayoutBoard();
    GuestScene.ShowIdleScreen();
}

void Duel::Move() {
    const Tick now = Clock.Now();
    // The door's frames go out before its closings are taken: a closing empties AtTheDoor, and a
    // last answer to that caller would then match nobody.
    for (HostDoor::Frame& frame : Host.Door().TakeOutgoing()) {
        if (frame.To == AtTheDoor) {
            // The record keeps the frame as the link wrote it, before a seam changes it, so tests
            // can decode it.
            HostFrames.push_back(frame.Bytes);
            ToGuest.Write(
                now, Seam ? Seam->Outgoing(0, std::move(frame.Bytes)) : std::move(frame.Bytes));
        }
    }
    for (const CallerId closed : Host.Door().TakeToClose()) {
        if (closed == AtTheDoor) {
            AtTheDoor.reset();
        }
    }
    for (OutgoingFrame& frame : Host.TakeOutgoing()) {
        HostFrames.push_back(frame.Bytes);
        ToGuest.Write(now,
                      Seam ? Seam->Outgoing(0, std::move(frame.Bytes)) : std::move(frame.Bytes));
    }
    for (OutgoingFrame& frame : Guest.TakeOutgoing()) {
        GuestFrames.push_back(frame.Bytes);
        ToHost.Write(now,
                     Seam ? Seam->Outgoing(1, std::move(frame.Bytes)) : std::move(frame.Bytes));
    }
    if (Seam) {
        ToGuest.Write(now, Seam->Pending(0));
        ToHost.Write(now, Seam->Pending(1));
    }
    for (LinkNotice& n : Host.TakeNotices()) {
        HostNotices.push_back(n);
    }
    for (LinkNotice& n : Guest.TakeNotices()) {
        GuestNotices.push_back(n);
    }
}

void Duel::Call() {
    // The caller must stand at the door before its hello arrives, or HostHears would hand the
    // hello to the link. Nothing travels until the next Step.
    AtTheDoor = Host.Door().Arrived();
    Guest.Connected();
}

bool Duel::Join() {
    Call();
    // A join that never completes costs 10 s of the manual clock, not of real time, and gives
    // false.
    for (int i = 0; i < 10000 && Guest.State() != GuestState::Joined; ++i) {
        Step();
    }
    return Host.State() == HostState::Joined && Guest.State() == GuestState::Joined;
}

void Duel::Cut() {
    ToGuest.Cut();
    ToHost.Cut();
}

void Duel::Stall(bool stalled) {
    ToGuest.Stall(stalled);
    ToHost.Stall(stalled);
}

void Duel::Mend() {
    ToGuest.Mend();
    ToHost.Mend();
}

void Duel::Step() {
    Clock.Advance(1);
    ++step_;
    const Tick now = Clock.Now();
    // Arrivals come before the beats, so a link judges silence with this millisecond's bytes
    // already heard.
    for (auto& bytes : ToGuest.Arrived(now)) {
        GuestLastHeard = now;
        Guest.Receive(Seam ? Seam->Incoming(1, std::move(bytes)) : bytes);
    }
    for (auto& bytes : ToHost.Arrived(now)) {
        HostLastHeard = now;
        HostHears(Seam ? Seam->Incoming(0, std::move(bytes)) : bytes);
    }
    // As the driver wakes the host when a held press is due.
    if (const std::optional<Tick> wake = Host.NextWakeIn(); wake && *wake == 0) {
        // Without this a held press would wait for the next beat, up to 49 ms late when the links
        // are beaten every 50 ms.
        Host.Beat();
    }
    // Runs only while the match has its clock switched on. BoardChanged comes right after the tick
    // so the new picture can leave in this step's Move.
    if (now % MasterClockPeriod == 0 && HostOutside.ClockOn) {
        MasterClockTick(HostTable);
        Host.BoardChanged();
    }
    if (now % beatEvery_ == 0) {
        Host.Door().Beat();
        Host.Beat();
        Guest.Beat();
    }
    if (Between) {
        Between();
    }
    Move();
}

// As the driver does: the bytes of a caller at the door are the door's until its hello lets it
// in, and those after the hello are the link's.
void Duel::HostHears(std::span<const std::uint8_t> bytes) {
    if (AtTheDoor) {
        const HostDoor::Reading reading = Host.Door().Receive(*AtTheDoor, bytes);
        if (!reading.WentIn) {
            return;
        }
        AtTheDoor.reset();
        Host.Connected();
        // One arrival can hold the hello and more: of 40 bytes with 30 read by the door, the last
        // 10 go on to the link, which must be connected first.
        bytes = bytes.subspan(reading.Read);
    }
    Host.Receive(bytes);
}

void Duel::RunFor(Tick milliseconds) {
    for (Tick i = 0; i < milliseconds; ++i) {
        Step();
    }
}

bool Duel::RunMatch(Tick most) {
    Tick ran = 0;
    // A match already idle skips the loop; one still running at the limit gives false, after the
    // extra second all the same.
    while (HostTable.Record.State != StateIdle && ran < most) {
        Step();
        ++ran;
    }
    RunFor(1000);
    return HostTable.Record.State == StateIdle;
}

bool StartPlaying(Duel& d) {
    StartGame(d.HostTable);
    d.Host.MatchStarting();
    for (int i = 0; i < 10000 && (d.HostTable.Record.State != StatePlaying ||
                                  d.Guest.ShownState() != StatePlaying);
         ++i) {
        d.Step();
    }
    return d.Guest.ShownState() == StatePlaying;
}

void SetPosition(Duel& d, CardCode hostCard, CardCode guestCard, CardCode left, CardCode right) {
    Table& t = d.HostTable;
    // Cards run thirteen to a suit, so 14, 27 and 40 are aces and 13, 26 and 39 kings. Piles of
    // rank 5 and 10 take only ranks 4, 6, 9 and 11.
    const CardCode lower[4] = {hostCard, 14, 27, 40};
    const CardCode upper[4] = {guestCard, 13, 26, 39};
    for (int slot = 0; slot < 4; ++slot) {
        // The record and the scene are set together, since the rules read one and the players see
        // the other.
        t.Record.FieldCard[0][At(slot)] = lower[slot];
        t.Record.FieldCard[1][At(slot)] = upper[slot];
        t.Scene.ShowCard(BaPic(slot), lower[slot]);
        t.Scene.ShowCard(BaPic(4 + slot), upper[slot]);
    }
    t.Record.FieldCount = {4, 4};
    PutOnPile(t, 0, left);
    PutOnPile(t, 1, right);
    // Restarts the idle time, so that quiet from before this position does not count towards a
    // stalemate.
    t.Record.LastAction = t.Clock.Now();
    d.Host.BoardChanged();
}

RaceEnd Race(const RaceSetup& race) {
    constexpr CardCode six = 6;
    constexpr CardCode four = 4;
    DuelSetup setup;
    setup.HostToGuest = race.OneWay;
    setup.GuestToHost = race.OneWay;
    setup.Jitter = race.Jitter;
    setup.Seed = race.Seed;
    setup.EvenOutDelay = race.EvenOutDelay;
    setup.BeatEvery = 50;
    setup.Host.Device = {DeviceMouse, DevicePaso};
    setup.Guest.Device = {DeviceMouse, DevicePaso};
    Duel d(setup);
    if (!d.Join()) {
        return {};
    }
    d.RunFor(2000);  // pings have measured the round trip
    if (!StartPlaying(d)) {
        return {};
    }
    SetPosition(d, six, four);
    // The host's scene was set directly, so its player sees the position now; the guest's moment
    // has to be watched for in Between.
    const Tick shownAtHost = d.Clock.Now();
    std::optional<Tick> shownAtGuest;
    bool fouled = false;
    d.Between = [&] {
        const Tick now = d.Clock.Now();
        if (!shownAtGuest && d.GuestScene.ShownCard(BaPic(0)) == four) {
            shownAtGuest = now;
        }
        if (now == shownAtHost + race.HostReaction) {
            Click(d.Host, BaPic(0), LeftButton);
        }
        // With 50 ms each way and a reaction of 99, a position set at T leaves at T+1, shows at
        // T+51, is answered at T+150 and reaches the host at T+200. That beats a host press at
        // T+200, because arrivals come before Between.
        if (shownAtGuest && now == *shownAtGuest + race.GuestReaction) {
            Click(d.Guest, BaPic(0), LeftButton);
        }
        // Latched at each step, as a foul mark may be gone by the end of the run.
        fouled = fouled || d.HostTable.Record.Fouled[0] || d.HostTable.Record.Fouled[1];
    };
    // Covers both reactions, the picture's trip and the press's trip back, with two more trips and
    // 500 ms to spare: 1100 ms for reactions of 200 and 50 ms each way without jitter.
    d.RunFor(race.HostReaction + race.GuestReaction + 4 * (race.OneWay + race.Jitter) + 500);
    const CardCode top = d.HostTable.Record.PileTop[0];
    // If neither card landed the winner is '?', as when the join or start failed, and RaceAlike
    // counts that race for neither side.
    return {top == six ? 'h' : (top == four ? 'g' : '?'), fouled};
}

RaceShares RaceAlike(Tick roundTrip, bool evenOutDelay, int races) {
    // A person answers a change they are waiting for in a quarter of a second or so.
    constexpr Tick fastest = 200;
    constexpr Tick slowest = 320;
    std::mt19937_64 reactions(2027);
    RaceShares shares;
    for (int i = 0; i < races; ++i) {
        RaceSetup race;
        // A round trip of 100 becomes 50 ms each way with a jitter of up to 5.
        race.OneWay = roundTrip / 2;
        race.Jitter = roundTrip / 20;
        race.EvenOutDelay = evenOutDelay;
        race.HostReaction = fastest + static_cast<Tick>(reactions() % (slowest - fastest + 1));
        race.GuestReaction = fastest + static_cast<Tick>(reactions() % (slowest - fastest + 1));
        race.Seed = static_cast<std::uint64_t>(i) + 1;
        const RaceEnd end = Race(race);
        shares.Host += end.Winner == 'h' ? 1 : 0;
        shares.Guest += end.Winner == 'g' ? 1 : 0;
    }
    return shares;
}

BoardPicture GuestViewOfHost(const Duel& duel) {
    BoardPicture picture = Mirrored(
        TakePicture(duel.HostScene, static_cast<std::uint8_t>(duel.HostTable.Record.State)));
    // A linked guest's board shows no start button, while the host's may, so the expected picture
    // hides it.
    picture.Controls[CmdStart].Visible = false;
    return picture;
}

BoardPicture GuestView(const Duel& duel) {
    return TakePicture(duel.GuestScene, static_cast<std::uint8_t>(duel.Guest.ShownState()));
}

}  // namespace zoruka::testing
