// The Record section: each level's streaks and fastest win, guarded by the same check as the
// tallies, in a section of its own so that the Score section reads and writes as before.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "settings/file_settings_storage.h"
#include "settings/profile_file.h"
#include "settings/safe_file.h"
#include "settings/settings_file.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_folder.h"

namespace zoruka {
namespace {

GameSettings WithRecords() {
    GameSettings s = InitialSettings();
    s.Records[0] = {2, 5, 31400, 0, 0};
    s.Records[1] = {0, 3, 125, 0, 0};
    s.Records[2] = {7, 7, 9999, 0, 0};
    return s;
}

void ExpectRecords(const GameSettings& got, const GameSettings& want) {
    for (std::size_t level = 0; level < LevelCount; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(got.Records[level].Streak, want.Records[level].Streak);
        EXPECT_EQ(got.Records[level].LongestStreak, want.Records[level].LongestStreak);
        EXPECT_EQ(got.Records[level].FastestWin, want.Records[level].FastestWin);
    }
}

GameSettings Restarted(const std::string& path) {
    GameSettings s = InitialSettings();
    s.IniPath = path;
    LoadScores(s);
    LoadRecords(s);
    return s;
}

TEST(RecordSection, ReadsBackAsSavedWithFreshSalts) {
    const testing::TempFolder folder;
    GameSettings saved = WithRecords();
    saved.IniPath = folder.File("ZORUKA.INI");
    // The tallies draw their salts first.
    testing::ScriptedRandom random({0.1, 0.7, 0.3, 0.9, 0.5, 0.2, 0.6});
    SaveScores(saved, random);
    const std::string first = testing::FileBytes(saved.IniPath).value();
    ExpectRecords(Restarted(saved.IniPath), saved);
    EXPECT_EQ(saved.Records[0].Salt, static_cast<std::int32_t>(0.9 * RecordSaltBound));
    EXPECT_NE(first.find("\r\n[Record]\r\nRecord0=2,5,31400,"), std::string::npos) << first;

    SaveScores(saved, random);
    EXPECT_NE(testing::FileBytes(saved.IniPath).value(), first) << "new salts, new texts";
    ExpectRecords(Restarted(saved.IniPath), saved);
}

TEST(RecordSection, AFileWithoutThemReadsNoRecords) {
    const testing::TempFolder folder;
    GameSettings s = WithRecords();
    s.IniPath = folder.File("ZORUKA.INI");
    testing::PutBytes(s.IniPath, "[Score]\r\nScore0=3,1,0,17,1822\r\n");
    LoadRecords(s);
    ExpectRecords(s, InitialSettings());
}

// A value raised by hand without a new check falls back to no records for that level alone;
// so does a record without its salt and check, or one checked under other constants.
TEST(RecordSection, AHandRaisedRecordFallsBackToZero) {
    enum class Edit { RaiseLongest, LowerFastest, DropSaltAndCheck, OtherConstants };
    for (Edit edit :
         {Edit::RaiseLongest, Edit::LowerFastest, Edit::DropSaltAndCheck, Edit::OtherConstants}) {
        SCOPED_TRACE(static_cast<int>(edit));
        const testing::TempFolder folder;
        GameSettings saved = WithRecords();
        saved.IniPath = folder.File("ZORUKA.INI");
        testing::ScriptedRandom random({0.4});
        SaveScores(saved, random);
        ProfileText file(testing::FileBytes(saved.IniPath).value());
        PersonalBestRecord record{};
        SplitRecord(file.ReadString("Record", "Record1", ""), record);
        std::int16_t fields = 5;
        switch (edit) {
            case Edit::RaiseLongest:
                ++record[1];
                break;
            case Edit::LowerFastest:
                record[2] = 1;
                break;
            case Edit::DropSaltAndCheck:
                fields = 3;
                break;
            case Edit::OtherConstants:
                record[4] = RecordCheck(record, 4) + 1;
                break;
        }
        file.WriteString("Record", "Record1", JoinRecord(record, fields));
        testing::PutBytes(saved.IniPath, file.Content());

        const GameSettings loaded = Restarted(saved.IniPath);
        EXPECT_EQ(loaded.Records[1].Streak, 0);
        EXPECT_EQ(loaded.Records[1].LongestStreak, 0);
        EXPECT_EQ(loaded.Records[1].FastestWin, 0);
        EXPECT_EQ(loaded.Records[0].LongestStreak, 5) << "the other levels keep theirs";
        EXPECT_EQ(loaded.Records[2].FastestWin, 9999);
    }
}

// The records stand in a section of their own after the tallies, whose lines read as they
// would without them.
TEST(RecordSection, TheScoreSectionStaysAsItWas) {
    const testing::TempFolder folder;
    GameSettings s = WithRecords();
    s.IniPath = folder.File("ZORUKA.INI");
    s.Scores[0] = {3, 1, 0, 0, 0};
    testing::ScriptedRandom random({0.25, 0.5, 0.75});
    SaveScores(s, random);
    const std::string both = testing::FileBytes(s.IniPath).value();
    std::string scores = "[Score]\r\n";
    for (std::size_t level = 0; level < LevelCount; ++level) {
        const ScoreTally& t = s.Scores[level];
        const ScoreRecord row = {t.Win, t.Lose, t.Draw, t.Salt, t.Check};
        scores += "Score" + std::to_string(level) + "=" + JoinRecord(row, 5) + "\r\n";
    }
    EXPECT_EQ(both.substr(0, scores.size() + 10), scores + "[Record]\r\n") << both;
}

TEST(RecordSection, ClearTakesTheLevelsRecordsWithItsTallies) {
    GameSettings s = WithRecords();
    ClearScores(s, 1);
    EXPECT_EQ(s.Records[1].Streak, 0);
    EXPECT_EQ(s.Records[1].LongestStreak, 0);
    EXPECT_EQ(s.Records[1].FastestWin, 0);
    EXPECT_EQ(s.Records[0].LongestStreak, 5);
    EXPECT_EQ(s.Records[2].Streak, 7);
    ClearScores(s, 3);
    ExpectRecords(s, InitialSettings());
}

// The end of a match saves the records with the tallies, and the next start reads them.
TEST(RecordSection, TheGameKeepsThemWithTheTallies) {
    const testing::TempFolder folder;
    FileSettingsStorage storage;
    GameSettings played = WithRecords();
    played.IniPath = folder.File("ZORUKA.INI");
    played.Scores[2] = {9, 2, 1, 0, 0};
    testing::ScriptedRandom random({0.3, 0.6});
    storage.SaveScores(played, random);

    GameSettings restarted = InitialSettings();
    restarted.IniPath = played.IniPath;
    storage.Load(restarted);
    ExpectRecords(restarted, played);
    EXPECT_EQ(restarted.Scores[2].Win, 9);
}

GameSettings Played(std::int32_t base, const std::string& path) {
    GameSettings s = InitialSettings();
    s.IniPath = path;
    for (std::size_t level = 0; level < LevelCount; ++level) {
        s.Scores[level] = {base, base + 1, base + 2, 0, 0};
        s.Records[level] = {base + 3, base + 4, base * 1000, 0, 0};
    }
    return s;
}

// Whether the file's tallies and records are those base played, level by level.
std::vector<bool> LevelsAsPlayed(const GameSettings& loaded, std::int32_t base) {
    const GameSettings played = Played(base, loaded.IniPath);
    std::vector<bool> same;
    for (std::size_t level = 0; level < LevelCount; ++level) {
        const ScoreTally& t = loaded.Scores[level];
        const LevelRecords& r = loaded.Records[level];
        same.push_back(t.Win == played.Scores[level].Win && t.Draw == played.Scores[level].Draw);
        same.push_back(r.LongestStreak == played.Records[level].LongestStreak &&
                       r.FastestWin == played.Records[level].FastestWin);
    }
    return same;
}

int renames = 0;
int stepsBeforeStop = 0;

void CountRenames(SaveStep step) {
    renames += step == SaveStep::Renamed ? 1 : 0;
}

void StopAfterCountedSteps(SaveStep /*step*/) {
    if (--stepsBeforeStop == 0) {
        ::raise(SIGKILL);
    }
}

// The end of a match and a Clear replace the file once for the tallies and the records.
TEST(RecordSection, TalliesAndRecordsAreOneReplacement) {
    const testing::TempFolder folder;
    FileSettingsStorage storage;
    GameSettings played = Played(4, folder.File("ZORUKA.INI"));
    testing::ScriptedRandom random({0.3, 0.6});
    renames = 0;
    SetSaveStepHook(CountRenames);
    storage.SaveScores(played, random);
    ClearScores(played, 1);
    storage.SaveScores(played, random);
    SetSaveStepHook(nullptr);
    EXPECT_EQ(renames, 2);
    GameSettings restarted = Played(0, played.IniPath);
    storage.Load(restarted);
    EXPECT_EQ(restarted.Scores[1].Win, 0);
    EXPECT_EQ(restarted.Records[1].LongestStreak, 0);
    EXPECT_EQ(restarted.Scores[2].Win, 4);
    EXPECT_EQ(restarted.Records[2].LongestStreak, 8);
}

// A save stopped after any of its steps, as a crash would stop it, leaves the tallies and the
// records of the same moment: the last ones saved or the new ones, never one of each.
TEST(RecordSection, ACrashNeverKeepsTheTalliesWithoutTheirRecords) {
    const std::vector<bool> everyRowAsPlayed(2 * LevelCount, true);
    for (int stepsDone = 1; stepsDone <= 3; ++stepsDone) {
        SCOPED_TRACE(stepsDone);
        const testing::TempFolder folder;
        const std::string path = folder.File("ZORUKA.INI");
        FileSettingsStorage storage;
        GameSettings before = Played(10, path);
        testing::ScriptedRandom random({0.4, 0.8});
        storage.SaveScores(before, random);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stepsBeforeStop = stepsDone;
            SetSaveStepHook(StopAfterCountedSteps);
            GameSettings after = Played(20, path);
            storage.SaveScores(after, random);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save made fewer steps";
        GameSettings loaded = Played(0, path);
        storage.Load(loaded);
        const bool renamed = stepsDone == 3;
        EXPECT_EQ(LevelsAsPlayed(loaded, renamed ? 20 : 10), everyRowAsPlayed);
    }
}

}  // namespace
}  // namespace zoruka
