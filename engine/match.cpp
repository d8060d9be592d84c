#include "engine/match.h"

#include <cmath>

namespace zoruka {
namespace {

// Whether card may go onto top: one rank up or down, the joker with anything, and under
// Joint the ace and the king as neighbours. An empty pile counts as a king.
constexpr bool StacksOn(CardCode card, CardCode top, bool joint) {
    if (card == JokerCard || top == JokerCard) {
        return true;
    }
    const int cardRank = CardRank(card);
    const int topRank = CardRank(top);
    return cardRank - topRank == 1 || topRank - cardRank == 1 ||
           (joint && ((cardRank == 1 && topRank == 13) || (cardRank == 13 && topRank == 1)));
}

// Bit `card` of StackingCards[joint][top] is set when the card stacks on top. The stalemate
// scan runs at every tick of play and asks for every field card whether it fits either pile:
// one mask per pile answers that for all eight.
constexpr auto StackingCards = [] {
    static_assert(CardImageCount <= 64);
    std::array<std::array<std::uint64_t, CardImageCount>, 2> masks{};
    for (int joint = 0; joint < 2; ++joint) {
        for (int top = 0; top < CardImageCount; ++top) {
            for (int card = 0; card < CardImageCount; ++card) {
                if (StacksOn(static_cast<CardCode>(card), static_cast<CardCode>(top), joint != 0)) {
                    masks[At(joint)][At(top)] |= std::uint64_t{1} << card;
                }
            }
        }
    }
    return masks;
}();

std::uint64_t CardsStackingOn(const GameSettings& settings, CardCode top) {
    return StackingCards[JointOn(settings) ? 1 : 0][At(top)];
}

// The cards that fit at least one of the two centre piles.
std::uint64_t CardsFittingAPile(const Table& table) {
    return CardsStackingOn(table.Settings, table.Record.PileTop[0]) |
           CardsStackingOn(table.Settings, table.Record.PileTop[1]);
}

constexpr PileChoice PileAt(int pile) {
    return pile == 0 ? PileChoice::Left : PileChoice::Right;
}
// None and Either come out as 0 too, so a caller rules them out first.
constexpr int PileIndex(PileChoice pile) {
    return pile == PileChoice::Right ? 1 : 0;
}

PileChoice TryPile(const Table& table, CardCode card, int pile) {
    return CanStack(table.Settings, card, table.Record.PileTop[At(pile)]) ? PileAt(pile)
                                                                          : PileChoice::None;
}

// Int(base * (x + 0.5)) for a fresh fraction x: half to just under one and a half times base.
Tick RandomDelay(Table& table, std::int32_t base) {
    // A base of 1000 gives 750 for x = 0.25 and 1400 for x = 0.9.
    return static_cast<Tick>(std::floor(base * (table.Random.NextFraction() + 0.5)));
}

}  // namespace

bool CanStack(const GameSettings& settings, CardCode card, CardCode top) {
    return ((CardsStackingOn(settings, top) >> card) & 1U) != 0;
}

PileChoice ChoosePile(Table& table, CardCode card, PileChoice which) {
    if (which != PileChoice::Either) {
        return TryPile(table, card, PileIndex(which));
    }
    // The fraction is drawn even when one pile or none fits: 0.3 tries the left pile first, 0.7
    // the right.
    const bool rightFirst = std::floor(2.0 * table.Random.NextFraction()) != 0.0;
    const int first = rightFirst ? 1 : 0;
    if (TryPile(table, card, first) != PileChoice::None) {
        return PileAt(first);
    }
    return TryPile(table, card, OtherSide(first));
}

void PutOnPile(Table& table, int pile, CardCode card) {
    Match& m = table.Record;
    m.PileTop[At(pile)] = card;
    const int face = m.PileFace[At(pile)];
    // A pile cycles through four pictures, pile 1 through DaiPic(4) to DaiPic(7), so the three
    // cards before the newest keep theirs.
    const int picture = DaiPic(pile * 4 + face);
    table.Scene.ShowCard(picture, card);
    table.Scene.BringToFront(picture);
    m.PileFace[At(pile)] = (face + 1) % 4;
}

// The slot must hold a card, as FieldCount drops unchecked. The due time is set even with an empty
// hand; RefillField then passes the slot over.
void TakeFromField(Table& table, int side, int slot) {
    Match& m = table.Record;
    m.FieldCard[At(side)][At(slot)] = NoCard;
    table.Scene.SetVisible(BaPic(side * 4 + slot), false);
    m.RefillDue[At(side)][At(slot)] =
        RandomDelay(table, CurrentTimes(table.Settings).Open) + table.Clock.Now();
    --m.FieldCount[At(side)];
}

Tick NextThinkTime(Table& table) {
    return RandomDelay(table, CurrentTimes(table.Settings).Paso) + table.Clock.Now();
}

bool TryPlay(Table& table, int side, int slot, PileChoice which) {
    const CardCode card = table.Record.FieldCard[At(side)][At(slot)];
    if (card == NoCard) {
        return false;
    }
    const PileChoice pile = ChoosePile(table, card, which);
    if (pile == PileChoice::None) {
        return false;
    }
    PutOnPile(table, PileIndex(pile), card);
    TakeFromField(table, side, slot);
    // The pile tops have changed, so the other side's think time starts afresh.
    table.Record.ThinkDue[At(OtherSide(side))] = NextThinkTime(table);
    return true;
}

int FirstPlayableSlot(Table& table, int side, int start) {
    const Match& m = table.Record;
    const std::uint64_t fitting = CardsFittingAPile(table);
    int missed = 0;
    int found = -1;
    for (int k = 0; k < SlotCount; ++k) {
        const int slot = (start + k) % SlotCount;
        const CardCode card = m.FieldCard[At(side)][At(slot)];
        if (card == NoCard) {
            continue;
        }
        if (((fitting >> card) & 1U) != 0) {
            found = slot;
            break;
        }
        ++missed;
    }
    table.Random.Skip(missed);
    return found;
}

bool IsStalemate(Table& table) {
    const Match& m = table.Record;
    const std::uint64_t fitting = CardsFittingAPile(table);
    // Every card the scan tries costs the fraction that orders the piles for a play of it,
    // although whether it fits either pile does not depend on the order: the fractions the
    // rest of the match draws come after them.
    int cardsTried = 0;
    bool stalemate = true;
    for (int side = 0; side < SideCount && stalemate; ++side) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const CardCode card = m.FieldCard[At(side)][At(slot)];
            if (card != NoCard) {
                ++cardsTried;
                if (((fitting >> card) & 1U) != 0) {
                    stalemate = false;
                    break;
                }
            } else if (m.HandCount[At(side)] > 0) {
                stalemate = false;
                break;
            }
        }
    }
    table.Random.Skip(cardsTried);
    return stalemate;
}

void ResetBoard(Table& table) {
    table.Scene.LayoutBoard();
    for (int i = 0; i < 4; ++i) {
        table.Scene.ShowCard(TePic(i), NoCard);
    }
    Match& m = table.Record;
    for (auto& side : m.RefillDue) {
        side.fill(0);
    }
    m.ThinkDue.fill(0);
    m.FoulUntil.fill(0);
    m.Fouled.fill(false);  // the layout hides the foul marks
    m.LastAction = 0;
    table.Outside.SwitchMasterClock(false);
}

void ShowFoulMark(Table& table, int side) {
    table.Scene.SetVisible(FoulPic(side), true);
    table.Record.Fouled[At(side)] = true;
}

void HideFoulMark(Table& table, int side) {
    table.Scene.SetVisible(FoulPic(side), false);
    table.Record.Fouled[At(side)] = false;
}

void UpdateHandDisplay(Table& table, int side) {
    table.Scene.UpdateHandDisplay(side, table.Record.HandCount[At(side)], CountOn(table.Settings));
}

void DealMatch(Table& table) {
    ResetBoard(table);
    const int count =
        table.Cards.BuildDeck(JokerOn(table.Settings) ? 0 : ExcludeJoker, table.Random);
    Match& m = table.Record;
    m.Result = MatchResult::None;
    m.HandCount[1] = count / 2;
    m.HandCount[0] = count - m.HandCount[1];
    for (int slot = 0; slot < SlotCount; ++slot) {
        for (int side = 0; side < SideCount; ++side) {
            const CardCode card = table.Cards.DrawCard();
            m.FieldCard[At(side)][At(slot)] = card;
            table.Scene.ShowCard(BaPic(side * 4 + slot), card);
            --m.HandCount[At(side)];
        }
    }
    for (int side = 0; side < SideCount; ++side) {
        UpdateHandDisplay(table, side);
        m.FieldCount[At(side)] = SlotCount;
        m.FlipChoice[At(side)] = FlipFromHand;
    }
    m.PileTop.fill(NoCard);
    m.PileFace.fill(0);
    m.PlayStartedAt = 0;
}

}  // namespace zoruka
