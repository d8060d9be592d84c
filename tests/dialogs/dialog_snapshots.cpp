// Saves a picture of each dialog into a folder, to check the lettering and the layout by eye:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 dialog_snapshots /tmp/shots
// Besides each dialog alone, "...-screen.png" shows the whole screen with a key list open.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include "dialogs/options_dialog.h"
#include "dialogs/scores_dialog.h"
#include "dialogs/timing_dialog.h"
#include "tests/support/scripted_random.h"

namespace {

void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }
}

void Save(QWidget& dialog, const QDir& folder, const QString& name) {
    dialog.show();
    Settle();
    dialog.grab().save(folder.filePath(name + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: dialog_snapshots FOLDER");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        return 1;
    }
    // The files the dialogs would save go nowhere that matters.
    zoruka::GameSettings settings = zoruka::InitialSettings();
    settings.IniPath = folder.filePath("snapshots.ini").toStdString();
    settings.Skill = 1;
    settings.Device[1] = zoruka::DeviceKeybd;
    settings.Scores[0] = {12, 3, 1, 0, 0};
    settings.Scores[1] = {1, 31, 0, 0, 0};
    settings.Scores[2] = {32767, 32767, 9999, 0, 0};
    zoruka::testing::ScriptedRandom random({0.5});

    zoruka::OptionsDialog options(settings, random);
    Save(options, folder, "options");
    auto* list = options.findChild<QComboBox*>("LstKey(4)");
    list->showPopup();
    Settle();
    QApplication::primaryScreen()->grabWindow(0).save(folder.filePath("options-screen.png"));
    list->hidePopup();

    zoruka::ScoresDialog scores(settings, random);
    Save(scores, folder, "scores");
    zoruka::TimingDialog timing(settings, random);
    Save(timing, folder, "timing");
    return 0;
}
