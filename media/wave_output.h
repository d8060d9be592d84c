#pragma once
// The game's wave output over Qt Multimedia: one sound at a time, started without waiting.

#include <QAudioFormat>
#include <QByteArray>
#include <QThread>
#include <map>
#include <string>

#include "engine/services.h"

namespace zoruka {

class SoundStream;

class QtWaveOutput final : public WaveOutput {
  public:
    QtWaveOutput();
    ~QtWaveOutput() override;
    QtWaveOutput(const QtWaveOutput&) = delete;
    QtWaveOutput& operator=(const QtWaveOutput&) = delete;

    int CountDevices() override;
    // Answers at once whether the file can be played: Qt reports a bad file late or never,
    // so the file is read and checked here, and kept for the plays that follow.
    bool PlayAsync(const std::string& path) override;
    // Reads and checks a file ahead of its first play, so that play needs no file access.
    bool Preload(const std::string& path);

  private:
    struct Sound {
        QAudioFormat Format;
        QByteArray Samples;
    };
    const Sound* Find(const std::string& path);

    std::map<std::string, Sound> sounds_;
    // Opening a stream on the sound server waits for its answer (10 to 15 ms measured), so
    // the stream lives on a thread of its own and the game's thread only hands it the sound.
    QThread audioThread_;
    SoundStream* stream_;
};

}  // namespace zoruka
