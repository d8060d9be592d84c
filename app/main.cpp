// ゾルカ: the program opens its board window and runs until the window is closed.

#include <QApplication>

#include "board/board_window.h"
#include "board/message_boxes.h"
#include "board/stand_in_services.h"
#include "engine/sources.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoruka"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(zoruka::kProgramName));

    // The settings file, the help viewer, the sounds and the dialogs are wired in here.
    zoruka::NoSettingsStorage storage;
    zoruka::NoHelpViewer help;
    zoruka::NoWaveOutput waveOutput;
    zoruka::PlainMessageBoxes boxes;
    zoruka::NoGameDialogs dialogs;
    zoruka::SteadyTickSource clock;
    zoruka::BoardWindow window({storage, help, waveOutput, boxes, dialogs, clock});
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    return QApplication::exec();
}
