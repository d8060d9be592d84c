#include "engine/match_end.h"

#include <limits>
#include <optional>

#include "engine/match.h"

namespace zoruka {
namespace {

// A tally raised by hand to the top of its range stays there rather than overflowing.
void CountOne(std::int32_t& tally) {
    if (tally < std::numeric_limits<std::int32_t>::max()) {
        ++tally;
    }
}

// Whose result this machine sounds and counts: its lower person seat when there is one, else
// its upper; nobody's when no person plays here.
std::optional<int> ViewerSeat(const Table& table) {
    for (int side = 0; side < SideCount; ++side) {
        if (IsLocalPerson(table, side)) {
            return side;
        }
    }
    return std::nullopt;
}

void ShowResultPictures(Table& table, MatchResult result) {
    BoardScene& scene = table.Scene;
    // Every person seat sees its own result; with no person seat both results show. The draw
    // has one place, the lower side's.
    if (result == MatchResult::Draw) {
        scene.ShowResultPicture(MsgDrawPic, 0);
        return;
    }
    const int winner = WinnerOf(result);
    const int loser = OtherSide(winner);
    const bool bothShown = IsPersonSeat(table, 0) == IsPersonSeat(table, 1);
    if (bothShown || IsPersonSeat(table, winner)) {
        scene.ShowResultPicture(MsgWinPic, winner);
    }
    if (bothShown || IsPersonSeat(table, loser)) {
        scene.ShowResultPicture(MsgLosePic, loser);
    }
}

}  // namespace

SideOutcome OutcomeFor(MatchResult result, int side) {
    if (result == MatchResult::Draw) {
        return SideOutcome::Drawn;
    }
    return result == WonBy(side) ? SideOutcome::Won : SideOutcome::Lost;
}

GameSound ResultSound(SideOutcome outcome) {
    switch (outcome) {
        case SideOutcome::Won:
            return GameSound::Win;
        case SideOutcome::Lost:
            return GameSound::Lose;
        case SideOutcome::Drawn:
            break;
    }
    return GameSound::Draw;
}

void CountResult(GameSettings& settings, int level, SideOutcome outcome, Tick playTime) {
    ScoreTally& tally = TallyOfLevel(settings, level);
    switch (outcome) {
        case SideOutcome::Won:
            CountOne(tally.Win);
            break;
        case SideOutcome::Lost:
            CountOne(tally.Lose);
            break;
        case SideOutcome::Drawn:
            CountOne(tally.Draw);
            break;
    }
    CountRecords(RecordsOfLevel(settings, level), outcome == SideOutcome::Won, playTime);
}

bool CheckGameEnd(Table& table) {
    const Match& m = table.Record;
    for (int side = 0; side < SideCount; ++side) {
        if (m.HandCount[At(side)] == 0 && m.FieldCount[At(side)] == 0) {
            FinishGame(table, WonBy(side));
            return true;
        }
    }
    if (!IsStalemate(table)) {
        return false;
    }
    const int lower = m.FieldCount[0];
    const int upper = m.FieldCount[1];
    if (WholeOn(table.Settings)) {
        // A side down to its last field card at a stalemate has no hand cards left: it wins.
        if (lower == 1 && upper == 1) {
            FinishGame(table, MatchResult::Draw);
        } else if (lower == 1) {
            FinishGame(table, MatchResult::LowerWon);
        } else if (upper == 1) {
            FinishGame(table, MatchResult::UpperWon);
        } else {
            return false;
        }
        return true;
    }
    if (m.HandCount[0] > 0 || m.HandCount[1] > 0) {
        return false;
    }
    FinishGame(table, lower == upper
                          ? MatchResult::Draw
                          : (lower < upper ? MatchResult::LowerWon : MatchResult::UpperWon));
    return true;
}

void FinishGame(Table& table, MatchResult result) {
    const Tick playTime = table.Clock.Now() - table.Record.PlayStartedAt;
    table.Record.Result = result;
    HideFoulMark(table, 0);
    HideFoulMark(table, 1);
    ShowResultPictures(table, result);
    // Two computer sides neither sound nor count.
    if (const std::optional<int> viewer = ViewerSeat(table)) {
        const SideOutcome outcome = OutcomeFor(result, *viewer);
        table.Outside.PlaySound(ResultSound(outcome));
        CountResult(table.Settings, table.Settings.Skill, outcome, playTime);
    }
    table.Record.State = StateIdle;
    table.Outside.SaveScores();
    table.Scene.PlaceStartButton(true, true);
}

bool PlayCard(Table& table, int side, int slot, PileChoice which) {
    if (!TryPlay(table, side, slot, which)) {
        return false;
    }
    CheckGameEnd(table);
    return true;
}

}  // namespace zoruka
