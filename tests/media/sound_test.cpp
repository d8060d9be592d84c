// When the game's sounds are tried and how a failed play is reported, with the real wave
// output deciding which files can be played. Nothing here starts a sound.
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <string>
#include <vector>

#include "engine/game_settings.h"
#include "engine/sound_rules.h"
#include "media/wave_output.h"
#include "tests/support/service_fakes.h"

namespace zoruka {
namespace {

using testing::FakeMessageBoxes;
using testing::FakeWaveOutput;

// The three arguments are what the tests vary; any other setting keeps the value InitialSettings
// gives it.
GameSettings SoundSettings(int devices, int sound, int skipSoundError) {
    GameSettings settings = InitialSettings();
    settings.WaveDevices = devices;
    settings.Sound = sound;
    settings.SkipSoundError = skipSoundError;
    return settings;
}

std::string AssetPath(const char* name) {
    return std::string(ZORUKA_ASSET_DIR) + "/" + name;
}

// A file that cannot be opened gives an empty array, not an error, so a caller has to check the
// size before it relies on the bytes.
QByteArray ReadAsset(const char* name) {
    QFile file(QString::fromStdString(AssetPath(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace

class SoundTest : public QObject {
    Q_OBJECT

  private slots:
    void whenAPlayIsTried_data();
    void whenAPlayIsTried();
    void badFilesShowTheErrorOncePerPlay_data();
    void badFilesShowTheErrorOncePerPlay();
    void gameSoundsAreAccepted();
    void aFileThatFailedIsReadAgain();

  private:
    // QtTest runs the slots on one object, so this folder is shared by the tests and goes away
    // with the object. File names must not clash: missing.wav must never be written, and later.wav
    // must not exist before its own test.
    QTemporaryDir dir_;
};

void SoundTest::whenAPlayIsTried_data() {
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("sound");
    QTest::addColumn<int>("skipSoundError");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<bool>("outputAnswer");
    QTest::addColumn<int>("boxes");

    // In the rows where no play is expected, the output would answer false and SkipSoundError is
    // 0. A play tried by mistake would therefore show up twice, as a call in Played and as an
    // error box.
    QTest::newRow("no device, sound on") << 0 << -1 << 0 << false << false << 0;
    QTest::newRow("negative device count") << -1 << -1 << 0 << false << false << 0;
    QTest::newRow("sound off") << 1 << 0 << 0 << false << false << 0;
    QTest::newRow("plays") << 2 << -1 << 0 << true << true << 0;
    QTest::newRow("sound stored as 1 counts as on") << 1 << 1 << 0 << true << true << 0;
    QTest::newRow("failure shows the box") << 1 << -1 << 0 << true << false << 1;
    // The rows with 1 and -2 pin down that just -1 hides the box; a plain test for nonzero would
    // fail them.
    QTest::newRow("SkipSoundError 1 still shows it") << 1 << -1 << 1 << true << false << 1;
    QTest::newRow("SkipSoundError -1 hides it") << 1 << -1 << -1 << true << false << 0;
    QTest::newRow("SkipSoundError -2 shows it") << 1 << -1 << -2 << true << false << 1;
}

void SoundTest::whenAPlayIsTried() {
    QFETCH(int, devices);
    QFETCH(int, sound);
    QFETCH(int, skipSoundError);
    QFETCH(bool, plays);
    QFETCH(bool, outputAnswer);
    QFETCH(int, boxes);

    FakeWaveOutput output;
    output.Answer = outputAnswer;
    FakeMessageBoxes messages;
    PlayWave(SoundSettings(devices, sound, skipSoundError), output, messages, "/game/Yattaa.wav");

    // The count of calls is checked apart from the boxes: a failed play still counts as one call.
    QCOMPARE(static_cast<int>(output.Played.size()), plays ? 1 : 0);
    QCOMPARE(static_cast<int>(messages.Shown.size()), boxes);
    for (const std::string& text : messages.Shown) {
        QCOMPARE(QString::fromStdString(text), QStringLiteral("サウンド・エラー"));
    }
}

void SoundTest::badFilesShowTheErrorOncePerPlay_data() {
    QVERIFY(dir_.isValid());
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("skipSoundError");

    const QByteArray wave = ReadAsset("Yattaa.wav");
    // ReadAsset returns nothing on failure, and the steps below cut at byte 44 and write at
    // offsets 24 and 28, so the array must be long enough first.
    QVERIFY(wave.size() > 1000);
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("text.wav", "RIFF? No, just a note about sounds.\n");
    write("truncated.wav", wave.left(wave.size() / 2));
    // In the plain layout 44 bytes are 12 of RIFF header, 24 of format chunk and 8 of data header,
    // so the data chunk announces samples that do not follow.
    write("header-only.wav", wave.left(44));
    write("empty.wav", {});
    // Well formed, but far too slow for any sound of the game: Qt's output would divide by
    // zero on it and bring the game down.
    QByteArray slow = wave;
    // Offsets 24 and 28 hold the sample rate and the bytes per second. Both change together, 10
    // frames of two bytes giving 20, so that the rate is what is wrong and not a mismatch between
    // the two.
    qToLittleEndian<quint32>(10, slow.data() + 24);
    qToLittleEndian<quint32>(20, slow.data() + 28);
    write("ten-hertz.wav", slow);
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.wav")));

    // No step above creates missing.wav, which makes it the case of a path that does not exist.
    // Seven names with two settings each give 14 rows.
    for (const char* name : {"missing.wav", "text.wav", "truncated.wav", "header-only.wav",
                             "empty.wav", "folder.wav", "ten-hertz.wav"}) {
        QTest::addRow("%s", name) << dir_.filePath(QString::fromLatin1(name)) << 0;
        QTest::addRow("%s, SkipSoundError -1", name)
            << dir_.filePath(QString::fromLatin1(name)) << -1;
    }
}

void SoundTest::badFilesShowTheErrorOncePerPlay() {
    QFETCH(QString, path);
    QFETCH(int, skipSoundError);

    // A file that cannot be played is refused before any device is asked.
    QtWaveOutput output;
    FakeMessageBoxes messages;
    const GameSettings settings = SoundSettings(1, -1, skipSoundError);
    const std::size_t perPlay = skipSoundError == -1 ? 0 : 1;
    PlayWave(settings, output, messages, path.toStdString());
    QCOMPARE(messages.Shown.size(), perPlay);
    // The same path goes through the same output again, so a failure remembered from the first
    // play must still be reported: one box after the first call, two after the second.
    PlayWave(settings, output, messages, path.toStdString());
    QCOMPARE(messages.Shown.size(), 2 * perPlay);
}

void SoundTest::gameSoundsAreAccepted() {
    // Checked as a play would check them, without starting them.
    QtWaveOutput output;
    for (const GameSound sound :
         {GameSound::Countdown, GameSound::Win, GameSound::Lose, GameSound::Draw}) {
        QVERIFY2(output.Preload(SoundPath(GameFolders{ZORUKA_ASSET_DIR, ""}, sound)),
                 SoundFileName(sound));
    }
}

void SoundTest::aFileThatFailedIsReadAgain() {
    const QString path = dir_.filePath(QStringLiteral("later.wav"));
    QtWaveOutput output;
    // This first failure is the point of the test: the same output object must accept the same
    // path once the file is there, so it may not hold on to the refusal.
    QVERIFY(!output.Preload(path.toStdString()));
    QVERIFY(QFile::copy(QString::fromStdString(AssetPath("Hikiwake.wav")), path));
    QVERIFY(output.Preload(path.toStdString()));
}

}  // namespace zoruka

QTEST_GUILESS_MAIN(zoruka::SoundTest)
#include "sound_test.moc"
