// The Record section: each level's streaks and fastest win, guarded by the same check as the
// tallies, in a section of its own so that the Score section reads and writes as before.

#include <gtest/gtest.h>

#include <string>

#include "settings/file_settings_storage.h"
#include "settings/profile_file.h"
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
    testing::ScriptedRandom random({0.1, 0.7, 0.3, 0.9, 0.5, 0.2});
    SaveRecords(saved, random);
    const std::string first = testing::FileBytes(saved.IniPath).value();
    ExpectRecords(Restarted(saved.IniPath), saved);
    EXPECT_EQ(saved.Records[0].Salt, static_cast<std::int32_t>(0.1 * RecordSaltBound));
    EXPECT_EQ(first.rfind("[Record]\r\nRecord0=2,5,31400,", 0), 0u) << first;

    SaveRecords(saved, random);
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
        SaveRecords(saved, random);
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

// Saving the records beside the tallies leaves the Score section's bytes as they are.
TEST(RecordSection, TheScoreSectionStaysByteForByte) {
    const testing::TempFolder folder;
    GameSettings s = WithRecords();
    s.IniPath = folder.File("ZORUKA.INI");
    s.Scores[0] = {3, 1, 0, 0, 0};
    testing::ScriptedRandom random({0.25, 0.5, 0.75});
    SaveScores(s, random);
    const std::string scores = testing::FileBytes(s.IniPath).value();
    SaveRecords(s, random);
    const std::string both = testing::FileBytes(s.IniPath).value();
    EXPECT_EQ(both.substr(0, scores.size()), scores);
    EXPECT_EQ(both.find("[Score]", scores.size()), std::string::npos);

    ClearScores(s, 3);
    ExpectRecords(s, InitialSettings());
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

}  // namespace
}  // namespace zoruka
