// Saves a picture of each dialog into a folder, to check the lettering and the layout by eye:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 dialog_snapshots /tmp/shots
// The locale chooses the language as it does for the game: LANG=en_US.UTF-8 shows English.
// Besides each dialog alone, "...-screen.png" shows the whole screen with a key list or a
// timing box's context menu open.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <memory>

#include "app/interface_translators.h"
#include "art/card_art.h"
#include "dialogs/internet_dialog.h"
#include "dialogs/network_dialogs.h"
#include "dialogs/options_dialog.h"
#include "dialogs/scores_dialog.h"
#include "dialogs/timing_dialog.h"
#include "tests/support/scripted_random.h"
#include "window/about_box.h"
#include "window/stand_in_services.h"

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
    const zoruka::InterfaceTranslators translators(
        zoruka::ChooseInterfaceLanguage(zoruka::LocaleVariablesOfEnvironment()));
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
    settings.Records[0] = {4, 9, 38250, 0, 0};
    settings.Records[1] = {0, 1, 127400, 0, 0};
    zoruka::testing::ScriptedRandom random({0.5});
    zoruka::NoSettingsStorage storage;

    zoruka::OptionsDialog options(settings, storage, random);
    Save(options, folder, "options");
    auto* list = options.findChild<QComboBox*>("LstKey(4)");
    list->showPopup();
    Settle();
    QApplication::primaryScreen()->grabWindow(0).save(folder.filePath("options-screen.png"));
    list->hidePopup();

    // Both sides at the keyboard, F on an upper slot and as the isse key, J on both sides.
    zoruka::GameSettings clashing = settings;
    clashing.Device = {zoruka::DeviceKeybd, zoruka::DeviceKeybd};
    // J on four jobs, F on two: the longest warnings wrap.
    clashing.KeyCode[0][1] = 74;
    clashing.KeyCode[1][1] = 74;
    clashing.KeyCode[0][3] = 70;
    clashing.Isse = 74;
    zoruka::OptionsDialog warned(clashing, storage, random);
    Save(warned, folder, "options-clash");

    // A relay filled in, its password file found open to others: the longest the dialog says.
    zoruka::GameSettings relayed = settings;
    relayed.Internet.TurnServer = "relay.club.example";
    relayed.Internet.TurnUser = "member";
    relayed.Internet.TurnPasswordProblem = zoruka::PrivateFileProblem::OpenToOthers;
    zoruka::InternetDialog internet(relayed, storage);
    Save(internet, folder, "internet");

    zoruka::ScoresDialog scores(settings, storage, random);
    Save(scores, folder, "scores");
    zoruka::TimingDialog timing(settings, storage, random);
    Save(timing, folder, "timing");
    // A timing box's context menu is Qt's own, in the interface's language too.
    auto* box = timing.findChild<QLineEdit*>("TxtPaso(0)");
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    menu->popup(box->mapToGlobal(box->rect().bottomLeft()));
    Settle();
    QApplication::primaryScreen()->grabWindow(0).save(folder.filePath("timing-screen.png"));
    menu->hide();
    zoruka::NoHelpViewer help;
    const zoruka::CardArt art(QApplication::primaryScreen()->devicePixelRatio());
    zoruka::AboutBox about(art.ProgramIcon(), help, "");
    Save(about, folder, "about");

    settings.Joker = zoruka::FlagOn;
    settings.Whole = zoruka::FlagOn;
    zoruka::HostDialog host(settings, {}, {"127.0.0.1", "::1", "fe80::1%eth0"});
    host.ShowWaiting(42917);
    Save(host, folder, "host");
    zoruka::JoinDialog join(settings, {zoruka::DefaultPort, "[::1]"});
    join.ShowProblem(zoruka::JoinProblem::VersionsDiffer, {2, 1}, {2, 0});
    Save(join, folder, "join");

    // The internet dialogs at each step, with the invitation, and with a failure.
    const std::vector<zoruka::HostingStep> hostingSteps = {
        zoruka::HostingStep::Listening, zoruka::HostingStep::AskingRouter,
        zoruka::HostingStep::CheckingAddress, zoruka::HostingStep::WritingInvitation,
        zoruka::HostingStep::Waiting};
    zoruka::InternetHostDialog internetHost(settings);
    internetHost.ShowSteps(hostingSteps);
    Save(internetHost, folder, "internet-host-0-choices");
    internetHost.ShowStepDone(zoruka::HostingStep::Listening, "47352");
    internetHost.ShowStepStarted(zoruka::HostingStep::AskingRouter);
    Save(internetHost, folder, "internet-host-1-router");
    internetHost.ShowStepDone(zoruka::HostingStep::AskingRouter, "UPnP");
    internetHost.ShowStepDone(zoruka::HostingStep::CheckingAddress, "192.0.2.80:47352");
    internetHost.ShowStepDone(zoruka::HostingStep::WritingInvitation, "");
    internetHost.ShowStepStarted(zoruka::HostingStep::Waiting);
    internetHost.ShowInvitation("ZRK1-AQVbdmNn2ZHU5OZ5b0QSg3JvAAZ0rgEEwAACUEuYwkHwGBtr");
    Save(internetHost, folder, "internet-host-2-invitation");
    zoruka::InternetHostDialog behindCarrierNat(settings);
    behindCarrierNat.ShowSteps(hostingSteps);
    behindCarrierNat.ShowStepDone(zoruka::HostingStep::Listening, "47352");
    behindCarrierNat.ShowStepDone(zoruka::HostingStep::AskingRouter, "");
    behindCarrierNat.ShowStepStarted(zoruka::HostingStep::CheckingAddress);
    behindCarrierNat.ShowFailure(zoruka::HostingFailure::NotPublic, "");
    Save(behindCarrierNat, folder, "internet-host-3-carrier-grade-nat");

    const std::vector<zoruka::JoiningStep> joiningSteps = {
        zoruka::JoiningStep::ReadingInvitation, zoruka::JoiningStep::Connecting,
        zoruka::JoiningStep::Sealing, zoruka::JoiningStep::Greeting};
    zoruka::InvitationJoinDialog invitationJoin(settings);
    Save(invitationJoin, folder, "invitation-join-0-empty");
    invitationJoin.ShowSteps(joiningSteps);
    invitationJoin.ShowStepDone(zoruka::JoiningStep::ReadingInvitation, "");
    invitationJoin.ShowStepDone(zoruka::JoiningStep::Connecting, "192.0.2.80:47352");
    invitationJoin.ShowStepStarted(zoruka::JoiningStep::Sealing);
    Save(invitationJoin, folder, "invitation-join-1-sealing");
    invitationJoin.ShowFailure(zoruka::JoiningFailure::WrongKey, "");
    Save(invitationJoin, folder, "invitation-join-2-wrong-key");
    return 0;
}
