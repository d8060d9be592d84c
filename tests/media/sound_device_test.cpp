// The wave output playing through a sound server whose one output is a null sink; the
// server is started for this test by with_null_sink.sh. What the server sees of the game's
// streams is read with pactl, and what a listener would hear is recorded from the sink's
// monitor with parec.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/match_clock.h"
#include "media/module_wave_output.h"
#include "media/wave_file.h"
#include "media/wave_output.h"

namespace zoruka {
namespace {

constexpr int StreamTimeoutMs = 10000;

std::string AssetPath(const char* name) {
    return std::string(ZORUKA_ASSET_DIR) + "/" + name;
}

// One line per stream playing on the server, with its sample format.
QStringList Streams() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished() || pactl.exitCode() != 0) {
        return {QStringLiteral("pactl failed: ") +
                QString::fromLocal8Bit(pactl.readAllStandardError())};
    }
    return QString::fromLocal8Bit(pactl.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits for the streams to end, failing if two ever play at once.
bool NeverTwoStreamsUntilSilence() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < StreamTimeoutMs) {
        const QStringList streams = Streams();
        if (streams.size() > 1) {
            qWarning() << "streams at once:" << streams;
            return false;
        }
        if (streams.isEmpty()) {
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

// What is heard: a stretch of sound between silences, its length and its loudness.
struct Burst {
    double Seconds = 0;
    double RmsDb = 0;         // decibels below full scale
    double StartSeconds = 0;  // from the start of the recording
};

// Loudness is judged per 10 ms; a window louder than -40 dBFS is sound. Quiet stretches
// shorter than a quarter second belong to the burst around them, as the pauses inside a
// spoken sound do; the plays of a test are further apart than that.
constexpr int WindowsPerSecond = 100;
constexpr double SoundRms = 32768 * 0.01;
constexpr int JoinedQuietWindows = 25;

double Decibels(double rms) {
    return 20 * std::log10(rms / 32768);
}

std::vector<Burst> Bursts(const std::vector<std::int16_t>& samples, int rate) {
    const auto window = static_cast<std::size_t>(rate / WindowsPerSecond);
    std::vector<bool> loud;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double energy = 0;
        for (std::size_t i = at; i < at + window; ++i) {
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        loud.push_back(std::sqrt(energy / static_cast<double>(window)) > SoundRms);
    }
    std::vector<Burst> bursts;
    std::size_t at = 0;
    while (at < loud.size()) {
        if (!loud[at]) {
            ++at;
            continue;
        }
        const std::size_t first = at;
        std::size_t last = at;
        for (std::size_t next = at + 1;
             next < loud.size() && next - last <= static_cast<std::size_t>(JoinedQuietWindows);
             ++next) {
            if (loud[next]) {
                last = next;
            }
        }
        double energy = 0;
        for (std::size_t i = first * window; i < (last + 1) * window; ++i) {
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        const std::size_t windows = last - first + 1;
        bursts.push_back({static_cast<double>(windows) / WindowsPerSecond,
                          Decibels(std::sqrt(energy / static_cast<double>(windows * window))),
                          static_cast<double>(first) / WindowsPerSecond});
        at = last + 1;
    }
    return bursts;
}

std::vector<std::int16_t> Samples16(const char* bytes, std::size_t size) {
    std::vector<std::int16_t> samples(size / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = qFromLittleEndian<qint16>(bytes + 2 * i);
    }
    return samples;
}

// The one burst a game sound is made of, as its file holds it (16-bit mono, as they all are).
std::optional<Burst> FileBurst(const char* name) {
    std::ifstream in(AssetPath(name), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<PcmSound> sound = DecodeWave(file);
    if (!sound || sound->Type != SampleType::Int16 || sound->Channels != 1) {
        return std::nullopt;
    }
    const std::vector<Burst> bursts =
        Bursts(Samples16(sound->Samples.data(), sound->Samples.size()), sound->SampleRate);
    if (bursts.size() != 1) {
        return std::nullopt;
    }
    return bursts.front();
}

// Records the null sink's monitor, 16-bit mono, from Start to Stop.
class MonitorRecording {
  public:
    static constexpr int Rate = 44100;

    bool Start() {
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=null.monitor"), QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                      QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--latency-msec=10")});
        if (!parec_.waitForStarted()) {
            return false;
        }
        // The monitor sends silence while nothing plays: once it flows, the recording runs.
        QElapsedTimer waited;
        waited.start();
        while (parec_.bytesAvailable() == 0 && waited.elapsed() < StreamTimeoutMs) {
            parec_.waitForReadyRead(100);
        }
        return parec_.bytesAvailable() > 0;
    }

    std::vector<std::int16_t> Stop() {
        QByteArray bytes = parec_.readAllStandardOutput();
        parec_.terminate();
        parec_.waitForFinished();
        bytes += parec_.readAllStandardOutput();
        return Samples16(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

  private:
    QProcess parec_;
};

QString Describe(const std::vector<Burst>& bursts) {
    QStringList parts;
    for (const Burst& burst : bursts) {
        parts << QStringLiteral("%1 s at %2 dB")
                     .arg(burst.Seconds, 0, 'f', 2)
                     .arg(burst.RmsDb, 0, 'f', 1);
    }
    return parts.join(QStringLiteral(", "));
}

// A wave file of a tone at half of full scale in every channel, of the given length.
QByteArray ToneWave(int channels, int rate, SampleType type, double seconds) {
    const int sampleBytes = type == SampleType::UInt8 ? 1 : (type == SampleType::Int16 ? 2 : 4);
    const auto frames = static_cast<int>(rate * seconds);
    QByteArray samples;
    samples.reserve(frames * channels * sampleBytes);
    for (int frame = 0; frame < frames; ++frame) {
        const double value = 0.5 * std::sin(2 * M_PI * 440 * frame / rate);
        char bytes[4];
        switch (type) {
            case SampleType::UInt8:
                bytes[0] = static_cast<char>(static_cast<int>(std::lround(128 + value * 127)));
                break;
            case SampleType::Int16:
                qToLittleEndian<qint16>(static_cast<qint16>(std::lround(value * 32767)), bytes);
                break;
            case SampleType::Int32:
                qToLittleEndian<qint32>(static_cast<qint32>(std::lround(value * 2147483647.0)),
                                        bytes);
                break;
            case SampleType::Float32:
                qToLittleEndian<float>(static_cast<float>(value), bytes);
                break;
        }
        for (int channel = 0; channel < channels; ++channel) {
            samples.append(bytes, sampleBytes);
        }
    }
    QByteArray file("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
    char format[16];
    qToLittleEndian<quint16>(type == SampleType::Float32 ? 3 : 1, format);
    qToLittleEndian<quint16>(static_cast<quint16>(channels), format + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(rate), format + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(rate * channels * sampleBytes), format + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(channels * sampleBytes), format + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(sampleBytes * 8), format + 14);
    file.append(format, 16);
    char dataSize[4];
    qToLittleEndian<quint32>(static_cast<quint32>(samples.size()), dataSize);
    file.append("data", 4).append(dataSize, 4).append(samples);
    qToLittleEndian<quint32>(static_cast<quint32>(file.size() - 8), file.data() + 4);
    return file;
}

// Whether the sound server answers.
bool ServerAnswers() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished() && pactl.exitStatus() == QProcess::NormalExit &&
           pactl.exitCode() == 0;
}

}  // namespace

class SoundDeviceTest : public QObject {
    Q_OBJECT

  private slots:
    // First: Qt's client of the sound server lives on the thread that first uses it and
    // connects again to a server that has started again only while that thread lives. In the
    // game that is the output's loader, as here; a test of its own that ended would take it.
    // It stops the sound server and starts one of its own in its place for the tests after it.
    void aPlayWithoutTheServerIsAnErrorAndAServerBackIsUsedAgain();
    void countsTheServersOutput();
    void aPlayOpensOneStreamAndGivesItBackAtTheEnd();
    void aNewPlayCutsOffTheOneStillPlaying();
    void eachFileIsPlayedInItsOwnFormat();
    void everyPlayIsHeardWhole();
    void aCutOffSoundIsSilencedAtOnce();
    void theModuleIsLoadedDuringTheCountdownAndItsFirstSoundPlaysOnTime();
    void withoutTheModuleThereIsNoDevice();
    void everyAcceptedFormatIsHeardWhole_data();
    void everyAcceptedFormatIsHeardWhole();
    void cleanupTestCase();

  private:
    QProcess restartedServer_;
};

void SoundDeviceTest::countsTheServersOutput() {
    QtWaveOutput output;
    QCOMPARE(output.CountDevices(), 1);
}

void SoundDeviceTest::aPlayOpensOneStreamAndGivesItBackAtTheEnd() {
    QtWaveOutput output;
    QVERIFY(Streams().isEmpty());
    QVERIFY(output.PlayAsync(AssetPath("Yattaa.wav")));
    QTRY_COMPARE_WITH_TIMEOUT(Streams().size(), 1, StreamTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(Streams().size(), 0, StreamTimeoutMs);
}

void SoundDeviceTest::aNewPlayCutsOffTheOneStillPlaying() {
    QtWaveOutput output;
    QVERIFY(output.PlayAsync(AssetPath("Moikkai.wav")));
    QTRY_COMPARE_WITH_TIMEOUT(Streams().size(), 1, StreamTimeoutMs);
    QVERIFY(output.PlayAsync(AssetPath("Yattaa.wav")));
    QVERIFY(output.PlayAsync(AssetPath("Issenose.wav")));
    QVERIFY(output.PlayAsync(AssetPath("Issenose.wav")));
    QVERIFY(NeverTwoStreamsUntilSilence());
}

void SoundDeviceTest::eachFileIsPlayedInItsOwnFormat() {
    // The same samples declared as stereo at 44100 Hz: the stream must follow the file.
    QTemporaryDir dir;
    QFile asset(QString::fromStdString(AssetPath("Hikiwake.wav")));
    QVERIFY(asset.open(QIODevice::ReadOnly));
    QByteArray stereo = asset.readAll();
    QCOMPARE(stereo.mid(12, 8), QByteArray("fmt \x10\x00\x00\x00", 8));
    qToLittleEndian<quint16>(2, stereo.data() + 22);
    qToLittleEndian<quint32>(44100, stereo.data() + 24);
    qToLittleEndian<quint32>(44100 * 4, stereo.data() + 28);
    qToLittleEndian<quint16>(4, stereo.data() + 32);
    const QString stereoPath = dir.filePath(QStringLiteral("stereo.wav"));
    QFile out(stereoPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(stereo);
    out.close();

    QtWaveOutput output;
    QVERIFY(output.PlayAsync(stereoPath.toStdString()));
    QTRY_COMPARE_WITH_TIMEOUT(Streams().size(), 1, StreamTimeoutMs);
    QVERIFY2(Streams().value(0).contains(QStringLiteral("2ch 44100Hz")),
             qPrintable(Streams().join(' ')));

    QVERIFY(output.PlayAsync(AssetPath("Hikiwake.wav")));
    QTRY_VERIFY_WITH_TIMEOUT(Streams().value(0).contains(QStringLiteral("1ch 22050Hz")),
                             StreamTimeoutMs);
    QVERIFY(NeverTwoStreamsUntilSilence());
}

void SoundDeviceTest::everyPlayIsHeardWhole() {
    constexpr int playsEach = 4;
    constexpr int quietBetweenMs = 700;
    const std::vector<const char*> names = {"Issenose.wav", "Yattaa.wav", "Moikkai.wav",
                                            "Hikiwake.wav"};
    std::vector<Burst> expected;
    for (const char* name : names) {
        const std::optional<Burst> burst = FileBurst(name);
        QVERIFY2(burst, name);
        expected.insert(expected.end(), playsEach, *burst);
    }

    QtWaveOutput output;
    MonitorRecording recording;
    QVERIFY(recording.Start());
    std::size_t play = 0;
    for (const char* name : names) {
        for (int i = 0; i < playsEach; ++i) {
            QVERIFY(output.PlayAsync(AssetPath(name)));
            QTest::qWait(static_cast<int>(expected[play++].Seconds * 1000) + quietBetweenMs);
        }
    }
    const std::vector<Burst> heard = Bursts(recording.Stop(), MonitorRecording::Rate);

    // Each play is heard from start to end, as loud as its file: no tail lost, none dropped.
    qInfo().noquote() << "heard:" << Describe(heard);
    QCOMPARE(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        QVERIFY2(std::abs(heard[i].Seconds - expected[i].Seconds) <= 0.03 &&
                     std::abs(heard[i].RmsDb - expected[i].RmsDb) <= 1.0,
                 qPrintable(QStringLiteral("play %1: heard %2, the file holds %3")
                                .arg(i + 1)
                                .arg(Describe({heard[i]}), Describe({expected[i]}))));
    }
}

void SoundDeviceTest::aCutOffSoundIsSilencedAtOnce() {
    // A sound of silence cuts off the longest of the game's sounds: what is heard ends there.
    QTemporaryDir dir;
    QFile asset(QString::fromStdString(AssetPath("Moikkai.wav")));
    QVERIFY(asset.open(QIODevice::ReadOnly));
    QByteArray quiet = asset.readAll();
    QCOMPARE(quiet.mid(36, 4), QByteArray("data"));
    constexpr int quietBytes = 2205 * 2;  // a tenth of a second
    quiet.truncate(44);
    quiet.append(quietBytes, '\0');
    qToLittleEndian<quint32>(quietBytes, quiet.data() + 40);
    const QString quietPath = dir.filePath(QStringLiteral("quiet.wav"));
    QFile out(quietPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(quiet);
    out.close();
    const std::optional<Burst> whole = FileBurst("Moikkai.wav");
    QVERIFY(whole);

    QtWaveOutput output;
    MonitorRecording recording;
    QVERIFY(recording.Start());
    QVERIFY(output.PlayAsync(AssetPath("Moikkai.wav")));
    QTest::qWait(300);
    QVERIFY(output.PlayAsync(quietPath.toStdString()));
    QTest::qWait(static_cast<int>(whole->Seconds * 1000) + 500);
    const std::vector<Burst> heard = Bursts(recording.Stop(), MonitorRecording::Rate);

    qInfo().noquote() << "heard:" << Describe(heard);
    QCOMPARE(heard.size(), std::size_t{1});
    QVERIFY2(heard[0].Seconds > 0.2 && heard[0].Seconds < 0.5, qPrintable(Describe(heard)));
}

void SoundDeviceTest::theModuleIsLoadedDuringTheCountdownAndItsFirstSoundPlaysOnTime() {
    // As the game does: readied as a match starts, counted and played when the first lamp of
    // the countdown lights.
    const std::optional<Burst> expected = FileBurst("Issenose.wav");
    QVERIFY(expected);
    MonitorRecording recording;
    QVERIFY(recording.Start());
    QElapsedTimer sinceRecording;
    sinceRecording.start();
    ModuleWaveOutput output(ZORUKA_SOUND_MODULE, {AssetPath("Issenose.wav")});
    output.Prepare();
    QTest::qWait(static_cast<int>(CountdownStepTime));
    const double dueSeconds = static_cast<double>(sinceRecording.elapsed()) / 1000;
    QCOMPARE(output.CountDevices(), 1);
    QVERIFY(output.PlayAsync(AssetPath("Issenose.wav")));
    QTest::qWait(static_cast<int>(expected->Seconds * 1000) + 700);
    const std::vector<Burst> heard = Bursts(recording.Stop(), MonitorRecording::Rate);

    // Heard whole and as loud as its file, starting when it was due: the sound server's own
    // latency, a few tens of milliseconds, and no loading.
    qInfo().noquote() << "due at" << dueSeconds << "s, heard:" << Describe(heard) << "from"
                      << (heard.empty() ? 0.0 : heard.front().StartSeconds);
    QCOMPARE(heard.size(), std::size_t{1});
    QVERIFY(std::abs(heard[0].Seconds - expected->Seconds) <= 0.03);
    QVERIFY(std::abs(heard[0].RmsDb - expected->RmsDb) <= 1.0);
    QVERIFY2(heard[0].StartSeconds - dueSeconds < 0.15,
             qPrintable(QStringLiteral("due at %1 s, heard from %2 s")
                            .arg(dueSeconds)
                            .arg(heard[0].StartSeconds)));
    // A file that cannot be played is still answered at once, for the sound error box.
    QVERIFY(!output.PlayAsync(AssetPath("Missing.wav")));
}

void SoundDeviceTest::withoutTheModuleThereIsNoDevice() {
    // A game without its module plays as one on a machine without sound: nothing is tried.
    QTemporaryDir dir;
    ModuleWaveOutput output(dir.filePath(QStringLiteral("zoruka_sound.so")).toStdString(),
                            {AssetPath("Issenose.wav")});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no sound output")));
    QCOMPARE(output.CountDevices(), 0);
    QVERIFY(!output.PlayAsync(AssetPath("Issenose.wav")));
    QVERIFY(Streams().isEmpty());
}

void SoundDeviceTest::everyAcceptedFormatIsHeardWhole_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<SampleType>("type");
    QTest::newRow("8 channels, 192 kHz, 32-bit float") << 8 << 192000 << SampleType::Float32;
    QTest::newRow("6 channels, 192 kHz, 32-bit float") << 6 << 192000 << SampleType::Float32;
    QTest::newRow("8 channels, 192 kHz, 32-bit") << 8 << 192000 << SampleType::Int32;
    QTest::newRow("8 channels, 192 kHz, 16-bit") << 8 << 192000 << SampleType::Int16;
    QTest::newRow("stereo, 96 kHz, 32-bit float") << 2 << 96000 << SampleType::Float32;
    QTest::newRow("mono, 8 kHz, 8-bit") << 1 << 8000 << SampleType::UInt8;
}

// Whatever the format the reader accepts, the whole of the sound reaches the listener.
void SoundDeviceTest::everyAcceptedFormatIsHeardWhole() {
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(SampleType, type);
    constexpr double seconds = 1.5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ToneWave(channels, rate, type, seconds));
    file.close();

    QtWaveOutput output;
    MonitorRecording recording;
    QVERIFY(recording.Start());
    QVERIFY(output.PlayAsync(path.toStdString()));
    QTest::qWait(static_cast<int>(seconds * 1000) + 700);
    const std::vector<Burst> heard = Bursts(recording.Stop(), MonitorRecording::Rate);
    qInfo().noquote() << "heard:" << Describe(heard);
    QCOMPARE(heard.size(), std::size_t{1});
    QVERIFY2(std::abs(heard[0].Seconds - seconds) <= 0.05, qPrintable(Describe(heard)));
}

// With the sound server gone, a play cannot be heard and says so, as a missing device does;
// once a server runs again, plays are heard on it.
void SoundDeviceTest::aPlayWithoutTheServerIsAnErrorAndAServerBackIsUsedAgain() {
    ModuleWaveOutput output(ZORUKA_SOUND_MODULE, {AssetPath("Yattaa.wav")});
    QCOMPARE(output.CountDevices(), 1);
    QVERIFY(output.PlayAsync(AssetPath("Yattaa.wav")));
    QVERIFY(NeverTwoStreamsUntilSilence());

    QCOMPARE(QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("exit")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!ServerAnswers(), StreamTimeoutMs);
    for (int play = 0; play < 3; ++play) {
        QVERIFY(!output.PlayAsync(AssetPath("Yattaa.wav")));
    }

    // The same server as with_null_sink.sh started, in the same runtime folder.
    const QString server = qEnvironmentVariable("NULL_SINK_SERVER");
    QVERIFY2(!server.isEmpty(), "run through with_null_sink.sh");
    restartedServer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    restartedServer_.start(server,
                           {QStringLiteral("--serve"), QStringLiteral("--log-level=error")});
    QVERIFY(restartedServer_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(ServerAnswers(), StreamTimeoutMs);

    // Qt connects to the new server by itself within a few seconds; until then plays fail.
    const std::optional<Burst> expected = FileBurst("Yattaa.wav");
    QVERIFY(expected);
    MonitorRecording recording;
    QVERIFY(recording.Start());
    QTRY_VERIFY_WITH_TIMEOUT(output.PlayAsync(AssetPath("Yattaa.wav")), 3 * StreamTimeoutMs);
    QTest::qWait(static_cast<int>(expected->Seconds * 1000) + 700);
    const std::vector<Burst> heard = Bursts(recording.Stop(), MonitorRecording::Rate);
    qInfo().noquote() << "heard after the restart:" << Describe(heard);
    QCOMPARE(heard.size(), std::size_t{1});
    QVERIFY(std::abs(heard[0].Seconds - expected->Seconds) <= 0.03);
}

void SoundDeviceTest::cleanupTestCase() {
    if (restartedServer_.state() != QProcess::NotRunning) {
        restartedServer_.terminate();
        restartedServer_.waitForFinished();
    }
}

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::SoundDeviceTest)
#include "sound_device_test.moc"
