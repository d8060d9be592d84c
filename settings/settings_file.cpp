/*
 * Moves the game's settings between a GameSettings held in memory and named sections of one
 * profile text. Each load parses a section, checks its values and puts a built-in value in place
 * of a bad one; each save turns the fields back into text and hands whole sections to the profile
 * writer. The private helpers ending in From work on text already read, so a single section or the
 * whole file can be loaded by the same code. Rows with a check go through SplitRecord and
 * RecordCheck on the way in, JoinRecord and RecordCheck on the way out. The relay password alone
 * takes another path, through a private file.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "settings/number_reading.h"
#include "settings/profile_file.h"
#include "settings/safe_file.h"

namespace zoruka {
namespace {

constexpr std::string_view SetupSection = "Setup";
// Score, Timer and Record serve twice: as the section's name and, through LevelKey, as the stem of
// its row keys. Changing one makes the rows in existing files unfindable.
constexpr std::string_view ScoreSection = "Score";
constexpr std::string_view TimerSection = "Timer";
constexpr std::string_view RecordSection = "Record";
constexpr std::string_view ViewSection = "View";
constexpr std::string_view ZoomKey = "Zoom";
constexpr std::string_view KeyCapsKey = "KeyCaps";
constexpr std::string_view NetworkSection = "Network";
constexpr std::string_view PortKey = "Port";
constexpr std::string_view AddressKey = "Address";
constexpr std::string_view InternetSection = "Internet";
constexpr std::string_view UseRouterKey = "UseRouter";
constexpr std::string_view StunServerKey = "StunServer";
constexpr std::string_view StunPortKey = "StunPort";
constexpr std::string_view TurnServerKey = "TurnServer";
constexpr std::string_view TurnPortKey = "TurnPort";
constexpr std::string_view TurnUserKey = "TurnUser";
constexpr std::string_view FullScreenKey = "FullScreen";
// Indexed by side, so the order must match that of Device and KeyCode.
constexpr std::array<std::string_view, SideCount> SideKeys = {"Human", "Rival"};

// Ties a key to the field it fills through a pointer to member, so that loading and saving walk
// the same table and a new setting needs one new line there.
struct IntegerEntry {
    std::string_view Key;
    std::int32_t GameSettings::*Field;
};

// The integer entries of "Setup", in the order they are read, written and first created.
constexpr std::array<IntegerEntry, 10> SetupIntegers = {{
    {"Sound", &GameSettings::Sound},
    {"Beep", &GameSettings::Beep},
    {"Count", &GameSettings::Count},
    {"Right", &GameSettings::Right},
    {"Joker", &GameSettings::Joker},
    {"Joint", &GameSettings::Joint},
    {"Whole", &GameSettings::Whole},
    {"Candy", &GameSettings::Candy},
    {"Skill", &GameSettings::Skill},
    {"Isse", &GameSettings::Isse},
}};

// Read, so that a player can silence the sound error message by hand; never written.
constexpr IntegerEntry SkipSoundErrorEntry = {"SkipSoundError", &GameSettings::SkipSoundError};

// The first n fields, n cut to the record's length.
std::size_t FieldCount(std::span<const std::int32_t> record, int n) {
    // The sign is tested before the cast: a negative n turned into std::size_t would become huge
    // and select the whole record instead of nothing.
    return std::min<std::size_t>(record.size(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Callers ask this before casting a side to std::size_t and indexing with it.
bool IsSide(int side) {
    return side >= 0 && side < SideCount;
}

// Adds a single digit, so "Score" and level 2 give "Score2". The sum yields one character and
// therefore holds only for levels 0 to 9.
std::string LevelKey(std::string_view stem, std::size_t level) {
    return std::string(stem) + static_cast<char>('0' + level);
}

// The last field is the check itself and stays out of the sum. The record must have at least one
// field.
int CoveredFields(std::size_t recordLength) {
    return static_cast<int>(recordLength - 1);
}

bool PassesCheck(std::span<const std::int32_t> record) {
    return record.back() == RecordCheck(record, CoveredFields(record.size()));
}

// Call this last, once the other fields hold their final values; a later change to one of them
// makes the record fail PassesCheck.
void SetCheck(std::span<std::int32_t> record) {
    record.back() = RecordCheck(record, CoveredFields(record.size()));
}

std::string WholeRecord(std::span<const std::int32_t> record) {
    return JoinRecord(record, static_cast<int>(record.size()));
}

// Scales a fraction to a whole number from 0 to bound - 1: 0.5 with a bound of 10007 gives 5003.5,
// cut to 5003.
std::int32_t DrawSalt(RandomSource& random, std::int32_t bound) {
    const double salt = std::floor(random.NextFraction() * bound);
    // The generator keeps to [0, 1); should one ever stray, the salt still stays in bounds.
    if (!(salt >= 0)) {
        // The negated comparison also brings a NaN here, since a NaN compares false with
        // everything and must not reach the integer cast.
        return 0;
    }
    // The limit is applied while the value is still a double, because casting one that does not
    // fit the integer is undefined. A fraction of exactly 1 would give bound - 1.
    return static_cast<std::int32_t>(std::min<double>(salt, bound - 1));
}

// Reads a record stored under key, or the text of its default when the key is absent.
template <std::size_t Length>
std::array<std::int32_t, Length> ReadRecord(const ProfileText& file, std::string_view section,
                                            std::string_view key,
                                            const std::array<std::int32_t, Length>& defaults) {
    // The text is not trimmed first: ReadNumber passes over blanks anywhere in a field.
    std::array<std::int32_t, Length> record{};
    // The defaults are turned into text and parsed like stored ones, so both cases take the same
    // way and a default record keeps its own check.
    SplitRecord(file.ReadString(section, key, WholeRecord(defaults)), record);
    return record;
}

// Builds the stored form from the live fields. The trailing 0 only holds the place that SetCheck
// fills.
SideRecord SideRecordOf(const GameSettings& settings, std::size_t side) {
    const std::array<std::int32_t, SlotCount>& keys = settings.KeyCode[side];
    SideRecord record = {settings.Device[side], keys[0], keys[1], keys[2], keys[3], 0};
    SetCheck(record);
    return record;
}

// An absent key yields the defaults, whose check passes. When a stored record fails its check,
// only the device is replaced, by the mouse; the key codes stay as they were read.
void ReadSide(const ProfileText& file, GameSettings& settings, std::size_t side,
              std::string_view key, const SideRecord& defaults) {
    const SideRecord record = ReadRecord(file, SetupSection, key, defaults);
    settings.Device[side] = record[0];
    std::copy(record.begin() + 1, record.begin() + 1 + SlotCount, settings.KeyCode[side].begin());
    if (!PassesCheck(record)) {
        settings.Device[side] = DeviceMouse;
    }
}

// Shared by SaveSetup and WriteSideRecord, so a side is written in the same form under whichever
// key.
ProfileEntry SideEntry(const GameSettings& settings, std::size_t side, std::string_view key) {
    return {std::string(key), WholeRecord(SideRecordOf(settings, side))};
}

// A save that cannot be made loses what the player just did; say so once, on standard error,
// and play on with the values of the run.
void WriteSections(const std::string& path, std::span<const ProfileSectionEntries> sections) {
    // The error ends here. The save functions return nothing, so their callers do not learn that
    // the write failed.
    if (const std::error_code error = WriteProfileSections(path, sections)) {
        std::fprintf(stderr, "zoruka: the settings could not be saved in %s: %s\n", path.c_str(),
                     error.message().c_str());
    }
}

void WriteSection(const std::string& path, std::string_view section,
                  std::span<const ProfileEntry> entries) {
    // Only views the caller's entries, which must stay alive until the write returns.
    const ProfileSectionEntries one{section, entries};
    WriteSections(path, std::span(&one, 1));
}

}  // namespace

// Fields 12, 7, 3 and 5000 sum to 5022 and give 5022 + 1801 = 6823. A sum of 40000 leaves 7251 and
// gives 9052.
std::int32_t RecordCheck(std::span<const std::int32_t> record, int n) {
    const std::size_t count = FieldCount(record, n);
    // Summed as unsigned so that overflow wraps instead of being undefined.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<std::uint32_t>(record[i]);
    }
    // The cast back to signed comes before the remainder and is part of the stored format: a sum
    // of -1 gives -1 + 1801 = 1800, while an unsigned remainder would give another check and
    // reject such records.
    return static_cast<std::int32_t>(sum) % CheckModulus + CheckOffset;
}

std::string JoinRecord(std::span<const std::int32_t> record, int n) {
    const std::size_t count = FieldCount(record, n);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(record[i]);
    }
    return text;
}

void SplitRecord(std::string_view text, std::span<std::int32_t> record) {
    // Cleared first because the loop returns at the last comma-free piece and leaves the remaining
    // fields untouched. "5,,7" in a record of five becomes 5, 0, 7, 0, 0.
    std::fill(record.begin(), record.end(), 0);
    for (std::int32_t& field : record) {
        const std::size_t comma = text.find(',');
        // Without a comma the position is npos, and substr then takes all the text that is left.
        field = ReadNumber(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return;
        }
        text.remove_prefix(comma + 1);
    }
}

// The zeros returned for an unknown side do not pass PassesCheck, whose sum of 0 asks for 1801 in
// the last field.
SideRecord BuiltInSideRecord(int side) {
    if (!IsSide(side)) {
        return {};
    }
    return SideRecordOf(InitialSettings(), static_cast<std::size_t>(side));
}

namespace {

void LoadSetupFrom(const ProfileText& file, GameSettings& settings) {
    // Defaults come from a fresh set of settings, not from the ones passed in, so loading again
    // resets an absent key to its built-in value. Only single fields are assigned, which leaves
    // IniPath and the other sections' fields alone.
    const GameSettings defaults = InitialSettings();
    for (const IntegerEntry& entry : SetupIntegers) {
        settings.*entry.Field = file.ReadInt(SetupSection, entry.Key, defaults.*entry.Field);
    }
    // Of the integers in the table, Skill alone is held to a range; the others are kept just as
    // read.
    if (settings.Skill < 0 || settings.Skill >= LevelCount) {
        settings.Skill = 0;
    }
    for (std::size_t side = 0; side < SideCount; ++side) {
        ReadSide(file, settings, side, SideKeys[side], BuiltInSideRecord(static_cast<int>(side)));
    }
    // Read apart from the table because SaveSetup writes everything the table lists, and this
    // entry must not be written.
    settings.*SkipSoundErrorEntry.Field =
        file.ReadInt(SetupSection, SkipSoundErrorEntry.Key, defaults.*SkipSoundErrorEntry.Field);
}

}  // namespace

// The public loads for one section each read the file anew; LoadSettingsFile uses the private
// halves to share one reading.
void LoadSetup(GameSettings& settings) {
    LoadSetupFrom(ReadProfileFile(settings.IniPath), settings);
}

// Gathers the ten integers and the two sides into one list, so that a single write carries the
// whole section.
void SaveSetup(const GameSettings& settings) {
    std::vector<ProfileEntry> entries;
    entries.reserve(SetupIntegers.size() + SideCount);
    std::transform(
        SetupIntegers.begin(), SetupIntegers.end(), std::back_inserter(entries),
        [&settings](const IntegerEntry& entry) {
            return ProfileEntry{std::string(entry.Key), std::to_string(settings.*entry.Field)};
        });
    for (std::size_t side = 0; side < SideCount; ++side) {
        entries.push_back(SideEntry(settings, side, SideKeys[side]));
    }
    WriteSection(settings.IniPath, SetupSection, entries);
}

// The key is the caller's, so a side's record can be stored under a name other than those in
// SideKeys.
void WriteSideRecord(const GameSettings& settings, int side, std::string_view key) {
    if (IsSide(side)) {
        const ProfileEntry entry = SideEntry(settings, static_cast<std::size_t>(side), key);
        WriteSection(settings.IniPath, SetupSection, std::span(&entry, 1));
    }
}

namespace {

// The Score, Timer and Record sections hold one row per level: the level's values, a salt and
// the check. These are the values of each kind of row, in their stored order.
template <typename Row, std::size_t Count>
using RowFields = std::array<std::int32_t Row::*, Count>;
// The order here is the order in the file. The check is a plain sum and does not notice a swap:
// after reordering, existing rows would still pass and load their values into the wrong fields.
// The same holds for the two lists below.
constexpr RowFields<ScoreTally, 3> TallyFields{&ScoreTally::Win, &ScoreTally::Lose,
                                               &ScoreTally::Draw};
constexpr RowFields<LevelTimes, 4> TimeFields{&LevelTimes::Paso, &LevelTimes::Open,
                                              &LevelTimes::Foul, &LevelTimes::Lock};
constexpr RowFields<LevelRecords, 3> RecordFields{
    &LevelRecords::Streak, &LevelRecords::LongestStreak, &LevelRecords::FastestWin};

// On a passed check a level's values; otherwise those of fallback.
template <typename Row, std::size_t Count>
void LoadLevelRows(const ProfileText& file, std::string_view section,
                   std::array<Row, LevelCount>& rows, const RowFields<Row, Count>& fields,
                   const Row& fallback) {
    for (std::size_t level = 0; level < LevelCount; ++level) {
        // Two fields more than the values, for the salt and the check. An absent row reads as
        // zeros, which fail the check, so it takes the fallback just as a damaged one does.
        const std::array<std::int32_t, Count + 2> record = ReadRecord(
            file, section, LevelKey(section, level), std::array<std::int32_t, Count + 2>{});
        const bool passed = PassesCheck(record);
        for (std::size_t field = 0; field < Count; ++field) {
            // The whole row stands or falls together, never a mix of stored and fallback values.
            // The row's Salt and Check are not loaded and keep what they held.
            rows[level].*fields[field] = passed ? record[field] : fallback.*fields[field];
        }
    }
}

// Every level with a fresh Salt and its Check, as the entries of its section.
template <typename Row, std::size_t Count>
std::vector<ProfileEntry> LevelRowEntries(std::string_view section,
                                          std::array<Row, LevelCount>& rows,
                                          const RowFields<Row, Count>& fields, RandomSource& random,
                                          std::int32_t saltBound) {
    std::vector<ProfileEntry> entries;
    entries.reserve(LevelCount);
    for (std::size_t level = 0; level < LevelCount; ++level) {
        Row& row = rows[level];
        // One draw per level, in level order. The row itself is changed, which is why the saves
        // using this take the settings by non-const reference.
        row.Salt = DrawSalt(random, saltBound);
        std::array<std::int32_t, Count + 2> record{};
        for (std::size_t field = 0; field < Count; ++field) {
            record[field] = row.*fields[field];
        }
        // The salt goes in before SetCheck because the check covers it. A tally of 12, 7, 3 with
        // salt 5000 is stored as "12,7,3,5000,6823".
        record[Count] = row.Salt;
        SetCheck(record);
        row.Check = record.back();
        entries.push_back({LevelKey(section, level), WholeRecord(record)});
    }
    return entries;
}

void LoadScoresFrom(const ProfileText& file, GameSettings& settings) {
    LoadLevelRows(file, ScoreSection, settings.Scores, TallyFields, ScoreTally{});
}

}  // namespace

void LoadScores(GameSettings& settings) {
    LoadScoresFrom(ReadProfileFile(settings.IniPath), settings);
}

void SaveScores(GameSettings& settings, RandomSource& random) {
    // The tallies' salts are drawn before the records' ones.
    const std::vector<ProfileEntry> tallies =
        LevelRowEntries(ScoreSection, settings.Scores, TallyFields, random, ScoreSaltBound);
    const std::vector<ProfileEntry> records =
        LevelRowEntries(RecordSection, settings.Records, RecordFields, random, RecordSaltBound);
    // These entries only refer to the two vectors above, which therefore stay named locals until
    // the write is done.
    const ProfileSectionEntries sections[] = {{ScoreSection, tallies}, {RecordSection, records}};
    WriteSections(settings.IniPath, sections);
}

namespace {

// Unlike tallies and records, a failed timing row falls back to working default times, not to
// zeros.
void LoadTimesFrom(const ProfileText& file, GameSettings& settings) {
    LoadLevelRows(file, TimerSection, settings.Times, TimeFields, DefaultLevelTimes);
}

}  // namespace

void LoadTimes(GameSettings& settings) {
    LoadTimesFrom(ReadProfileFile(settings.IniPath), settings);
}

void SaveTimes(GameSettings& settings, RandomSource& random) {
    // The temporary list of entries lives until WriteSection returns, so passing a view of it is
    // sound.
    WriteSection(
        settings.IniPath, TimerSection,
        LevelRowEntries(TimerSection, settings.Times, TimeFields, random, TimingSaltBound));
}

namespace {

void LoadRecordsFrom(const ProfileText& file, GameSettings& settings) {
    LoadLevelRows(file, RecordSection, settings.Records, RecordFields, LevelRecords{});
}

}  // namespace

void LoadRecords(GameSettings& settings) {
    LoadRecordsFrom(ReadProfileFile(settings.IniPath), settings);
}

namespace {

void LoadViewFrom(const ProfileText& file, GameSettings& settings) {
    const std::int32_t zoom = file.ReadInt(ViewSection, ZoomKey, PlainZoom);
    // A zoom out of range is not moved to the nearest limit but replaced by the plain one.
    settings.Zoom = zoom >= SmallestZoom && zoom <= LargestZoom ? zoom : PlainZoom;
    settings.KeyCaps = file.ReadInt(ViewSection, KeyCapsKey, FlagOn);
    settings.FullScreen = file.ReadInt(ViewSection, FullScreenKey, FlagOff);
}

}  // namespace

void LoadView(GameSettings& settings) {
    LoadViewFrom(ReadProfileFile(settings.IniPath), settings);
}

// Loading keeps the two flags as read; here each is reduced to FlagOn or FlagOff according to how
// the game interprets it, so an odd stored number does not survive a save.
void SaveView(const GameSettings& settings) {
    const ProfileEntry entries[] = {
        {std::string(ZoomKey), std::to_string(settings.Zoom)},
        {std::string(KeyCapsKey), std::to_string(KeyCapsOn(settings) ? FlagOn : FlagOff)},
        {std::string(FullScreenKey), std::to_string(FullScreenOn(settings) ? FlagOn : FlagOff)}};
    WriteSection(settings.IniPath, ViewSection, entries);
}

// Stops the build if the two limits drift apart, since an address longer than the profile form
// reads would come back cut.
static_assert(LongestAddress == ProfileValueLimit);

// The empty text passes, which lets "no address" be stored and loaded. The length is not examined
// here.
bool IsAddressText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view(".:%-_[]").find(c) != std::string_view::npos;
    });
}

namespace {

bool IsPort(std::int32_t port) {
    return port >= LowestPort && port <= HighestPort;
}

void LoadNetworkFrom(const ProfileText& file, GameSettings& settings) {
    NetworkSettings& network = settings.Network;
    const std::int32_t port = file.ReadInt(NetworkSection, PortKey, DefaultPort);
    network.Port = IsPort(port) ? port : DefaultPort;
    std::string address = file.ReadString(NetworkSection, AddressKey, "");
    // The test runs before the move, and only the chosen branch is evaluated, so the text is still
    // whole when it is checked.
    network.Address = IsAddressText(address) ? std::move(address) : std::string();
}

}  // namespace

void LoadNetwork(GameSettings& settings) {
    LoadNetworkFrom(ReadProfileFile(settings.IniPath), settings);
}

// Applies the same tests as the load, so an unusable port or address in memory is written as the
// default or as empty. The values in memory are not corrected.
void SaveNetwork(const GameSettings& settings) {
    const NetworkSettings& network = settings.Network;
    const ProfileEntry entries[] = {
        {std::string(PortKey), std::to_string(IsPort(network.Port) ? network.Port : DefaultPort)},
        {std::string(AddressKey),
         IsAddressText(network.Address) ? network.Address : std::string()}};
    WriteSection(settings.IniPath, NetworkSection, entries);
}

// Wider than IsPort, as these ports belong to servers elsewhere, which may well use a low one such
// as 443.
bool IsIceServerPort(std::int32_t port) {
    return port >= 1 && port <= HighestPort;
}

bool IsTurnText(std::string_view text) {
    // Bytes from 0x80 up are refused whether char is signed or not: as negative values they fail
    // the first comparison, as large ones the second. A line break is refused too, which keeps a
    // password on one line.
    return text.size() <= LongestTurnText &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

namespace {

// A server's name as the file may hold it: an address's characters, or nothing.
std::string ServerName(std::string text) {
    return IsAddressText(text) ? std::move(text) : std::string();
}

// Used on load and on save alike; a 0, for instance, becomes DefaultIceServerPort in both
// directions.
std::int32_t ServerPort(std::int32_t port) {
    return IsIceServerPort(port) ? port : DefaultIceServerPort;
}

std::string TurnText(std::string text) {
    return IsTurnText(text) ? std::move(text) : std::string();
}

void LoadInternetFrom(const ProfileText& file, GameSettings& settings) {
    InternetSettings& internet = settings.Internet;
    internet.UseRouter = file.ReadInt(InternetSection, UseRouterKey, FlagOn);
    internet.StunServer = ServerName(file.ReadString(InternetSection, StunServerKey, ""));
    internet.StunPort =
        ServerPort(file.ReadInt(InternetSection, StunPortKey, DefaultIceServerPort));
    internet.TurnServer = ServerName(file.ReadString(InternetSection, TurnServerKey, ""));
    internet.TurnPort =
        ServerPort(file.ReadInt(InternetSection, TurnPortKey, DefaultIceServerPort));
    internet.TurnUser = TurnText(file.ReadString(InternetSection, TurnUserKey, ""));
    // Password and problem are reset before the early return, so that a second load without a
    // password path does not keep the previous password.
    internet.TurnPassword.clear();
    internet.TurnPasswordProblem = PrivateFileProblem::None;
    if (settings.TurnPasswordPath.empty()) {
        return;
    }
    // The extra byte leaves room for the line break after a password of full length: 128 + 1 =
    // 129.
    PrivateFileRead password = ReadPrivateFile(settings.TurnPasswordPath, LongestTurnText + 1);
    // The file holds the password and a line break.
    if (password.Bytes.ends_with('\n')) {
        // Removes one line break only. In "abc" followed by two, the second remains and makes
        // IsTurnText refuse the password below.
        password.Bytes.pop_back();
    }
    // A problem already reported by the read is kept; this one is set only when the file could be
    // read but its text does not fit. An empty password fits and counts as no problem.
    if (password.Problem == PrivateFileProblem::None && !IsTurnText(password.Bytes)) {
        password.Problem = PrivateFileProblem::Unreadable;
    }
    internet.TurnPasswordProblem = password.Problem;
    if (password.Problem == PrivateFileProblem::None) {
        internet.TurnPassword = std::move(password.Bytes);
    }
}

}  // namespace

void LoadInternet(GameSettings& settings) {
    LoadInternetFrom(ReadProfileFile(settings.IniPath), settings);
}

void SaveInternet(const GameSettings& settings) {
    const InternetSettings& internet = settings.Internet;
    const ProfileEntry entries[] = {
        {std::string(UseRouterKey), std::to_string(UseRouterOn(settings) ? FlagOn : FlagOff)},
        {std::string(StunServerKey), ServerName(internet.StunServer)},
        {std::string(StunPortKey), std::to_string(ServerPort(internet.StunPort))},
        {std::string(TurnServerKey), ServerName(internet.TurnServer)},
        {std::string(TurnPortKey), std::to_string(ServerPort(internet.TurnPort))},
        {std::string(TurnUserKey), TurnText(internet.TurnUser)}};
    // The section and the password file are two separate writes, so either can fail while the
    // other succeeds.
    WriteSection(settings.IniPath, InternetSection, entries);
    // A refused file stays as it is until the player gives a password to put in its place.
    if (settings.TurnPasswordPath.empty() ||
        (internet.TurnPasswordProblem != PrivateFileProblem::None &&
         internet.TurnPassword.empty())) {
        return;
    }
    const std::string password = TurnText(internet.TurnPassword);
    // Adds the line break that LoadInternetFrom takes off again. An empty password is passed on
    // without one, as truly empty contents.
    const std::error_code failed =
        WritePrivateFile(settings.TurnPasswordPath, password.empty() ? "" : password + "\n");
    // Reported here because WriteSections speaks only for the settings file. The message names the
    // path and the reason, not the password.
    if (failed) {
        std::fprintf(stderr, "zoruka: the relay password was not saved to %s: %s\n",
                     settings.TurnPasswordPath.c_str(), failed.message().c_str());
    }
}

// IniPath and TurnPasswordPath must be set beforehand: the first says what to read, and with the
// second empty no password is loaded. Sharing one text means that the sections come from the same
// state of the file.
void LoadSettingsFile(GameSettings& settings) {
    const ProfileText file = ReadProfileFile(settings.IniPath);
    LoadSetupFrom(file, settings);
    LoadTimesFrom(file, settings);
    LoadScoresFrom(file, settings);
    LoadRecordsFrom(file, settings);
    LoadViewFrom(file, settings);
    LoadNetworkFrom(file, settings);
    LoadInternetFrom(file, settings);
}

// LevelCount, one past the last level, selects all of them; any other number outside the range
// matches no level and changes nothing.
void ClearScores(GameSettings& settings, int level) {
    for (std::size_t each = 0; each < LevelCount; ++each) {
        if (level == LevelCount || level == static_cast<int>(each)) {
            ScoreTally& tally = settings.Scores[each];
            // Only the counted values are cleared. Salt and Check keep their old numbers until
            // SaveScores draws and computes new ones.
            tally.Win = 0;
            tally.Lose = 0;
            tally.Draw = 0;
            LevelRecords& records = settings.Records[each];
            records.Streak = 0;
            records.LongestStreak = 0;
            records.FastestWin = 0;
        }
    }
}

}  // namespace zoruka
