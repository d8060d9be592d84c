// The sound module's entry: the wave output over Qt Multimedia.

#include "media/sound_module.h"

#include <QtGlobal>

#include "media/wave_output.h"

// A C symbol the program looks up by name (CreateWaveOutputSymbol), so in C's form.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" Q_DECL_EXPORT zoruka::WaveOutput* zoruka_create_wave_output(
    const std::vector<std::string>& preload) {
    auto* output = new zoruka::QtWaveOutput;
    for (const std::string& path : preload) {
        output->Preload(path);
    }
    return output;
}

// The program finds the function by this name; the compiler checks that it has the type the
// program calls it with.
[[maybe_unused]] static constexpr zoruka::CreateWaveOutput CreateWaveOutputChecked =
    &zoruka_create_wave_output;
