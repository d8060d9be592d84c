#pragma once
// The table's outside on a machine that may host: it passes everything to the window's own
// outside and, while a host link is attached, lets the link send the guest its effects. The
// picture goes out before a sound is played, because a sound that fails opens a box; and the
// link learns when the master clock runs, whose beats then carry its own.

#include "engine/seams.h"
#include "engine/table.h"

namespace zoruka {

class HostLink;

class RelayingOutside final : public MatchOutside {
  public:
    explicit RelayingOutside(MatchOutside& inner) : inner_(inner) {}

    void Attach(HostLink* link) { link_ = link; }
    // The table whose remote seats decide where a beep goes.
    void Watch(const Table* table) { table_ = table; }

    void SwitchMasterClock(bool on) override;
    void PlaySound(GameSound sound) override;
    void Beep(int side) override;
    void SaveScores() override;

  private:
    MatchOutside& inner_;
    HostLink* link_ = nullptr;
    const Table* table_ = nullptr;
};

}  // namespace zoruka
