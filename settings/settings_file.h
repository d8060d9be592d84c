#pragma once
// The settings file: what it holds, how each value is stored, and the
// loads at start-up and the saves after each change. GameSettings is the authority during a
// run; the file is read once and then only written, each save in one replacement of the file.
//
// Sides, tallies and timings are stored as comma-separated records whose last field is a
// check over the others, so that a tally raised by hand falls back instead of counting.
// A missing or damaged file reads as the built-in defaults, without a word. A save that cannot
// be made leaves the file as it was and prints one line on standard error naming the file and
// the reason; the run goes on with the values it has.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/game_settings.h"
#include "engine/seams.h"

namespace zoruka {

// The check of a record: the remainder of the sum of its fields by CheckModulus, plus
// CheckOffset. The offset is positive, so an all-zero record never passes. A file written
// with other constants fails its checks and falls back.
inline constexpr std::int32_t CheckModulus = 32749;
inline constexpr std::int32_t CheckOffset = 1801;

// Each save draws fresh salts below these bounds, so two saves of the same tallies or timings
// seldom write the same text.
inline constexpr std::int32_t ScoreSaltBound = 10007;
inline constexpr std::int32_t TimingSaltBound = 7919;
inline constexpr std::int32_t RecordSaltBound = 9973;

// Device, the four key codes, check.
using SideRecord = std::array<std::int32_t, 6>;
// Win, Lose, Draw, Salt, Check.
using ScoreRecord = std::array<std::int32_t, 5>;
// Paso, Open, Foul, Lock, Salt, Check.
using TimingRecord = std::array<std::int32_t, 6>;
// Streak, LongestStreak, FastestWin, Salt, Check.
using PersonalBestRecord = std::array<std::int32_t, 5>;

// The check over the first n fields (n cut to the record's length; none when below 1). The sum
// wraps around within 32 bits, so any fields give a defined check; its remainder carries the
// sum's sign.
std::int32_t RecordCheck(std::span<const std::int32_t> record, int n);

// The first n fields (cut to the record's length) as decimal integers joined by single
// commas; the empty text when n is below 1.
std::string JoinRecord(std::span<const std::int32_t> record, int n);

// Fills the record from a comma-separated text, each field read by ReadNumber. Fields missing
// at the end read 0, an empty field reads 0, and text beyond the record's last field is
// ignored.
void SplitRecord(std::string_view text, std::span<std::int32_t> record);

// The built-in record of side 0 (the mouse, keys J, K, L and 186) or side 1 (the computer,
// keys A, S, D, F), check included; all zero for any other side.
SideRecord BuiltInSideRecord(int side);

// Section "Setup": the eight flags as stored (a hand-edited 1 stays 1), Skill (0 when
// outside 0..2), Isse, both sides, and SkipSoundError, each with its built-in default.
void LoadSetup(GameSettings& settings);
// The same, in one replacement of the file, all but SkipSoundError, which is never written.
void SaveSetup(const GameSettings& settings);

// Side 0 or 1's device and key codes with their check, under key in "Setup"; other sides are
// ignored.
void WriteSideRecord(const GameSettings& settings, int side, std::string_view key);

// Section "Score": on a passed check a level's Win, Lose and Draw; otherwise 0, 0 and 0.
void LoadScores(GameSettings& settings);
// All three levels' tallies and their records (section "Record"), each row with a fresh Salt
// and its Check (kept in the row), together in one replacement of the file: a crash never
// keeps the one without the other.
void SaveScores(GameSettings& settings, RandomSource& random);

// Section "Timer": on a passed check a level's Paso, Open, Foul and Lock; otherwise the
// built-in 1000, 1000, 1000 and 3000.
void LoadTimes(GameSettings& settings);
void SaveTimes(GameSettings& settings, RandomSource& random);

// Start-up: LoadSetup, LoadTimes, LoadScores, LoadRecords, LoadView, LoadNetwork and
// LoadInternet in this order, from one reading of the file.
void LoadSettingsFile(GameSettings& settings);

// Section "Record", one entry per level beside the Score section: on a passed check a level's
// streak, longest streak and fastest win; otherwise 0, 0 and 0. SaveScores saves it.
void LoadRecords(GameSettings& settings);

// Section "View": how the board is shown: its zoom, whether it shows the key caps and whether
// the window fills the screen. A zoom outside SmallestZoom..LargestZoom reads as 100; the key
// caps are on unless switched off; full screen is off unless switched on.
void LoadView(GameSettings& settings);
void SaveView(const GameSettings& settings);

// Section "Network": the port a hosted match listens on and the address a guest joined last.
// A port outside 1024..65535 reads as DefaultPort; an address that holds anything but the
// letters, digits and ". : % - _ [ ]" of an IP address or a host name reads as empty.
inline constexpr std::int32_t LowestPort = 1024;
inline constexpr std::int32_t HighestPort = 65535;
// As much of an address as the file keeps (the profile form reads 199 characters of a value).
inline constexpr int LongestAddress = 199;
// Whether the text holds only what an IP address or a host name is spelt with.
bool IsAddressText(std::string_view text);
void LoadNetwork(GameSettings& settings);
void SaveNetwork(const GameSettings& settings);

// Section "Internet": whether a match hosted over the internet asks the router to open its
// port (UseRouter, on unless switched off, as the key caps are), and the STUN and TURN servers
// with their ports and the TURN user. A server's name reads as empty unless it holds only an
// address's characters (as the Network section's address), a port outside 1..65535 as
// DefaultIceServerPort, a user with a blank or a control character as empty.
//
// The TURN password is never in the settings file, which may lie beside the program or be
// read by others. It has a file of its own at TurnPasswordPath, the password and a line break,
// readable and writable by the player alone: a file that others may read or change, that is
// another user's, or that is no plain file is not used (TurnPasswordProblem says why); a save
// with a password puts a private file in its place, one without leaves it as it is. Otherwise
// an empty password removes the file.
inline constexpr std::size_t LongestTurnText = 128;
bool IsIceServerPort(std::int32_t port);
// Whether a TURN user or password may be kept: up to LongestTurnText printable ASCII
// characters, no blank among them.
bool IsTurnText(std::string_view text);
void LoadInternet(GameSettings& settings);
void SaveInternet(const GameSettings& settings);

// Sets Win, Lose and Draw of level 0, 1 or 2, or of every level for 3, to 0, and the level's
// records with them. Writes nothing: the caller saves.
void ClearScores(GameSettings& settings, int level);

}  // namespace zoruka
