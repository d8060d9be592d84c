#include "engine/stalemate.h"

#include <limits>

#include "engine/match_clock.h"

namespace zoruka {
namespace {

void ShowHandMark(Table& table, int side) {
    if (table.Record.FlipChoice[At(side)] == FlipNone) {
        table.Scene.SetVisible(GoTePic(side), true);
    }
}

// The side's mark where it has something to declare: its hand, or under Whole its field.
// Returns false when the side has nothing to declare.
bool ShowDeclarationMark(Table& table, int side) {
    if (table.Record.HandCount[At(side)] != 0) {
        ShowHandMark(table, side);
        return true;
    }
    if (WholeOn(table.Settings)) {
        ShowFieldMark(table, side);
        return true;
    }
    return false;
}

// A tally raised by hand to the top of its range stays there rather than overflowing.
void CountOne(std::int32_t& tally) {
    if (tally < std::numeric_limits<std::int32_t>::max()) {
        ++tally;
    }
}

}  // namespace

void WatchStalemate(Table& table, Tick now) {
    Match& m = table.Record;
    if (m.StalemateSeen || now - m.LastAction < CurrentTimes(table.Settings).Lock ||
        !IsStalemate(table)) {
        return;
    }
    m.StalemateSeen = true;
    const int humans = HumanSideCount(table.Settings);
    if (humans == 0) {
        StartCountdown(table);
    } else if (humans == 2) {
        ShowDeclarationMark(table, 0);
        ShowDeclarationMark(table, 1);
    } else {
        const int human = IsHumanSide(table.Settings, 0) ? 0 : 1;
        if (!ShowDeclarationMark(table, human)) {
            StartCountdown(table);
        }
    }
}

void ShowFieldMark(Table& table, int side) {
    const Match& m = table.Record;
    if (m.FlipChoice[At(side)] != FlipNone) {
        return;
    }
    // The outermost card lies nearest the board's edge: the last slot of the lower row, the
    // first of the upper.
    int outermost = -1;
    for (int k = 0; k < SlotCount && outermost < 0; ++k) {
        const int slot = side == 0 ? SlotCount - 1 - k : k;
        if (m.FieldCard[At(side)][At(slot)] != NoCard) {
            outermost = slot;
        }
    }
    table.Scene.ShowFieldMark(side, outermost);
}

bool Declare(Table& table, int side, Flip choice) {
    Match& m = table.Record;
    const GameSettings& settings = table.Settings;
    if (IsComputerSide(settings, side)) {
        return false;
    }
    const bool slotChoice = choice != FlipFromHand;
    if (slotChoice &&
        (m.HandCount[At(side)] > 0 || m.FieldCard[At(side)][At(SlotOf(choice))] == NoCard ||
         !WholeAcceptsFieldDeclaration(settings))) {
        return false;
    }
    if (m.FlipChoice[At(side)] != FlipNone) {
        return true;
    }
    if (!IsStalemate(table)) {
        return false;
    }
    m.FlipChoice[At(side)] = choice;
    table.Scene.SetVisible(slotChoice ? GoBaPic(side) : GoTePic(side), false);
    const int other = OtherSide(side);
    if (slotChoice && WholeOn(settings) && m.HandCount[At(other)] > 0 &&
        m.FlipChoice[At(other)] == FlipNone) {
        m.FlipChoice[At(other)] = FlipFromHand;
    }
    int needed = 0;
    int declared = 0;
    for (int s = 0; s < SideCount; ++s) {
        if (IsHumanSide(settings, s) && (WholeOn(settings) || m.HandCount[At(s)] > 0)) {
            ++needed;
        }
        if (m.FlipChoice[At(s)] != FlipNone) {
            ++declared;
        }
    }
    if (declared >= needed) {
        StartCountdown(table);
    }
    return true;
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
    BoardScene& scene = table.Scene;
    GameSettings& settings = table.Settings;
    table.Record.Result = result;
    HideFoulMark(table, 0);
    HideFoulMark(table, 1);
    const bool lowerHuman = IsHumanSide(settings, 0);
    const bool upperHuman = IsHumanSide(settings, 1);

    // Every human side sees its own result; with no human side both results show. The draw
    // has one place, the lower side's.
    const int winner = WinnerOf(result);
    if (result == MatchResult::Draw) {
        scene.ShowResultPicture(MsgDrawPic, 0);
    } else {
        const int loser = OtherSide(winner);
        const bool bothShown = lowerHuman == upperHuman;
        if (bothShown || IsHumanSide(settings, winner)) {
            scene.ShowResultPicture(MsgWinPic, winner);
        }
        if (bothShown || IsHumanSide(settings, loser)) {
            scene.ShowResultPicture(MsgLosePic, loser);
        }
    }

    // Sound and tally from the point of view of the lower side when it is human, else the
    // upper side's; two computer sides neither sound nor count.
    if (lowerHuman || upperHuman) {
        const int viewer = lowerHuman ? 0 : 1;
        ScoreTally& tally = CurrentTally(settings);
        if (result == MatchResult::Draw) {
            table.Outside.PlaySound(GameSound::Draw);
            CountOne(tally.Draw);
        } else if (winner == viewer) {
            table.Outside.PlaySound(GameSound::Win);
            CountOne(tally.Win);
        } else {
            table.Outside.PlaySound(GameSound::Lose);
            CountOne(tally.Lose);
        }
        CountRecords(CurrentRecords(settings), result == WonBy(viewer),
                     table.Clock.Now() - table.Record.PlayStartedAt);
    }
    table.Record.State = StateIdle;
    table.Outside.SaveScores();
    scene.PlaceStartButton(true, true);
}

}  // namespace zoruka
