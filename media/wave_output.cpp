#include "media/wave_output.h"

#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>
#include <chrono>
#include <future>
#include <memory>
#include <string_view>
#include <utility>

#include "media/wave_file.h"

namespace zoruka {

namespace {

// Game sounds last a second or two; anything far larger is no sound of ours, and every
// sound stays in memory once read.
constexpr qint64 MaxWaveFileBytes = qint64{16} * 1024 * 1024;

// Qt's stream to the sound server drops samples of a sound that streams faster than about
// 4 MB a second (8 channels of 32-bit floats at 192 kHz, 6.1 MB/s, were heard for 1.1 s of
// 2 s); at most this, every accepted sound has been heard whole. Sounds above it are played in
// 16-bit samples, which keeps every format the reader accepts at or below it.
constexpr qint64 MaxStreamBytesPerSecond = qint64{8} * 192000 * 2;

// Opening a stream takes the server 10 to 15 ms; one that takes far longer has no server.
constexpr std::chrono::milliseconds ServerAnswerTime{500};

qint64 BytesPerSecond(const PcmSound& sound) {
    const qint64 sampleBytes =
        sound.Type == SampleType::UInt8 ? 1 : (sound.Type == SampleType::Int16 ? 2 : 4);
    return sampleBytes * sound.Channels * sound.SampleRate;
}

QAudioFormat::SampleFormat QtSampleFormat(SampleType type) {
    switch (type) {
        case SampleType::UInt8:
            return QAudioFormat::UInt8;
        case SampleType::Int16:
            return QAudioFormat::Int16;
        case SampleType::Int32:
            return QAudioFormat::Int32;
        case SampleType::Float32:
            return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

}  // namespace

// Lives on the audio thread: the stream to the sound server that plays the current sound.
// Each play opens a stream of its own: a stream stopped and started again for the next sound
// was found to go silent after a few plays while still taking the samples.
class SoundStream : public QObject {
  public:
    SoundStream() : playedOut_(this) {
        playedOut_.setSingleShot(true);
        connect(&playedOut_, &QTimer::timeout, this, [this] { Close(); });
    }
    ~SoundStream() override { Close(); }
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Cuts off whatever still plays and starts the new sound from its beginning. Gives whether
    // the sound server took the stream: without a server (it has stopped, or is starting
    // again) the sound cannot be heard.
    bool Play(const QAudioFormat& format, const QByteArray& samples) {
        Close();
        buffer_ = std::make_unique<QBuffer>();
        buffer_->setData(samples);
        buffer_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(format);
        connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState && buffer_->atEnd() && !playedOut_.isActive()) {
                // Idle means the last samples reached the server, which still holds up to a
                // buffer of them: the stream is given back once those have been heard too,
                // so the sound server may put the device to sleep.
                const qint64 heldMs =
                    sink_->format().durationForBytes(static_cast<qint32>(sink_->bufferSize())) /
                    1000;
                playedOut_.start(static_cast<int>(heldMs) + PlayOutMarginMs);
            }
        });
        sink_->start(buffer_.get());
        if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
            Close();
            return false;
        }
        return true;
    }

  private:
    // Beyond the buffer, the server's own scheduling may hold a sound back a little longer.
    static constexpr int PlayOutMarginMs = 100;

    void Close() {
        playedOut_.stop();
        if (sink_) {
            sink_->stop();
            sink_.reset();
        }
        buffer_.reset();
    }

    QTimer playedOut_;  // a child, so that it moves to the audio thread with the stream
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

QtWaveOutput::QtWaveOutput() : stream_(new SoundStream) {
    audioThread_.setObjectName(QStringLiteral("zoruka audio"));
    stream_->moveToThread(&audioThread_);
    QObject::connect(&audioThread_, &QThread::finished, stream_, &QObject::deleteLater);
    audioThread_.start();
}

QtWaveOutput::~QtWaveOutput() {
    audioThread_.quit();
    audioThread_.wait();
}

int QtWaveOutput::CountDevices() {
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}

bool QtWaveOutput::PlayAsync(const std::string& path) {
    const Sound* sound = Find(path);
    if (sound == nullptr) {
        return false;
    }
    // The answer waits for the server to take the stream, so that a play that cannot be heard
    // is reported as a missing device is; Qt connects to a server that has started again by
    // itself, and the plays after that are heard. A server that does not answer in time counts
    // as none, and the game's thread goes on.
    const auto started = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = started->get_future();
    QMetaObject::invokeMethod(
        stream_,
        [stream = stream_, format = sound->Format, samples = sound->Samples, started] {
            started->set_value(stream->Play(format, samples));
        },
        Qt::QueuedConnection);
    return answer.wait_for(ServerAnswerTime) == std::future_status::ready && answer.get();
}

bool QtWaveOutput::Preload(const std::string& path) {
    return Find(path) != nullptr;
}

const QtWaveOutput::Sound* QtWaveOutput::Find(const std::string& path) {
    if (const auto known = sounds_.find(path); known != sounds_.end()) {
        return &known->second;
    }
    // A file that fails is read again at its next play: it may have been put right meanwhile.
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.isFile() || info.size() > MaxWaveFileBytes) {
        return nullptr;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const QByteArray bytes = file.read(MaxWaveFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxWaveFileBytes) {
        return nullptr;
    }
    std::optional<PcmSound> decoded =
        DecodeWave(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!decoded) {
        return nullptr;
    }
    if (BytesPerSecond(*decoded) > MaxStreamBytesPerSecond) {
        decoded = WithSamplesOf16Bits(std::move(*decoded));
    }
    Sound sound;
    sound.Format.setSampleFormat(QtSampleFormat(decoded->Type));
    sound.Format.setChannelCount(decoded->Channels);
    sound.Format.setSampleRate(decoded->SampleRate);
    sound.Samples =
        QByteArray(decoded->Samples.data(), static_cast<qsizetype>(decoded->Samples.size()));
    return &sounds_.emplace(path, std::move(sound)).first->second;
}

}  // namespace zoruka
