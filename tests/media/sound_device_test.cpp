// The wave output playing through a sound server whose one output is a null sink; the
// server is started for this test by with_null_sink.sh. What the server sees of the game's
// streams is read with pactl.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <string>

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

}  // namespace

class SoundDeviceTest : public QObject {
    Q_OBJECT

  private slots:
    void countsTheServersOutput();
    void aPlayOpensOneStreamAndGivesItBackAtTheEnd();
    void aNewPlayCutsOffTheOneStillPlaying();
    void eachFileIsPlayedInItsOwnFormat();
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

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::SoundDeviceTest)
#include "sound_device_test.moc"
