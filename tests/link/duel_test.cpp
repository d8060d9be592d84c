// The duel: a host link over a real table and a guest link over a scene of its own, joined by
// an in-memory pipe, on one manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/match.h"
#include "engine/match_commands.h"
#include "link/join_code.h"
#include "settings/file_settings_storage.h"
#include "tests/link/duel.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

using testing::Click;
using testing::Duel;
using testing::DuelSetup;
using testing::SetPosition;

DuelSetup DuelOf(Tick oneWay, std::uint64_t seed = 1) {
    DuelSetup setup;
    setup.HostToGuest = oneWay;
    setup.GuestToHost = oneWay;
    setup.Seed = seed;
    setup.Host.Device = {DeviceMouse, DevicePaso};
    setup.Guest.Device = {DeviceMouse, DevicePaso};
    return setup;
}

constexpr CardCode Six = 6;    // rank 6 of the first suit
constexpr CardCode Four = 4;   // rank 4
constexpr CardCode Eight = 8;  // rank 8: fits neither pile below
constexpr CardCode Five = 5;
constexpr CardCode Ten = 10;

// Runs until the guest's board shows its slot 0 holding the card; returns when it did.
Tick UntilGuestSees(Duel& d, CardCode card) {
    for (int i = 0; i < 5000 && d.GuestScene.ShownCard(BaPic(0)) != card; ++i) {
        d.Step();
    }
    EXPECT_EQ(d.GuestScene.ShownCard(BaPic(0)), card);
    return d.Clock.Now();
}

TEST(Duel, AScriptedMatchEndsOnBothBoardsAndCountsOnceOnEachAtTheHostsLevel) {
    const testing::TempFolder folder;
    DuelSetup setup = DuelOf(20, 4);
    setup.Jitter = 15;
    setup.Host.Skill = 2;
    setup.Guest.Skill = 0;
    setup.Host.IniPath = folder.File("host.INI");
    setup.Guest.IniPath = folder.File("guest.INI");
    setup.Guest.Device = {DeviceKeybd, DeviceMouse};
    Duel d(setup);
    FileSettingsStorage storage;
    storage.SaveSetup(d.HostSettings);
    storage.SaveSetup(d.GuestSettings);
    const GameSettings hostBefore = d.HostSettings;
    const GameSettings guestBefore = d.GuestSettings;

    testing::BoardBot hostBot(300, 900, 11);
    testing::BoardBot guestBot(300, 900, 12);
    ASSERT_TRUE(d.Join());
    d.Between = [&] {
        hostBot.Step(d.Clock.Now(), d.HostScene, d.HostSettings, d.HostSettings,
                     d.HostTable.Record.State, d.Host);
        // The guest plays with its own keys: a bot presses them through the link.
        guestBot.Step(d.Clock.Now(), d.GuestScene, d.HostSettings, d.GuestSettings,
                      d.Guest.ShownState(), d.Guest);
    };
    ASSERT_TRUE(StartPlaying(d));
    ASSERT_TRUE(d.RunMatch());
    const MatchResult result = d.HostTable.Record.Result;
    ASSERT_NE(result, MatchResult::None);

    EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d)) << "both boards show the end";
    EXPECT_EQ(d.Guest.ShownState(), StateIdle);
    EXPECT_EQ(d.HostOutside.ScoreSaves, 1);
    EXPECT_EQ(d.GuestOutside.ScoreSaves, 1);
    const auto total = [](const ScoreTally& t) { return t.Win + t.Lose + t.Draw; };
    EXPECT_EQ(total(d.HostSettings.Scores[2]), total(hostBefore.Scores[2]) + 1);
    EXPECT_EQ(total(d.GuestSettings.Scores[2]), total(guestBefore.Scores[2]) + 1)
        << "counted at the host's level";
    EXPECT_EQ(total(d.GuestSettings.Scores[0]), total(guestBefore.Scores[0]))
        << "not at the guest's own";
    EXPECT_EQ(d.HostSettings.Scores[2].Win, d.GuestSettings.Scores[2].Lose);
    EXPECT_EQ(d.HostSettings.Scores[2].Lose, d.GuestSettings.Scores[2].Win);
    // Each machine plays its own result sound.
    ASSERT_FALSE(d.HostOutside.Sounds.empty());
    ASSERT_FALSE(d.GuestOutside.Sounds.empty());
    if (result != MatchResult::Draw) {
        EXPECT_NE(d.HostOutside.Sounds.back(), d.GuestOutside.Sounds.back());
    }
    EXPECT_EQ(
        std::count(d.GuestOutside.Sounds.begin(), d.GuestOutside.Sounds.end(),
                   GameSound::Countdown),
        std::count(d.HostOutside.Sounds.begin(), d.HostOutside.Sounds.end(), GameSound::Countdown));

    // In the files: the tallies, and the host's own upper-side device as it was.
    GameSettings hostFile = InitialSettings();
    hostFile.IniPath = setup.Host.IniPath;
    storage.Load(hostFile);
    EXPECT_EQ(hostFile.Device, hostBefore.Device);
    EXPECT_EQ(hostFile.Scores[2].Win, d.HostSettings.Scores[2].Win);
    EXPECT_EQ(total(hostFile.Scores[2]), total(d.HostSettings.Scores[2]));
    GameSettings guestFile = InitialSettings();
    guestFile.IniPath = setup.Guest.IniPath;
    storage.Load(guestFile);
    EXPECT_EQ(guestFile.Device, guestBefore.Device);
    EXPECT_EQ(guestFile.Scores[2].Win, d.GuestSettings.Scores[2].Win);
    EXPECT_EQ(total(guestFile.Scores[2]), total(d.GuestSettings.Scores[2]));
    EXPECT_EQ(guestFile.Records[2].LongestStreak, d.GuestSettings.Records[2].LongestStreak);
    EXPECT_EQ(guestFile.Records[2].FastestWin, d.GuestSettings.Records[2].FastestWin);
}

TEST(Duel, AfterEveryTickOfSeededMatchesTheGuestShowsTheMirrorOfTheHost) {
    for (const std::uint64_t seed : {1U, 2U, 3U}) {
        Duel d(DuelOf(0, seed));
        testing::BoardBot hostBot(250, 750, seed * 7);
        testing::BoardBot guestBot(250, 750, seed * 7 + 1);
        ASSERT_TRUE(d.Join());
        int compared = 0;
        Tick tickAt = -1;
        d.Between = [&] {
            const Tick now = d.Clock.Now();
            if (d.HostOutside.ClockOn && now % MasterClockPeriod == 0) {
                tickAt = now;
            }
            // One millisecond after a tick its picture has arrived, unless a guest press
            // reached the host in between.
            if (now == tickAt + 1 && d.HostLastHeard != now) {
                ASSERT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d))
                    << "seed " << seed << " at " << now;
                ++compared;
            }
            hostBot.Step(now, d.HostScene, d.HostSettings, d.HostSettings, d.HostTable.Record.State,
                         d.Host);
            guestBot.Step(now, d.GuestScene, d.HostSettings, d.GuestSettings, d.Guest.ShownState(),
                          d.Guest);
        };
        ASSERT_TRUE(StartPlaying(d));
        ASSERT_TRUE(d.RunMatch());
        EXPECT_GT(compared, 100) << seed;
    }
}

TEST(Duel, ABeepFollowsThePictureThatShowsItsFoulMark) {
    Duel d(DuelOf(30));
    ASSERT_TRUE(d.Join());
    ASSERT_TRUE(StartPlaying(d));
    SetPosition(d, Six, Eight);
    UntilGuestSees(d, Eight);
    const std::size_t from = d.HostFrames.size();
    Click(d.Guest, BaPic(0), LeftButton);
    d.RunFor(200);
    ASSERT_EQ(d.GuestOutside.Beeps, std::vector<int>{0});
    EXPECT_TRUE(d.GuestScene.IsShown(FoulPic(0))) << "the guest's own mark, at its bottom";
    bool pictureWithMark = false;
    bool beeped = false;
    for (std::size_t i = from; i < d.HostFrames.size(); ++i) {
        const Decoded<HostMessage> m = DecodeHostFrame(std::span(d.HostFrames[i]).subspan(2));
        if (const auto* p = std::get_if<PictureMessage>(&m.Value)) {
            pictureWithMark = pictureWithMark || p->Board.Controls[FoulPic(1)].Visible;
        } else if (std::holds_alternative<BeepMessage>(m.Value)) {
            EXPECT_TRUE(pictureWithMark) << "the beep came before its foul mark";
            beeped = true;
        }
    }
    EXPECT_TRUE(beeped);
    EXPECT_TRUE(d.HostOutside.Beeps.empty()) << "the host does not beep for the guest";
}

// The loser's press fails. It is a foul when the loser's own board already showed the
// winner's card as it pressed, and only a miss when that card was still on its way: to the
// guest, and evened out to the host as well.
TEST(Duel, RacesForOnePileAreWonAsTheDelayDecidesAndALateViewOnlyMisses) {
    struct Case {
        Tick OneWay;
        bool EvenOut;
        Tick Host, Guest;
        char Winner;
        bool LoserFouled;
    };
    const Case cases[] = {
        // Pressed at the same moment of each board: at one table the host's engine sees its
        // own press first; 50 ms away the guest's sight and its press are each 50 ms late.
        {0, false, 200, 200, 'h', true},
        {0, false, 200, 190, 'g', true},
        {0, false, 190, 200, 'h', true},
        {50, false, 200, 200, 'h', true},
        {50, false, 200, 150, 'h', false},
        {50, false, 200, 99, 'g', true},
        // Evened out, a race at 100 ms round trip is decided as at one table.
        {50, true, 200, 190, 'g', false},
        {50, true, 190, 200, 'h', false},
        {0, true, 200, 190, 'g', true},
        {0, true, 190, 200, 'h', true},
    };
    for (const Case& c : cases) {
        testing::RaceSetup race;
        race.OneWay = c.OneWay;
        race.EvenOutDelay = c.EvenOut;
        race.HostReaction = c.Host;
        race.GuestReaction = c.Guest;
        const testing::RaceEnd end = Race(race);
        EXPECT_EQ(end.Winner, c.Winner)
            << "one way " << c.OneWay << (c.EvenOut ? " evened out" : "") << ", host after "
            << c.Host << ", guest after " << c.Guest;
        EXPECT_EQ(end.LoserFouled, c.LoserFouled)
            << "one way " << c.OneWay << (c.EvenOut ? " evened out" : "") << ", host after "
            << c.Host << ", guest after " << c.Guest;
    }
}

// Two players who react alike share the races at one table. Evened out, a round trip of 100 or
// 200 ms keeps that share within ten points, the host's held presses acting when they are due
// and not at the next beat; not evened out, the host wins what it answers within the trip.
TEST(Duel, EvenedOutTheRacesOfPlayersWhoReactAlikeAreSharedAsAtOneTable) {
    constexpr int races = 40;
    const double atOneTable = testing::RaceAlike(0, false, races).HostShare();
    EXPECT_GT(atOneTable, 0.3);
    EXPECT_LT(atOneTable, 0.7);
    for (const Tick roundTrip : {100, 200}) {
        SCOPED_TRACE(roundTrip);
        const double evenedOut = testing::RaceAlike(roundTrip, true, races).HostShare();
        EXPECT_NEAR(evenedOut, atOneTable, 0.10);
        EXPECT_GT(testing::RaceAlike(roundTrip, false, races).HostShare(), 0.9);
    }
}

TEST(Duel, AStaleViewIsAMissAndNeverAFoul) {
    enum class Expect { Missed, Fouled, Ignored };
    struct Case {
        const char* What;
        Tick OneWay;
        CardCode GuestCard;
        bool HostPlaysFirst;
        bool GuestRight;  // the guest aims by button (its own Right setting)
        int Button;
        bool PressTwice;
        Expect Outcome;
        Tick StillFor = 10;  // how long the board stood still before the host's play
    };
    const Case cases[] = {
        {"fitted then", 50, Four, true, false, LeftButton, false, Expect::Missed},
        {"did not fit then", 50, Eight, true, false, LeftButton, false, Expect::Fouled},
        {"picture fresh enough", 450, Four, true, false, LeftButton, false, Expect::Missed},
        {"picture too old", 600, Four, true, false, LeftButton, false, Expect::Fouled},
        {"aimed at the pile it fitted", 50, Four, true, true, RightButton, false, Expect::Missed},
        {"aimed at the other pile", 50, Four, true, true, LeftButton, false, Expect::Fouled},
        {"card gone", 50, Four, false, false, LeftButton, true, Expect::Ignored},
        // The window counts from when the guest's picture was replaced, not from when it was
        // sent: a board that stood still long does not turn an answer to its change into a foul.
        {"fitted, board still 1.3 s", 50, Four, true, false, LeftButton, false, Expect::Missed,
         1300},
        {"fitted, board still 5 s", 50, Four, true, false, LeftButton, false, Expect::Missed, 5000},
        {"fitted, board still 1.3 s, replaced too long ago", 1100, Four, true, false, LeftButton,
         false, Expect::Fouled, 1300},
        {"did not fit, board still 1.3 s", 50, Eight, true, false, LeftButton, false,
         Expect::Fouled, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DuelSetup setup = DuelOf(c.OneWay);
        setup.Guest.Right = c.GuestRight ? FlagOn : FlagOff;
        Duel d(setup);
        ASSERT_TRUE(d.Join());
        ASSERT_TRUE(StartPlaying(d));
        SetPosition(d, Six, c.GuestCard);
        if (c.HostPlaysFirst) {
            d.RunFor(c.StillFor);
            Click(d.Host, BaPic(0), LeftButton);
            ASSERT_EQ(d.HostTable.Record.PileTop[0], Six);
        }
        UntilGuestSees(d, c.GuestCard);
        bool fouled = false;
        d.Between = [&] { fouled = fouled || d.HostTable.Record.Fouled[1]; };
        Click(d.Guest, BaPic(0), c.Button);
        if (c.PressTwice) {
            d.RunFor(1);
            Click(d.Guest, BaPic(0), c.Button);
        }
        d.RunFor(3 * c.OneWay + 100);
        EXPECT_EQ(fouled, c.Outcome == Expect::Fouled);
        EXPECT_EQ(d.GuestOutside.Beeps.size(), c.Outcome == Expect::Fouled ? 1U : 0U);
        EXPECT_EQ(d.Host.StaleMisses(), c.Outcome == Expect::Missed ? 1 : 0);
        if (c.Outcome == Expect::Ignored) {
            EXPECT_EQ(d.HostTable.Record.PileTop[0], c.GuestCard) << "the first press played";
        }
    }
}

// The guest's press shows on its own board at once, as a mark on the pressed card and nothing
// more: no card moves and no foul shows before the host answers, and the answer, whatever it
// is, takes the mark away and shows what the host decided.
TEST(Duel, TheGuestsPressIsMarkedAtOnceAndTheHostsAnswerDecides) {
    enum class Expect { Played, Fouled, Missed };
    struct Case {
        const char* What;
        CardCode GuestCard;
        bool HostPlaysFirst;
        bool Keys;        // the guest plays with its keys
        bool PressTwice;  // the second press finds the card gone on the host's table
        Expect Outcome;
    };
    const Case cases[] = {
        {"a card that fits", Four, false, false, false, Expect::Played},
        {"a card that fits, by its key", Four, false, true, false, Expect::Played},
        {"a card that fits nothing", Eight, false, false, false, Expect::Fouled},
        {"a card that fitted a pile the host changed", Four, true, false, false, Expect::Missed},
        {"a card pressed twice", Four, false, false, true, Expect::Played},
    };
    constexpr Tick oneWay = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DuelSetup setup = DuelOf(oneWay);
        if (c.Keys) {
            setup.Guest.Device = {DeviceKeybd, DevicePaso};
        }
        Duel d(setup);
        ASSERT_TRUE(d.Join());
        ASSERT_TRUE(StartPlaying(d));
        SetPosition(d, Six, c.GuestCard);
        UntilGuestSees(d, c.GuestCard);
        if (c.HostPlaysFirst) {
            Click(d.Host, BaPic(0), LeftButton);
            ASSERT_EQ(d.HostTable.Record.PileTop[0], Six);
        }
        const BoardPicture before = testing::GuestView(d);
        EXPECT_EQ(d.GuestScene.PressedMark(), -1);
        const auto press = [&] {
            if (c.Keys) {
                testing::Key(d.Guest, d.GuestSettings.KeyCode[0][0]);
            } else {
                Click(d.Guest, BaPic(0), LeftButton);
            }
        };
        press();
        EXPECT_EQ(d.GuestScene.PressedMark(), BaPic(0)) << "at once";
        if (c.PressTwice) {
            d.Step();
            press();
        }
        Tick marked = 0;
        while (marked < 4 * oneWay && d.GuestScene.PressedMark() == BaPic(0)) {
            if (!c.HostPlaysFirst && marked < 2 * oneWay - 1) {
                ASSERT_EQ(testing::GuestView(d), before) << "nothing foretold, after " << marked;
            }
            d.Step();
            ++marked;
        }
        EXPECT_EQ(d.GuestScene.PressedMark(), -1) << "the answer takes the mark away";
        EXPECT_GE(marked, 2 * oneWay) << "the mark stays until the answer";
        d.RunFor(5);
        const CardCode top = d.HostTable.Record.PileTop[0];
        EXPECT_EQ(top, c.Outcome == Expect::Played ? Four : (c.HostPlaysFirst ? Six : Five));
        EXPECT_EQ(d.GuestScene.IsShown(FoulPic(0)), c.Outcome == Expect::Fouled);
        EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d)) << "the host's answer";
    }
}

// Both sides stuck: the host's aces and the guest's kings fit neither pile.
void SetStalemate(Duel& d) {
    SetPosition(d, 1, 52);
    d.HostTable.Record.LastAction = d.HostTable.Clock.Now() - 4000;
    for (int i = 0; i < 200 && !d.HostTable.Record.StalemateSeen; ++i) {
        d.Step();
    }
    ASSERT_TRUE(d.HostTable.Record.StalemateSeen);
    d.RunFor(100);
}

TEST(Duel, EachPersonCallsIsseForThemselves) {
    for (const bool hostFirst : {true, false}) {
        SCOPED_TRACE(hostFirst ? "host first" : "guest first");
        Duel d(DuelOf(40));
        ASSERT_TRUE(d.Join());
        ASSERT_TRUE(StartPlaying(d));
        SetStalemate(d);
        ASSERT_TRUE(d.HostScene.IsShown(GoTePic(0)));
        ASSERT_TRUE(d.GuestScene.IsShown(GoTePic(0))) << "the guest's own mark, at its bottom";
        const std::size_t countdowns = d.GuestOutside.Sounds.size();
        if (hostFirst) {
            Click(d.Host, TePic(0), LeftButton);
        } else {
            Click(d.Guest, TePic(0), LeftButton);
        }
        d.RunFor(200);
        EXPECT_EQ(d.HostTable.Record.State, StatePlaying) << "the other person has not called";
        EXPECT_NE(d.HostScene.IsShown(GoTePic(0)), hostFirst);
        EXPECT_NE(d.GuestScene.IsShown(GoTePic(0)), !hostFirst);
        if (hostFirst) {
            Click(d.Guest, TePic(0), LeftButton);
        } else {
            Click(d.Host, TePic(0), LeftButton);
        }
        d.RunFor(200);
        EXPECT_EQ(d.HostTable.Record.State, StateCountdown);
        EXPECT_EQ(d.Guest.ShownState(), StateCountdown);
        d.RunFor(1000);
        EXPECT_EQ(d.GuestOutside.Sounds.size(), countdowns + 1) << "the countdown, on both";
        EXPECT_EQ(d.GuestOutside.Sounds.back(), GameSound::Countdown);
        EXPECT_EQ(d.HostOutside.Sounds.back(), GameSound::Countdown);
        EXPECT_TRUE(d.GuestOutside.Beeps.empty());
    }
}

// A drop shorter than the longest interruption: a moment after the link falls silent the match
// stands still on both boards, the host's clock stopped and nobody's press taken; once each side
// hears the other again, a countdown both can read runs, and then the match goes on where it
// stopped, to its end, counted once on each machine.
TEST(Duel, AMatchStandsStillThroughADropAndGoesOnAfterACountdown) {
    const LinkTimings timings;
    for (const Tick drop : {1500, 2500, 5000, 20000}) {
        SCOPED_TRACE(drop);
        Duel d(DuelOf(25, 9));
        testing::BoardBot hostBot(300, 900, 21);
        testing::BoardBot guestBot(300, 900, 22);
        ASSERT_TRUE(d.Join());
        d.Between = [&] {
            hostBot.Step(d.Clock.Now(), d.HostScene, d.HostSettings, d.HostSettings,
                         d.HostTable.Record.State, d.Host);
            guestBot.Step(d.Clock.Now(), d.GuestScene, d.HostSettings, d.GuestSettings,
                          d.Guest.ShownState(), d.Guest);
        };
        ASSERT_TRUE(StartPlaying(d));
        const Tick playFrom = d.Clock.Now();
        d.RunFor(4000);
        ASSERT_EQ(d.HostTable.Record.State, StatePlaying);
        d.Cut();
        d.RunFor(timings.InterruptedSilence + 100);
        EXPECT_TRUE(d.Host.Interrupted());
        EXPECT_TRUE(d.Guest.Interrupted());
        EXPECT_FALSE(d.HostOutside.ClockOn) << "the host's clock stands still";
        const Match stood = d.HostTable.Record;
        const std::size_t guestFrames = d.GuestFrames.size();
        d.RunFor(drop - timings.InterruptedSilence - 100);
        EXPECT_EQ(d.HostTable.Record, stood) << "nothing moved the match while it stood";
        d.Mend();
        // Each side hears the other at its next ping and counts down.
        d.RunFor(timings.PingEvery + 100);
        ASSERT_TRUE(d.Host.ResumeIn().has_value());
        ASSERT_TRUE(d.Guest.ResumeIn().has_value());
        EXPECT_GT(*d.Host.ResumeIn(), timings.ResumeCountdown - timings.PingEvery - 100);
        EXPECT_GT(*d.Guest.ResumeIn(), timings.ResumeCountdown - timings.PingEvery - 100);
        EXPECT_EQ(d.HostTable.Record, stood) << "not before the countdown ends";
        d.RunFor(timings.ResumeCountdown);
        EXPECT_FALSE(d.Host.Interrupted());
        EXPECT_FALSE(d.Guest.Interrupted());
        EXPECT_TRUE(d.HostOutside.ClockOn);
        EXPECT_GT(d.GuestFrames.size(), guestFrames);
        ASSERT_TRUE(d.RunMatch());
        ASSERT_NE(d.HostTable.Record.Result, MatchResult::None) << "the match went on to its end";
        // The winner's play time, on either machine, leaves out the time the match stood.
        const MatchResult result = d.HostTable.Record.Result;
        if (result == MatchResult::LowerWon || result == MatchResult::UpperWon) {
            const GameSettings& winner =
                result == MatchResult::LowerWon ? d.HostSettings : d.GuestSettings;
            const Tick fastest = winner.Records[At(d.HostSettings.Skill)].FastestWin;
            EXPECT_GT(fastest, 0);
            EXPECT_LE(fastest, d.Clock.Now() - playFrom - drop);
        }
        EXPECT_EQ(d.HostOutside.ScoreSaves, 1);
        EXPECT_EQ(d.GuestOutside.ScoreSaves, 1);
        for (int level = 0; level < LevelCount; ++level) {
            const ScoreTally& host = d.HostSettings.Scores[At(level)];
            const ScoreTally& guest = d.GuestSettings.Scores[At(level)];
            EXPECT_EQ(host.Win, guest.Lose) << level;
            EXPECT_EQ(host.Lose, guest.Win) << level;
            EXPECT_EQ(host.Draw, guest.Draw) << level;
        }
        EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d));
        EXPECT_TRUE(d.HostNotices.empty() || d.HostNotices.back().Kind != NoticeKind::Lost);
        EXPECT_TRUE(d.GuestNotices.empty() || d.GuestNotices.back().Kind != NoticeKind::Lost);
    }
}

// Silent past the longest interruption, the link is lost and the match halts on both machines
// at exactly that limit: until then it only stands still.
TEST(Duel, ALostLinkHaltsTheMatchAtExactlyTheLimitAndNotBefore) {
    const GameSettings before = InitialSettings();
    Duel d(DuelOf(25));
    ASSERT_TRUE(d.Join());
    ASSERT_TRUE(StartPlaying(d));
    d.Cut();
    const Tick limit = LinkTimings{}.LongestInterruption;
    const Tick hostHeard = d.HostLastHeard;
    const Tick guestHeard = d.GuestLastHeard;
    const Tick last = std::max(hostHeard, guestHeard) + limit;
    while (d.Clock.Now() < last) {
        d.Step();
        d.Host.Beat();
        d.Guest.Beat();
        const Tick now = d.Clock.Now();
        const bool hostLost = now >= hostHeard + limit;
        const bool guestLost = now >= guestHeard + limit;
        ASSERT_EQ(d.Host.State() == HostState::Listening, hostLost) << now - hostHeard;
        ASSERT_EQ(d.HostTable.Record.State == StateIdle, hostLost) << now - hostHeard;
        ASSERT_EQ(d.Guest.State() == GuestState::Closed, guestLost) << now - guestHeard;
    }
    d.RunFor(10);
    // Nothing counted, both boards idle with their last cards, a notice for each player.
    EXPECT_EQ(d.HostOutside.ScoreSaves + d.GuestOutside.ScoreSaves, 0);
    EXPECT_EQ(d.HostSettings.Scores, before.Scores);
    EXPECT_EQ(d.GuestSettings.Scores, before.Scores);
    EXPECT_TRUE(d.HostScene.IsShown(BaPic(0)) || d.HostScene.IsShown(BaPic(1)));
    EXPECT_TRUE(d.GuestScene.IsShown(BaPic(0)) || d.GuestScene.IsShown(BaPic(1)));
    EXPECT_EQ(d.Guest.ShownState(), StateIdle);
    EXPECT_TRUE(d.GuestScene.IsShown(CmdStart)) << "the guest plays on its own again";
    const auto slowBeforeLost = [](const std::vector<LinkNotice>& notices) {
        return notices.size() >= 2 && notices[notices.size() - 2].Kind == NoticeKind::Slow;
    };
    EXPECT_TRUE(slowBeforeLost(d.HostNotices)) << "the silence showed as slow first";
    EXPECT_TRUE(slowBeforeLost(d.GuestNotices));
    ASSERT_EQ(d.HostNotices.back().Kind, NoticeKind::Lost);
    EXPECT_TRUE(d.HostNotices.back().MatchHalted);
    ASSERT_EQ(d.GuestNotices.back().Kind, NoticeKind::Lost);
    EXPECT_TRUE(d.GuestNotices.back().MatchHalted);
    EXPECT_FALSE(d.HostTable.Remote[1]);
    EXPECT_EQ(d.HostSettings.Device, (std::array<std::int32_t, 2>{DeviceMouse, DevicePaso}));

    // The host listens on with the same code, and the guest joins again for the next match.
    EXPECT_TRUE(d.Host.WantsPeer());
    d.Mend();
    ASSERT_TRUE(d.Join());
    ASSERT_TRUE(StartPlaying(d));
    EXPECT_TRUE(d.HostTable.Remote[1]);
}

TEST(Duel, StopOnEitherMachineHaltsTheMatchOnBothAndCountsNothing) {
    for (const bool guestStops : {true, false}) {
        SCOPED_TRACE(guestStops ? "the guest asks" : "the host stops");
        Duel d(DuelOf(30));
        ASSERT_TRUE(d.Join());
        ASSERT_TRUE(StartPlaying(d));
        if (guestStops) {
            d.Guest.StopAsked();
        } else {
            d.Host.StopAsked();
        }
        d.RunFor(200);
        EXPECT_EQ(d.HostTable.Record.State, StateIdle);
        EXPECT_EQ(d.Guest.ShownState(), StateIdle);
        EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d));
        ASSERT_FALSE(d.GuestNotices.empty());
        EXPECT_EQ(d.GuestNotices.back().Kind, NoticeKind::MatchHalted);
        EXPECT_EQ(d.GuestNotices.back().Halt,
                  guestStops ? HaltReason::GuestAsked : HaltReason::HostStopped);
        EXPECT_EQ(d.HostOutside.ScoreSaves + d.GuestOutside.ScoreSaves, 0);
        EXPECT_EQ(d.Host.State(), HostState::Joined) << "both stay linked for the next match";
        EXPECT_EQ(d.Guest.State(), GuestState::Joined);
    }
}

TEST(Duel, LeavingInTheMiddleOfAMatchHaltsItOnBothMachines) {
    for (const bool hostLeaves : {true, false}) {
        SCOPED_TRACE(hostLeaves ? "the host stops hosting" : "the guest leaves");
        Duel d(DuelOf(30));
        ASSERT_TRUE(d.Join());
        ASSERT_TRUE(StartPlaying(d));
        if (hostLeaves) {
            d.Host.StopHosting();
        } else {
            d.Guest.Leave();
        }
        d.RunFor(200);
        EXPECT_EQ(d.HostTable.Record.State, StateIdle);
        EXPECT_EQ(d.Guest.ShownState(), StateIdle);
        EXPECT_FALSE(d.HostTable.Remote[1]);
        EXPECT_EQ(d.Guest.State(), GuestState::Closed);
        EXPECT_EQ(d.Host.State(), hostLeaves ? HostState::Stopped : HostState::Listening);
        const std::vector<LinkNotice>& told = hostLeaves ? d.GuestNotices : d.HostNotices;
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back().Kind, NoticeKind::PeerLeft);
        EXPECT_TRUE(told.back().MatchHalted);
        EXPECT_EQ(d.HostOutside.ScoreSaves + d.GuestOutside.ScoreSaves, 0);
    }
}

TEST(Duel, ABoxOpenForSecondsHoldsTheGuestsPressesButLosesNeitherThemNorTheLink) {
    Duel d(DuelOf(20));
    ASSERT_TRUE(d.Join());
    ASSERT_TRUE(StartPlaying(d));
    SetPosition(d, Six, Four);
    UntilGuestSees(d, Four);
    // The host's player opens a box that stays open 4 s, longer than a lost link's silence,
    // with a nested event loop that goes on reading the socket.
    bool inBox = false;
    CardCode topDuringBox = NoCard;
    d.HostOutside.OnSound = [&](GameSound) {
        if (inBox) {
            return;
        }
        inBox = true;
        Click(d.Guest, BaPic(0), LeftButton);
        d.RunFor(4000);
        topDuringBox = d.HostTable.Record.PileTop[0];
        inBox = false;
    };
    {
        // A sound of an engine entry, as the countdown's is.
        const EngineEntry entry(d.HostTable);
        d.Relay.PlaySound(GameSound::Countdown);
    }
    EXPECT_EQ(topDuringBox, Five) << "held while the box was open";
    d.Host.Beat();
    d.RunFor(200);
    EXPECT_EQ(d.HostTable.Record.PileTop[0], Four) << "applied once it closed";
    EXPECT_EQ(d.Host.State(), HostState::Joined);
    EXPECT_EQ(d.Guest.State(), GuestState::Joined);

    // A box of the guest's window holds what it shows, and nothing of it is lost either.
    const BoardPicture before = testing::GuestView(d);
    d.Guest.HoldDispatch(true);
    Click(d.Host, BaPic(1), LeftButton);  // an ace on a four: the host's own foul
    d.RunFor(4000);
    EXPECT_EQ(testing::GuestView(d), before) << "held while the guest's box was open";
    EXPECT_NE(testing::GuestViewOfHost(d), before);
    EXPECT_EQ(d.Guest.State(), GuestState::Joined);
    d.Guest.HoldDispatch(false);
    EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d));
}

// Both players' bots, playing what their own boards show.
struct BothBots {
    testing::BoardBot Host{300, 900, 21};
    testing::BoardBot Guest{300, 900, 22};
    void Play(Duel& d) {
        d.Between = [this, &d] {
            Host.Step(d.Clock.Now(), d.HostScene, d.HostSettings, d.HostSettings,
                      d.HostTable.Record.State, d.Host);
            Guest.Step(d.Clock.Now(), d.GuestScene, d.HostSettings, d.GuestSettings,
                       d.Guest.ShownState(), d.Guest);
        };
    }
};

bool Heard(const std::vector<LinkNotice>& notices, NoticeKind kind) {
    return std::any_of(notices.begin(), notices.end(),
                       [kind](const LinkNotice& n) { return n.Kind == kind; });
}

// The match was counted once, at one level, each file's tally the other's turned, and the
// guest's board is the host's.
void ExpectCountedOnceOnBoth(Duel& d, const GameSettings& before) {
    int counted = 0;
    for (int level = 0; level < LevelCount; ++level) {
        const ScoreTally& host = d.HostSettings.Scores[At(level)];
        const ScoreTally& guest = d.GuestSettings.Scores[At(level)];
        const ScoreTally& was = before.Scores[At(level)];
        EXPECT_EQ(host.Win, guest.Lose) << level;
        EXPECT_EQ(host.Lose, guest.Win) << level;
        EXPECT_EQ(host.Draw, guest.Draw) << level;
        counted += (host.Win - was.Win) + (host.Lose - was.Lose) + (host.Draw - was.Draw);
    }
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d));
}

// The connection itself is lost in a match: the guest calls the same host again by itself, and
// after the countdown the match goes on where it stood, to its end, counted once on each machine.
TEST(Duel, AGuestWhoseConnectionIsLostComesBackToTheSameMatch) {
    struct Case {
        const char* What;
        bool BothSeeItBreak;  // otherwise the old connection only falls silent
    };
    const Case cases[] = {{"both ends see the connection break", true},
                          {"the old connection dies without a word", false}};
    const LinkTimings timings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const GameSettings before = InitialSettings();
        Duel d(DuelOf(25, 9));
        BothBots bots;
        ASSERT_TRUE(d.Join());
        bots.Play(d);
        ASSERT_TRUE(StartPlaying(d));
        d.RunFor(4000);
        ASSERT_EQ(d.HostTable.Record.State, StatePlaying);
        if (c.BothSeeItBreak) {
            d.DropConnection();
            EXPECT_EQ(d.Host.State(), HostState::Awaiting);
            EXPECT_EQ(d.Guest.State(), GuestState::Rejoining);
            EXPECT_TRUE(d.Guest.WantsRedial());
            EXPECT_TRUE(d.Host.Interrupted());
            EXPECT_TRUE(d.Guest.Interrupted());
            EXPECT_FALSE(d.HostOutside.ClockOn) << "the host's clock stands still";
            d.RunFor(2000);  // until the router is back
        } else {
            d.Cut();
            const Tick heard = d.GuestLastHeard;
            d.RunFor(heard + timings.RedialSilence - 1 - d.Clock.Now());
            EXPECT_FALSE(d.Guest.WantsRedial());
            d.RunFor(1);
            EXPECT_TRUE(d.Guest.WantsRedial());
            EXPECT_EQ(d.Guest.State(), GuestState::Joined) << "the old one is kept until then";
            EXPECT_EQ(d.Host.State(), HostState::Joined);
            d.Mend();
        }
        const Match stood = d.HostTable.Record;
        d.Call();
        d.RunFor(200);
        ASSERT_EQ(d.Host.State(), HostState::Joined);
        ASSERT_EQ(d.Guest.State(), GuestState::Joined);
        EXPECT_TRUE(Heard(d.HostNotices, NoticeKind::Rejoined));
        EXPECT_TRUE(Heard(d.GuestNotices, NoticeKind::Rejoined));
        EXPECT_FALSE(Heard(d.HostNotices, NoticeKind::Lost));
        EXPECT_FALSE(Heard(d.GuestNotices, NoticeKind::Lost));
        EXPECT_EQ(d.HostTable.Record, stood) << "not before the countdown";
        ASSERT_TRUE(d.Guest.ResumeIn().has_value());
        ASSERT_TRUE(d.Host.ResumeIn().has_value());
        EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d));
        d.RunFor(timings.ResumeCountdown);
        EXPECT_FALSE(d.Host.Interrupted());
        EXPECT_FALSE(d.Guest.Interrupted());
        EXPECT_TRUE(d.HostOutside.ClockOn);
        ASSERT_TRUE(d.RunMatch());
        ASSERT_NE(d.HostTable.Record.Result, MatchResult::None) << "the match went on to its end";
        EXPECT_EQ(d.HostOutside.ScoreSaves, 1);
        EXPECT_EQ(d.GuestOutside.ScoreSaves, 1);
        ExpectCountedOnceOnBoth(d, before);
    }
}

// A link that carries one way alone, the host's bytes going nowhere while the guest's still
// arrive, stands the match still on both boards, not only on the guest's that hears nothing:
// the host stops its clock too. Once the host is heard again, or the guest has called again
// over a new connection, the match goes on after the countdown, to its end, counted once.
TEST(Duel, ALinkThatCarriesOneWayAloneStandsTheMatchStillOnBoth) {
    const LinkTimings timings;
    struct Case {
        const char* What;
        Tick For;         // how long the host's bytes go nowhere
        bool CallsAgain;  // they are lost, and the guest calls again; otherwise held, then sent
    };
    const Case cases[] = {{"held for 2.5 s", 2500, false},
                          {"lost until the guest calls again", timings.RedialSilence + 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const GameSettings before = InitialSettings();
        Duel d(DuelOf(25, 9));
        BothBots bots;
        ASSERT_TRUE(d.Join());
        bots.Play(d);
        ASSERT_TRUE(StartPlaying(d));
        d.RunFor(2000);
        ASSERT_EQ(d.HostTable.Record.State, StatePlaying);
        if (c.CallsAgain) {
            d.ToGuest.Cut();
        } else {
            d.ToGuest.Stall(true);
        }
        // The host knows at its first ping that goes unanswered, one ping later at most.
        const Tick noticed = timings.InterruptedSilence + timings.PingEvery + 200;
        d.RunFor(noticed);
        EXPECT_TRUE(d.Guest.Interrupted());
        EXPECT_TRUE(d.Host.Interrupted()) << "the host hears its guest, but is not heard";
        EXPECT_FALSE(d.HostOutside.ClockOn) << "the host's clock stands still";
        d.RunFor(c.For - noticed);
        EXPECT_TRUE(d.Host.Interrupted());
        if (c.CallsAgain) {
            EXPECT_TRUE(d.Guest.WantsRedial());
            d.ToGuest.Mend();
            d.Call();
            d.RunFor(200);
            ASSERT_EQ(d.Host.State(), HostState::Joined);
            ASSERT_EQ(d.Guest.State(), GuestState::Joined);
            EXPECT_TRUE(Heard(d.HostNotices, NoticeKind::Rejoined));
        } else {
            d.ToGuest.Stall(false);
        }
        d.RunFor(timings.ResumeCountdown + 300);
        EXPECT_FALSE(d.Host.Interrupted());
        EXPECT_FALSE(d.Guest.Interrupted());
        EXPECT_TRUE(d.HostOutside.ClockOn);
        EXPECT_FALSE(Heard(d.HostNotices, NoticeKind::Lost));
        EXPECT_FALSE(Heard(d.GuestNotices, NoticeKind::Lost));
        ASSERT_TRUE(d.RunMatch());
        ASSERT_NE(d.HostTable.Record.Result, MatchResult::None) << "the match went on to its end";
        ExpectCountedOnceOnBoth(d, before);
    }
}

// While the match waits for its guest, a caller with the code and no token is told the host is
// busy, and one with another token is refused as a wrong code is, and counts as one: neither
// changes the match, and the guest itself still comes back.
TEST(Duel, OnlyTheLostGuestsOwnTokenComesBack) {
    const LinkTimings timings;
    Duel d(DuelOf(25));
    ASSERT_TRUE(d.Join());
    ASSERT_TRUE(StartPlaying(d));
    d.RunFor(1000);
    d.DropConnection();
    ASSERT_EQ(d.Host.State(), HostState::Awaiting);
    const Match stood = d.HostTable.Record;
    struct Case {
        const char* What;
        RejoinToken Token;
        RefusalReason Refusal;
    };
    const Case cases[] = {
        {"the code and no token", RejoinToken{}, RefusalReason::Busy},
        {"the code and another token", DrawRejoinToken(), RefusalReason::WrongCode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::size_t noticesBefore = d.HostNotices.size();
        const CallerId stranger = d.Host.Door().Arrived();
        HelloMessage hello;
        hello.Program = {2, 0};
        hello.Code = 123456;
        hello.Token = c.Token;
        d.Host.Door().Receive(stranger, EncodeGuestFrame(hello));
        d.RunFor(timings.WrongCodeDelay + 100);
        std::vector<HostMessage> told;
        for (const HostDoor::Frame& frame : d.OthersAtTheDoor) {
            if (frame.To == stranger) {
                told.push_back(DecodeHostFrame(std::span(frame.Bytes).subspan(2)).Value);
            }
        }
        ASSERT_EQ(told.size(), 1U);
        const auto* refusal = std::get_if<RefusalMessage>(&told.front());
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->Reason, c.Refusal);
        EXPECT_EQ(d.Host.Door().Callers(), 0U) << "sent away";
        EXPECT_EQ(d.Host.State(), HostState::Awaiting);
        EXPECT_EQ(d.HostTable.Record, stood);
        EXPECT_TRUE(d.HostTable.Remote[1]);
        EXPECT_EQ(d.HostNotices.size(), noticesBefore) << "the host's player hears of nobody";
    }
    EXPECT_EQ(d.Host.Door().WrongCodes(), 1) << "a wrong token counts as a wrong code";
    d.Call();
    d.RunFor(200);
    EXPECT_EQ(d.Host.State(), HostState::Joined);
    EXPECT_EQ(d.Guest.State(), GuestState::Joined);
    d.RunFor(timings.ResumeCountdown + 100);
    EXPECT_EQ(d.HostTable.Record.State, StatePlaying);
    EXPECT_FALSE(d.Host.Interrupted());
    EXPECT_EQ(testing::GuestView(d), testing::GuestViewOfHost(d));
}

// A guest that does not come back within the longest interruption loses the match as a silent
// link does: nothing counted, a notice on both, and the host takes a fresh guest again.
TEST(Duel, AGuestThatDoesNotComeBackInTimeLosesTheMatch) {
    const GameSettings before = InitialSettings();
    Duel d(DuelOf(25));
    ASSERT_TRUE(d.Join());
    ASSERT_TRUE(StartPlaying(d));
    d.RunFor(1000);
    const Tick heard = std::min(d.HostLastHeard, d.GuestLastHeard);
    d.DropConnection();
    d.RunFor(heard + LinkTimings{}.LongestInterruption - 1 - d.Clock.Now());
    EXPECT_EQ(d.Host.State(), HostState::Awaiting);
    EXPECT_EQ(d.Guest.State(), GuestState::Rejoining);
    d.RunFor(100);
    EXPECT_EQ(d.Host.State(), HostState::Listening);
    EXPECT_EQ(d.Guest.State(), GuestState::Closed);
    EXPECT_EQ(d.HostTable.Record.State, StateIdle);
    EXPECT_FALSE(d.HostTable.Remote[1]);
    ASSERT_EQ(d.HostNotices.back().Kind, NoticeKind::Lost);
    EXPECT_TRUE(d.HostNotices.back().MatchHalted);
    ASSERT_EQ(d.GuestNotices.back().Kind, NoticeKind::Lost);
    EXPECT_TRUE(d.GuestNotices.back().MatchHalted);
    EXPECT_EQ(d.HostSettings.Scores, before.Scores);
    EXPECT_EQ(d.GuestSettings.Scores, before.Scores);
    ASSERT_TRUE(d.Join()) << "a fresh join";
}

}  // namespace
}  // namespace zoruka
