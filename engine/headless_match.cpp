#include "engine/headless_match.h"

#include <utility>

#include "engine/match_clock.h"

namespace zoruka {

int ResultOnBoard(const BoardScene& scene) {
    if (scene.IsShown(MsgDrawPic)) {
        return -1;
    }
    // Result pictures are centred on the foul marks: the lower side's lies further down.
    const auto sideOf = [&](int picture) {
        return scene.At(picture).top >= scene.At(FoulPic(0)).top ? 0 : 1;
    };
    if (scene.IsShown(MsgWinPic)) {
        return sideOf(MsgWinPic);
    }
    if (scene.IsShown(MsgLosePic)) {
        return OtherSide(sideOf(MsgLosePic));
    }
    return kNoResult;
}

HeadlessMatch::HeadlessMatch(GameSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)),
      random_(seed),
      table_(settings_, scene_, clock_, random_, outside_) {
    ResetBoard(table_);
    scene_.ShowIdleScreen();
}

void HeadlessMatch::Start() {
    StartGame(table_);
}

void HeadlessMatch::Step() {
    clock_.Advance(MasterClockPeriod);
    ++ticks_;
    if (outside_.clockOn) {
        MasterClockTick(table_);
    }
}

int HeadlessMatch::RunToEnd(std::int64_t maxTicks, const std::function<void(Table&)>& between) {
    for (std::int64_t i = 0; i < maxTicks && table_.match.State != StateIdle; ++i) {
        if (between) {
            between(table_);
        }
        Step();
    }
    return ResultOnBoard(scene_);
}

}  // namespace zoruka
