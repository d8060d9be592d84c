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
    // Answers whether the file is playing: Qt reports a bad file late or never, so the file is
    // read and checked here, and kept for the plays that follow; and the answer waits for the
    // sound server to take the stream, which a server that has stopped does not.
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
    // The stream lives on a thread of its own, where it is opened and given back; the game's
    // thread hands it the sound and waits for the server's answer to its opening.
    QThread audioThread_;
    SoundStream* stream_;
};

}  // namespace zoruka
