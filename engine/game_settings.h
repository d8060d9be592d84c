#pragma once
// The one settings record that outlives a match: options, level, devices, keys, timings,
// tallies and the paths of the settings and help files.

#include <array>
#include <cstdint>
#include <string>

namespace zoruka {

inline constexpr std::int32_t FlagOn = -1;
inline constexpr std::int32_t FlagOff = 0;

inline constexpr std::int32_t DevicePaso = 0;
inline constexpr std::int32_t DeviceMouse = 1;
inline constexpr std::int32_t DeviceKeybd = 2;

inline constexpr int LevelCount = 3;
inline constexpr int SideCount = 2;
inline constexpr int SlotCount = 4;

struct LevelTimes {
    std::int32_t Paso = 0;
    std::int32_t Open = 0;
    std::int32_t Foul = 0;
    std::int32_t Lock = 0;
    std::int32_t Salt = 0;
    std::int32_t Check = 0;

    friend bool operator==(const LevelTimes&, const LevelTimes&) = default;
};

struct ScoreTally {
    std::int32_t Win = 0;
    std::int32_t Lose = 0;
    std::int32_t Draw = 0;
    std::int32_t Salt = 0;
    std::int32_t Check = 0;

    friend bool operator==(const ScoreTally&, const ScoreTally&) = default;
};

// A level's records beside its tallies: the winning streak it is on, its longest one, and its
// fastest win in milliseconds from the flip that starts play to the winning card (0 before
// its first win).
struct LevelRecords {
    std::int32_t Streak = 0;
    std::int32_t LongestStreak = 0;
    std::int32_t FastestWin = 0;
    std::int32_t Salt = 0;
    std::int32_t Check = 0;

    friend bool operator==(const LevelRecords&, const LevelRecords&) = default;
};

// The sizes the View menu offers for the board, in percent, smallest first. A window the
// player sizes by hand shows the board at any whole percentage from SmallestZoom to
// LargestZoom.
inline constexpr std::array<std::int32_t, 3> ZoomSteps = {100, 150, 200};
inline constexpr std::int32_t PlainZoom = 100;
inline constexpr std::int32_t SmallestZoom = 25;
inline constexpr std::int32_t LargestZoom = 400;

// The port a hosted match listens on unless the player gives another.
inline constexpr std::int32_t DefaultPort = 47352;

// How this machine plays over a network: the port a hosted match listens on and the address a
// guest joined last.
struct NetworkSettings {
    std::int32_t Port = DefaultPort;
    std::string Address;

    friend bool operator==(const NetworkSettings&, const NetworkSettings&) = default;
};

// The port STUN and TURN servers answer on unless their operator says otherwise.
inline constexpr std::int32_t DefaultIceServerPort = 3478;

// Why a file that must be the player's alone was not used.
enum class PrivateFileProblem : std::uint8_t {
    None,          // read, or there is none
    OpenToOthers,  // its mode lets another user read or change it
    NotOwn,        // it belongs to another user
    NotAFile,      // a link, a folder or a device stands at its name
    Unreadable,    // it could not be read whole, or holds what no password does
};

// How this machine plays over the internet: whether a host asks its router to open the match's
// port (UPnP IGD, then NAT-PMP), and the servers that help two sides through their NATs: a
// STUN server tells a side its address outside its NAT, a TURN server relays when no pair goes
// directly. Both are blank unless the player names servers someone runs for them.
struct InternetSettings {
    std::int32_t UseRouter = FlagOn;
    std::string StunServer;
    std::int32_t StunPort = DefaultIceServerPort;
    std::string TurnServer;
    std::int32_t TurnPort = DefaultIceServerPort;
    std::string TurnUser;
    // Kept apart from the settings file, in a file of the player's alone (TurnPasswordPath).
    std::string TurnPassword;
    PrivateFileProblem TurnPasswordProblem = PrivateFileProblem::None;

    friend bool operator==(const InternetSettings&, const InternetSettings&) = default;
};

struct GameSettings {
    std::string HelpPath;
    std::string IniPath;
    // The file of the TURN password, in the player's own settings folder; none when empty.
    std::string TurnPasswordPath;
    // Counted once in a run, when the first sound is due with Sound on; 0 until then.
    std::int32_t WaveDevices = 0;
    std::int32_t Sound = 0;
    std::int32_t Beep = 0;
    std::int32_t Count = 0;
    std::int32_t Right = 0;
    std::int32_t Joker = 0;
    std::int32_t Joint = 0;
    std::int32_t Whole = 0;
    std::int32_t Candy = 0;
    std::int32_t Isse = 0;
    std::int32_t SkipSoundError = 0;
    std::int32_t Skill = 0;
    std::array<std::int32_t, SideCount> Device{};
    std::array<std::array<std::int32_t, SlotCount>, SideCount> KeyCode{};
    std::array<LevelTimes, LevelCount> Times{};
    std::array<ScoreTally, LevelCount> Scores{};
    std::array<LevelRecords, LevelCount> Records{};
    // How large the board is drawn in a window, in percent of its own pixels.
    std::int32_t Zoom = PlainZoom;
    // Whether the window fills the screen.
    std::int32_t FullScreen = FlagOff;
    // Whether the board shows the keys of the sides that play with the keyboard.
    std::int32_t KeyCaps = FlagOn;
    NetworkSettings Network;
    InternetSettings Internet;

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The values that hold when the settings file is missing or holds no entry for a field.
GameSettings InitialSettings();

inline constexpr LevelTimes DefaultLevelTimes{1000, 1000, 1000, 3000, 0, 0};

// The timings of the current level. A Skill outside 0..2 never survives loading; should one
// reach here all the same, level 0 is used rather than reading past the table.
const LevelTimes& CurrentTimes(const GameSettings& settings);
ScoreTally& CurrentTally(GameSettings& settings);
LevelRecords& CurrentRecords(GameSettings& settings);
// The same for any level, read as Skill is: a level outside 0..2 falls back to level 0.
ScoreTally& TallyOfLevel(GameSettings& settings, int level);
LevelRecords& RecordsOfLevel(GameSettings& settings, int level);

// A win lengthens the streak and may set the longest streak and the fastest win; a loss or a
// draw ends the streak. playTime is the winning match's, in milliseconds.
void CountRecords(LevelRecords& records, bool won, std::int64_t playTime);

// How each flag is read. Flags are written only as -1 and 0; these matter for values edited
// into the file by hand, which count as on in some places and off in others.
inline bool SoundOn(const GameSettings& s) {
    return s.Sound != 0 && s.WaveDevices > 0;
}
inline bool BeepOn(const GameSettings& s) {
    return s.Beep != 0;
}
inline bool CountOn(const GameSettings& s) {
    return s.Count != 0;
}
inline bool RightOn(const GameSettings& s) {
    return s.Right != 0;
}
inline bool JokerOn(const GameSettings& s) {
    return s.Joker == FlagOn;
}
inline bool JointOn(const GameSettings& s) {
    return s.Joint == FlagOn;
}
// Whole counts as on when not 0 for flips, results and the watcher ...
inline bool WholeOn(const GameSettings& s) {
    return s.Whole != 0;
}
// ... but a person's declaration of a field card needs exactly -1.
inline bool WholeAcceptsFieldDeclaration(const GameSettings& s) {
    return s.Whole == FlagOn;
}
inline bool CandyOn(const GameSettings& s) {
    return s.Candy != 0;
}
inline bool KeyCapsOn(const GameSettings& s) {
    return s.KeyCaps != 0;
}
inline bool FullScreenOn(const GameSettings& s) {
    return s.FullScreen != 0;
}
inline bool UseRouterOn(const GameSettings& s) {
    return s.Internet.UseRouter != 0;
}
inline bool SkipSoundErrorOn(const GameSettings& s) {
    return s.SkipSoundError == FlagOn;
}

// A side is the computer's exactly when its device is 0; any other value is a person's side,
// but only exactly 1 plays with the mouse and exactly 2 with the keys.
inline bool IsComputerSide(const GameSettings& s, int side) {
    return s.Device[static_cast<std::size_t>(side)] == DevicePaso;
}
inline bool IsHumanSide(const GameSettings& s, int side) {
    return !IsComputerSide(s, side);
}
inline bool PlaysWithMouse(const GameSettings& s, int side) {
    return s.Device[static_cast<std::size_t>(side)] == DeviceMouse;
}
inline bool PlaysWithKeys(const GameSettings& s, int side) {
    return s.Device[static_cast<std::size_t>(side)] == DeviceKeybd;
}

}  // namespace zoruka
