/*
 * Plays arbitrary bytes to a host or a guest and returns a broken rule as a sentence, or an empty
 * string when all held. The input is cut into records, each a time step and some received bytes:
 * the clock advances, the link takes the bytes and beats, and what it sends or holds is checked
 * before the next record. CheckHostStream uses the input twice on fresh machines, first at the
 * door and then from a joined guest in a started match; CheckGuestStream uses it once on a
 * welcomed guest. Time comes from the input and the host's random seed from its size, so a failing
 * input can be replayed.
 */
#include "link/fuzz/stream_properties.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "engine/match_commands.h"
#include "engine/recording_outside.h"
#include "engine/sources.h"
#include "link/guest_link.h"
#include "link/host_link.h"

namespace zoruka {
namespace {

// Calls step(advance, bytes) for each record of the input.
template <typename Step>
void ForEachRecord(std::span<const std::uint8_t> input, Step step) {
    std::size_t at = 0;
    // A record needs its time byte and its length byte; a single byte left at the end is ignored.
    while (at + 2 <= input.size()) {
        const std::uint8_t advance = input[at];
        // The length is cut to what remains, so every input is usable: 5, 200, 1, 2, 3 gives one
        // record with advance 5 and the three bytes 1, 2, 3.
        const std::size_t length = std::min<std::size_t>(input[at + 1], input.size() - at - 2);
        step(advance, input.subspan(at + 2, length));
        at += 2 + length;
    }
}

// Nothing is sent after a goodbye, and a link says goodbye at most once.
class ByeWatch {
  public:
    // One watch must see all batches of a link in order, because the goodbye count carries over
    // from call to call.
    template <typename Decode>
    std::string Note(const std::vector<OutgoingFrame>& frames, Decode decode) {
        for (const OutgoingFrame& frame : frames) {
            if (byes_ > 0) {
                return "a frame was sent after the goodbye";
            }
            // The two length bytes are skipped, since the decoder takes a frame from its type byte
            // on.
            const auto decoded = decode(std::span(frame.Bytes).subspan(2));
            if (decoded.Fault != LinkFault::None) {
                return "a frame it sent does not decode";
            }
            if (std::holds_alternative<ByeMessage>(decoded.Value)) {
                ++byes_;
            }
        }
        return {};
    }

  private:
    int byes_ = 0;
};

// Every card of the deck once: in the hands (the deck's undrawn part), on the field or played
// onto the piles; the counts agree with the cards.
std::string CheckLedger(const Table& table, int deckSize) {
    const Match& m = table.Record;
    std::array<bool, CardImageCount> seen{};
    int held = 0;
    // Marks a card as seen and is false for one that is out of range or already marked. The range
    // is tested first, so that the card can index the array.
    const auto note = [&](CardCode card) {
        if (card <= NoCard || card >= CardImageCount || seen[At(card)]) {
            return false;
        }
        seen[At(card)] = true;
        ++held;
        return true;
    };
    // Deck positions count from 1, so the last one is DeckCount() itself.
    for (int position = 1; position <= table.Cards.DeckCount(); ++position) {
        if (!note(table.Cards.At(position))) {
            return "a card of the hands is doubled or unknown";
        }
    }
    for (int side = 0; side < SideCount; ++side) {
        int onField = 0;
        for (int slot = 0; slot < SlotCount; ++slot) {
            const CardCode card = m.FieldCard[At(side)][At(slot)];
            if (card != NoCard) {
                ++onField;
                if (!note(card)) {
                    return "a field card is doubled or unknown";
                }
            }
        }
        if (onField != m.FieldCount[At(side)]) {
            return "a field count disagrees with the field";
        }
    }
    if (m.HandCount[0] + m.HandCount[1] != table.Cards.DeckCount()) {
        return "the hand counts disagree with the deck";
    }
    // Only an excess is wrong: a card played onto a pile is in neither a hand nor a field, so the
    // number held may fall below the deck size during a match.
    if (held > deckSize) {
        return "more cards than the deck holds";
    }
    return {};
}

// The card code is checked on hidden controls too. A control with a parent is measured from the
// parent's corner, so it is compared with the parent's size and not with the board's.
std::string CheckSceneInsideBoard(const BoardScene& scene) {
    for (int c = 0; c < ControlCount; ++c) {
        const Control& control = scene.At(c);
        const Rect r = scene.BoundsOnBoard(c);
        if (control.Parent < 0) {
            if (r.Left < 0 || r.Top < 0 || r.Left + r.Width > BoardWidth ||
                r.Top + r.Height > BoardHeight) {
                return "a control of the guest's board lies outside it";
            }
        } else {
            const Control& parent = scene.At(control.Parent);
            if (control.Left < 0 || control.Top < 0 ||
                control.Left + control.Width > parent.Width ||
                control.Top + control.Height > parent.Height) {
                return "a label or lamp of the guest's board lies outside its parent";
            }
        }
        if (control.Card < 0 || control.Card >= CardImageCount) {
            return "the guest's board shows an unknown card";
        }
    }
    return {};
}

LinkTimings Timings() {
    return LinkTimings{};
}

// A hosting machine on a real table, its board idle.
struct HostMachine {
    // The members are built in the order they are declared, and each one refers to those above it:
    // the relay to the recorder, the table to the first five and the relay, the host to the table.
    // Moving one up would hand out a reference to something not yet built.
    explicit HostMachine(std::uint64_t seed) : Random(seed) {
        Settings.Device = {DeviceMouse, DevicePaso};
        ShowIdleBoard(Table);
    }
    static HostOptions Options() {
        HostOptions options;
        options.Timings = Timings();
        options.Program = {2, 0};
        // The hello in CheckHostStream must carry this same code and program version.
        options.JoinCode = 4242;
        return options;
    }

    GameSettings Settings = InitialSettings();
    BoardScene Scene;
    ManualTickSource Clock;
    SeededRandom Random;
    RecordingOutside Inner;
    RelayingOutside Relay{Inner};
    zoruka::Table Table{Settings, Scene, Clock, Random, Relay};
    HostLink Host{Table, Relay, Clock, Options()};
};

// The bytes said at the host's door: each record by a new caller when its time byte is odd,
// so that several stand there at once, and otherwise by the latest. The door holds no more
// than its callers, writes nothing to one it sent away, and the host's player hears of
// nobody who did not come in.
std::string CheckDoorStream(std::span<const std::uint8_t> input) {
    HostMachine machine(input.size());
    HostLink& host = machine.Host;
    std::vector<CallerId> callers;
    std::vector<CallerId> sentAway;
    bool cameIn = false;
    std::string problem;
    ForEachRecord(input, [&](std::uint8_t advance, std::span<const std::uint8_t> bytes) {
        if (!problem.empty()) {
            return;
        }
        machine.Clock.Advance(advance);
        // The first record brings a caller whatever its time byte, so callers.back() below always
        // exists.
        if (callers.empty() || (advance & 1) != 0) {
            callers.push_back(host.Door().Arrived());
        }
        const HostDoor::Reading reading = host.Door().Receive(callers.back(), bytes);
        // Checked before the rest is cut off below, as subspan past the end is undefined.
        if (reading.Read > bytes.size()) {
            problem = "the door read more than it was given";
            return;
        }
        if (reading.WentIn) {
            cameIn = true;
            host.Connected();
            // One record may hold the hello and more after it; the bytes the door did not read
            // belong to the link.
            host.Receive(bytes.subspan(reading.Read));
        }
        host.Door().Beat();
        for (const HostDoor::Frame& frame : host.Door().TakeOutgoing()) {
            // Compared with the callers closed in earlier records only. Those closed now are added
            // afterwards, so a last frame to a caller may leave in the same beat that closes it.
            if (std::find(sentAway.begin(), sentAway.end(), frame.To) != sentAway.end()) {
                problem = "the door wrote to a caller it had sent away";
            } else if (DecodeHostFrame(std::span(frame.Bytes).subspan(2)).Fault !=
                       LinkFault::None) {
                problem = "a frame the door sent does not decode";
            }
        }
        const std::vector<CallerId> closed = host.Door().TakeToClose();
        sentAway.insert(sentAway.end(), closed.begin(), closed.end());
        if (host.Door().Callers() > HostDoor::MostCallers) {
            problem = "more callers stand at the door than it holds";
        }
        for (const LinkNotice& notice : host.TakeNotices()) {
            if (!cameIn && notice.Kind != NoticeKind::ListeningStopped) {
                problem = "the host's player heard of a caller who never came in";
            }
        }
        // Emptied without a look, because this pass judges only the door's own frames.
        host.TakeOutgoing();
    });
    return problem;
}

}  // namespace

std::string CheckHostStream(std::span<const std::uint8_t> input) {
    if (std::string atTheDoor = CheckDoorStream(input); !atTheDoor.empty()) {
        return atTheDoor;
    }
    HostMachine machine(input.size());
    const GameSettings& settings = machine.Settings;
    ManualTickSource& clock = machine.Clock;
    const RecordingOutside& inner = machine.Inner;
    Table& table = machine.Table;
    HostLink& host = machine.Host;
    const CallerId guest = host.Door().Arrived();
    // A complete and valid hello, so that the input starts behind the door and reaches the code
    // for a joined guest.
    host.Door().Receive(guest, EncodeGuestFrame(HelloMessage{ProtocolVersion, {2, 0}, 4242, 1}));
    host.Connected();
    if (host.State() != HostState::Joined) {
        return "the hello did not join";
    }
    StartGame(table);
    host.MatchStarting();
    // 52 suited cards and, under Joker, the joker: a card never appears or vanishes.
    const int deckSize = table.Cards.DeckCount() + 8;
    // Eight cards lie on the field after the deal, so the deck must still count 44, or 45 with the
    // joker.
    if (deckSize != (JokerOn(settings) ? 53 : 52)) {
        return "the deal did not use the whole deck";
    }
    ByeWatch byes;
    // The frames of the join and the start are noted first, so that a goodbye among them already
    // forbids all later ones.
    std::string problem = byes.Note(host.TakeOutgoing(), DecodeHostFrame);
    Tick sinceTick = 0;
    ForEachRecord(input, [&](std::uint8_t advance, std::span<const std::uint8_t> bytes) {
        if (!problem.empty()) {
            return;
        }
        clock.Advance(advance);
        host.Receive(bytes);
        host.Beat();
        // Time short of a full period is kept for the next records, so many small steps still add
        // up to a beat.
        sinceTick += advance;
        // The master clock beats as often as the time moved allows.
        for (; sinceTick >= MasterClockPeriod; sinceTick -= MasterClockPeriod) {
            // Asked again for each beat, so that a beat which stops the clock also ends the ones
            // still due.
            if (inner.ClockOn) {
                MasterClockTick(table);
                host.BoardChanged();
            }
        }
        problem = byes.Note(host.TakeOutgoing(), DecodeHostFrame);
        if (problem.empty()) {
            problem = CheckLedger(table, deckSize);
        }
        // Losing the guest is allowed at any record, but the seat must have been given back by the
        // end of that same record.
        if (problem.empty() && host.State() != HostState::Joined && table.Remote[1]) {
            problem = "a guest no longer joined still holds the upper seat";
        }
    });
    return problem;
}

std::string CheckGuestStream(std::span<const std::uint8_t> input) {
    GameSettings settings = InitialSettings();
    BoardScene scene;
    scene.LayoutBoard();
    scene.ShowIdleScreen();
    ManualTickSource clock;
    RecordingOutside outside;
    GuestOptions options;
    options.Timings = Timings();
    options.Program = {2, 0};
    options.JoinCode = 4242;
    GuestLink guest(settings, scene, outside, clock, options);
    guest.Connected();
    // The welcome is fed in before the input, for a guest that has not joined would not be the one
    // under test.
    guest.Receive(EncodeHostFrame(WelcomeMessage{ProtocolVersion, {2, 0}}));
    if (guest.State() != GuestState::Joined) {
        return "the welcome did not join";
    }
    ByeWatch byes;
    std::string problem = byes.Note(guest.TakeOutgoing(), DecodeGuestFrame);
    int control = 0;
    ForEachRecord(input, [&](std::uint8_t advance, std::span<const std::uint8_t> bytes) {
        if (!problem.empty()) {
            return;
        }
        clock.Advance(advance);
        guest.Receive(bytes);
        guest.Beat();
        // The guest's player presses now and then, so that its presses meet every picture.
        guest.Press(CommandForClick(guest.PresserHere(), control, LeftButton));
        // With 37 controls, a step of 7 shares no factor with the count, so 37 records press each
        // control once: 0, 7, 14, 21, 28, 35, then 5.
        control = (control + 7) % ControlCount;
        problem = byes.Note(guest.TakeOutgoing(), DecodeGuestFrame);
        if (problem.empty()) {
            problem = CheckSceneInsideBoard(scene);
        }
    });
    // Each match the host said was over is counted once, and saved once.
    const std::int64_t counted = std::accumulate(
        settings.Scores.begin(), settings.Scores.end(), std::int64_t{0},
        [](std::int64_t sum, const ScoreTally& t) { return sum + t.Win + t.Lose + t.Draw; });
    // Compared once after the last record, and only if nothing failed before, so that an earlier
    // problem is not replaced. The sum equals the matches counted here only while the initial
    // tallies are zero.
    if (problem.empty() && counted != outside.ScoreSaves) {
        problem = "the guest's saves and counted results differ";
    }
    return problem;
}

}  // namespace zoruka
