// What loading and saving a large settings file costs in memory handed out: the file is read
// once per load and copied a bounded number of times per save, whatever else it holds. Every
// allocation of this program is counted; the tests run on one thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/sources.h"
#include "settings/file_settings_storage.h"
#include "settings/profile_file.h"
#include "tests/support/temp_folder.h"

namespace {

std::size_t allocatedBytes = 0;

}  // namespace

void* operator new(std::size_t size) {
    allocatedBytes += size;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

namespace zoruka {
namespace {

// Bytes handed out while work runs.
template <typename Work>
std::size_t AllocatedBy(Work&& work) {
    const std::size_t before = allocatedBytes;
    work();
    return allocatedBytes - before;
}

// About 8 MB: many sections of other programs, then the game's own, which a load must find
// at the very end.
std::string LargeFile() {
    std::string text;
    for (int number = 0; text.size() < 8'000'000; ++number) {
        const std::string n = std::to_string(number);
        text.append("[Plugin").append(n).append("]\r\nName=Helper ").append(n);
        text.append("\r\nPath=C:\\Helpers\\helper").append(n).append(".dll\r\nEnabled=1\r\n");
        text.append("; placed by hand\r\nWindow=10,20,320,200\r\n\r\n");
    }
    text +=
        "[Setup]\r\nSound=0\r\nSkill=2\r\nHuman=1,74,75,76,186,2213\r\n[Score]\r\n"
        "Score0=3,5,1,42,1852\r\n[Timer]\r\nTimer1=700,800,900,2500,11,6712\r\n";
    return text;
}

class SettingsFileCost : public ::testing::Test {
  protected:
    void SetUp() override {
        settings_.IniPath = folder_.File("ZORUKA.INI");
        testing::PutBytes(settings_.IniPath, LargeFile());
        fileSize_ = LargeFile().size();
    }

    const testing::TempFolder folder_;
    GameSettings settings_ = InitialSettings();
    std::size_t fileSize_ = 0;
};

TEST_F(SettingsFileCost, EveryEntryIsAnsweredFromOneReadingOfTheText) {
    const ProfileText text(LargeFile());
    const std::size_t allocated = AllocatedBy([&] {
        for (int round = 0; round < 16; ++round) {
            EXPECT_EQ(text.ReadInt("Setup", "Sound", -1), 0);
            EXPECT_EQ(text.ReadString("Timer", "Timer1", ""), "700,800,900,2500,11,6712");
        }
    });
    EXPECT_LT(allocated, 4096U) << "each read went through the whole text again";
}

TEST_F(SettingsFileCost, StartUpReadsTheFileOnce) {
    FileSettingsStorage storage;
    const std::size_t allocated = AllocatedBy([&] { storage.Load(settings_); });
    EXPECT_EQ(settings_.Skill, 2);
    EXPECT_EQ(settings_.Times[1].Paso, 700);
    EXPECT_EQ(settings_.Scores[0].Win, 3);
    // The file's bytes once, and an index of its section headers: for sections of a hundred
    // bytes, about as much again while it grows. Reading the file once per section would give
    // three times that.
    EXPECT_LT(allocated, fileSize_ * 5 / 2);
}

TEST_F(SettingsFileCost, EachSaveCopiesTheFileAFewTimesAtMost) {
    settings_.Skill = 1;
    const std::size_t setup = AllocatedBy([&] { SaveSetup(settings_); });
    SeededRandom random(3);
    const std::size_t scores = AllocatedBy([&] { SaveScores(settings_, random); });
    // Read, kept to compare, and the new text: each once, the new text once for each section
    // (the scores save the tallies and the records).
    EXPECT_LT(setup, fileSize_ * 4);
    EXPECT_LT(scores, fileSize_ * 5);
    const ProfileText saved(testing::FileBytes(settings_.IniPath).value());
    EXPECT_EQ(saved.ReadInt("Setup", "Skill", -1), 1);
    EXPECT_EQ(saved.ReadInt("Setup", "Count", 0), -1);
    EXPECT_EQ(saved.ReadString("Score", "Score2", "").substr(0, 6), "0,0,0,");
}

}  // namespace
}  // namespace zoruka
