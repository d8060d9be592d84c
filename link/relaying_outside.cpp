/*
 * Forwards each effect to the inner outside and tells an attached link of it, in an order that
 * differs by effect.
 */
#include "link/relaying_outside.h"

#include "link/host_link.h"

namespace zoruka {

void RelayingOutside::SwitchMasterClock(bool on) {
    inner_.SwitchMasterClock(on);
    if (link_ != nullptr) {
        link_->MasterClockSwitched(on);
    }
}

void RelayingOutside::PlaySound(GameSound sound) {
    if (link_ != nullptr) {
        link_->SoundStarting(sound);
    }
    inner_.PlaySound(sound);
}

void RelayingOutside::Beep(int side) {
    // A remote seat's beep goes to the link alone; the return keeps it from sounding here too.
    if (link_ != nullptr && table_ != nullptr && table_->Remote[At(side)]) {
        link_->RemoteBeep();
        return;
    }
    inner_.Beep(side);
}

void RelayingOutside::SaveScores() {
    inner_.SaveScores();
    if (link_ != nullptr) {
        link_->ScoresSaved();
    }
}

}  // namespace zoruka
