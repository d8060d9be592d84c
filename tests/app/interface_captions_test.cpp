// The window, the About box, the message boxes, the dialogs and the help window, started under
// a locale each, show every caption in the language the locale chooses: English under an
// English locale, the game's own Japanese under a Japanese one and under the C locale.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/interface_translators.h"
#include "dialogs/options_dialog.h"
#include "dialogs/scores_dialog.h"
#include "dialogs/timing_dialog.h"
#include "engine/sound_rules.h"
#include "media/help_window.h"
#include "tests/support/scripted_random.h"
#include "tests/support/window_fakes.h"
#include "window/about_box.h"
#include "window/board_window.h"
#include "window/message_boxes.h"

namespace zoruka {
namespace {

// One control of a window, by the window's and the control's object names, with its caption
// in each language.
struct Caption {
    const char* Window;
    const char* Control;  // nullptr: the window's own title
    const char* Japanese;
    const char* English;
};

const Caption Captions[] = {
    {"BoardWindow", nullptr, "ゾルカ", "Zoruka"},
    {"BoardWindow", "MenuGame", "ゲーム(&G)", "&Game"},
    {"BoardWindow", "MenuStart", "スタート(&S)", "&Start"},
    {"BoardWindow", "MenuStop", "ストップ(&T)", "S&top"},
    {"BoardWindow", "MenuSkill0", "はじめて(&0)", "&0 Beginner"},
    {"BoardWindow", "MenuSkill1", "まあまあ(&1)", "&1 Standard"},
    {"BoardWindow", "MenuSkill2", "すごいよ(&2)", "&2 Expert"},
    {"BoardWindow", "MenuSetup", "せってい(&O)", "&Options..."},
    {"BoardWindow", "MenuScore", "スコア(&C)", "S&cores..."},
    {"BoardWindow", "MenuExit", "おわり(&X)", "E&xit"},
    {"BoardWindow", "MenuHelp", "ヘルプ(&H)", "&Help"},
    {"BoardWindow", "MenuHowto", "あそびかた(&P)", "How to &Play"},
    {"BoardWindow", "MenuAbout", "バージョン情報(&A)", "&About Zoruka"},
    {"BoardWindow", "CmdStart", "スタート", "Start"},
    {"About", nullptr, "バージョン情報", "About Zoruka"},
    {"About", "VerTxt", "ゾルカ V2.0", "Zoruka V2.0"},
    {"About", "CmdOK", "OK", "OK"},
    {"Setup", nullptr, "オプション", "Options"},
    {"Setup", "FrameSetup", "ルール ＆ セットアップ", "Rules and setup"},
    {"Setup", "ChkSound", "サウンドを使う", "Play sounds"},
    {"Setup", "ChkBeep", "お手つきを音で知らせる", "Beep on a foul"},
    {"Setup", "ChkCount", "手札の残り枚数を表示する", "Show cards left in hand"},
    {"Setup", "ChkRight", "右クリックで右の台札を出す", "Right click: right pile"},
    {"Setup", "ChkJoker", "ジョーカも使う", "Play with the joker"},
    {"Setup", "ChkJoint", "ＡとＫは連続する", "Ace and king connect"},
    {"Setup", "ChkWhole", "場札も全て出す", "Flip field cards too"},
    {"Setup", "ChkCandy", "マウスのお手つきを許す", "Forgive mouse fouls"},
    {"Setup", "FrameDevice(1)", "上手", "Upper side"},
    {"Setup", "FrameDevice(0)", "下手", "Lower side"},
    {"Setup", "SelKeybd(0)", "キーボードで遊ぶ", "Keyboard"},
    {"Setup", "SelMouse(1)", "マウスで遊ぶ", "Mouse"},
    {"Setup", "SelPaso(0)", "パソコンが相手", "Computer"},
    {"Setup", "FrameKeybd(1)", "キーの割り当て", "Keys for the field cards"},
    {"Setup", "FrameIsse", "いっせのせキー", "Flip key"},
    {"Setup", "CmdOkay", "ＯＫ", "OK"},
    {"Setup", "CmdCancel", "キャンセル", "Cancel"},
    {"Score", nullptr, "スコア", "Scores"},
    {"Score", "TxtLabel(4)", "レベル", "Level"},
    {"Score", "TxtLabel(0)", "勝ち", "Won"},
    {"Score", "TxtLabel(1)", "負け", "Lost"},
    {"Score", "TxtLabel(2)", "引分け", "Drawn"},
    {"Score", "TxtLabel(3)", "勝率", "Win %"},
    {"Score", "TxtLevel(0)", " はじめて", " Beginner"},
    {"Score", "TxtLevel(1)", " まあまあ", " Standard"},
    {"Score", "TxtLevel(2)", " すごいよ", " Expert"},
    {"Score", "TxtLevel(3)", "合  計", "Total"},
    {"Score", "CmdClear(3)", "クリア", "Clear"},
    {"Score", "CmdOkay", "OK", "OK"},
    {"Timer", nullptr, "タイマ", "Timings"},
    {"Timer", "TxtLabel(4)", "レベル", "Level"},
    {"Timer", "TxtLevel(2)", " すごいよ", " Expert"},
    {"Timer", "CmdOkay", "OK", "OK"},
    {"Timer", "CmdCancel", "キャンセル", "Cancel"},
};

// What a screen reader says for a control without a caption of its own: its name, or for a
// number of the scores its description.
struct Spoken {
    const char* Window;
    const char* Control;
    QAccessible::Text Text;
    const char* Japanese;
    const char* English;
};

const Spoken SpokenTexts[] = {
    {"About", "Image1", QAccessible::Name, "ゾルカ", "Zoruka"},
    {"Setup", "LstKey(0)", QAccessible::Description, "下手の場札 1 のキー",
     "Lower side, key for field card 1"},
    {"Setup", "LstKey(7)", QAccessible::Description, "上手の場札 4 のキー",
     "Upper side, key for field card 4"},
    {"Setup", "ImgIcon", QAccessible::Name, "タイマを開く", "Open the timings"},
    {"Score", "ChkLevel(0)", QAccessible::Name, "いまのレベル", "Current level"},
    {"Score", "TxtWin(1)", QAccessible::Description, "まあまあ 勝ち", "Standard Won"},
    {"Score", "TxtRate(3)", QAccessible::Description, "合  計 勝率", "Total Win %"},
    {"Score", "CmdClear(2)", QAccessible::Description, "すごいよ", "Expert"},
    {"Timer", "TxtPaso(0)", QAccessible::Name, "はじめて Paso", "Beginner Paso"},
    {"Timer", "TxtLock(2)", QAccessible::Name, "すごいよ Lock", "Expert Lock"},
};

QString CaptionOf(const QObject* control) {
    if (const auto* action = qobject_cast<const QAction*>(control)) {
        return action->text();
    }
    if (const auto* menu = qobject_cast<const QMenu*>(control)) {
        return menu->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        return frame->title();
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    return QStringLiteral("<no caption>");
}

// Every window of the interface, made after the catalogues are installed; the dialogs would
// save into the fake storage.
struct Interface {
    Interface() {
        Board = std::make_unique<BoardWindow>(Fakes.Settings, Fakes.Services());
        About = std::make_unique<AboutBox>(QIcon(), Fakes.Help, "");
        Options = std::make_unique<OptionsDialog>(Settings, Fakes.Storage, Random);
        Scores = std::make_unique<ScoresDialog>(Settings, Fakes.Storage, Random);
        Timing = std::make_unique<TimingDialog>(Settings, Fakes.Storage, Random);
    }

    QWidget* Window(const QString& name) const {
        for (QWidget* window : std::initializer_list<QWidget*>{
                 Board.get(), About.get(), Options.get(), Scores.get(), Timing.get()}) {
            if (window->objectName() == name) {
                return window;
            }
        }
        return nullptr;
    }

    // A control by its window's and its own object name; the window itself for no control.
    QObject* Find(const char* window, const char* control) const {
        QWidget* found = Window(QLatin1String(window));
        if (found == nullptr || control == nullptr) {
            return found;
        }
        return found->findChild<QObject*>(QLatin1String(control));
    }

    GameSettings Settings = InitialSettings();
    testing::ScriptedRandom Random{{0.5}};
    testing::FakeServices Fakes;
    std::unique_ptr<BoardWindow> Board;
    std::unique_ptr<AboutBox> About;
    std::unique_ptr<OptionsDialog> Options;
    std::unique_ptr<ScoresDialog> Scores;
    std::unique_ptr<TimingDialog> Timing;
};

// Starts as the program does under the given LANG, with no other locale variable set.
std::unique_ptr<InterfaceTranslators> StartUnder(const QByteArray& lang) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        qunsetenv(name);
    }
    qputenv("LANG", lang);
    return std::make_unique<InterfaceTranslators>(
        ChooseInterfaceLanguage(LocaleVariablesOfEnvironment()));
}

}  // namespace

class InterfaceCaptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCaptionIsInTheLocalesLanguage_data();
    void everyCaptionIsInTheLocalesLanguage();
    void everyControlHasAnAccessibleName_data();
    void everyControlHasAnAccessibleName();
};

void InterfaceCaptionsTest::everyCaptionIsInTheLocalesLanguage_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<bool>("english");
    QTest::newRow("en_US.UTF-8") << QByteArray("en_US.UTF-8") << true;
    QTest::newRow("C") << QByteArray("C") << false;
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << false;
    QTest::newRow("ja_JP.UTF-8") << QByteArray("ja_JP.UTF-8") << false;
}

void InterfaceCaptionsTest::everyCaptionIsInTheLocalesLanguage() {
    QFETCH(QByteArray, lang);
    QFETCH(bool, english);
    const auto translators = StartUnder(lang);
    QVERIFY(translators->Loaded());
    const Interface ui;

    for (const Caption& caption : Captions) {
        const QString where = QStringLiteral("%1 %2").arg(QLatin1String(caption.Window),
                                                          QLatin1String(caption.Control));
        const QObject* control = ui.Find(caption.Window, caption.Control);
        QVERIFY2(control != nullptr, qPrintable(where));
        const QString shown = caption.Control == nullptr
                                  ? static_cast<const QWidget*>(control)->windowTitle()
                                  : CaptionOf(control);
        QCOMPARE(shown, QString::fromUtf8(english ? caption.English : caption.Japanese));
    }

    // Each language has its help document.
    const std::string& helpPath = ui.Board->MatchTable().Settings.HelpPath;
    QVERIFY2(QString::fromStdString(helpPath).endsWith(english ? ".en.html" : "_tests.html"),
             helpPath.c_str());

    // The boxes and the help window.
    QCOMPARE(ProgramName(), english ? QStringLiteral("Zoruka") : QStringLiteral("ゾルカ"));
    QCOMPARE(MessageText(SoundErrorText),
             english ? QStringLiteral("Sound error") : QStringLiteral("サウンド・エラー"));
    QCOMPARE(MessageText(HelpErrorText),
             english ? QStringLiteral("Help error") : QStringLiteral("ヘルプエラー"));
    HelpWindow help;
    QCOMPARE(help.windowTitle(),
             english ? QStringLiteral("Zoruka Help") : QStringLiteral("ゾルカ ヘルプ"));
    const auto* tabs = help.findChild<QTabWidget*>();
    QVERIFY(tabs != nullptr);
    const QStringList tabCaptions =
        english ? QStringList{"Contents", "Index", "Search"} : QStringList{"目次", "索引", "検索"};
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QCOMPARE(tabs->tabText(tab), tabCaptions.value(tab));
    }

    // Qt's own texts, such as a text box's context menu, follow the same language.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"),
             english ? QStringLiteral("&Undo") : QStringLiteral("元に戻す(&U)"));
}

void InterfaceCaptionsTest::everyControlHasAnAccessibleName_data() {
    everyCaptionIsInTheLocalesLanguage_data();
}

void InterfaceCaptionsTest::everyControlHasAnAccessibleName() {
    QFETCH(QByteArray, lang);
    QFETCH(bool, english);
    const auto translators = StartUnder(lang);
    const Interface ui;

    for (const Spoken& spoken : SpokenTexts) {
        const QString where = QStringLiteral("%1 %2").arg(QLatin1String(spoken.Window),
                                                          QLatin1String(spoken.Control));
        QAccessibleInterface* heard =
            QAccessible::queryAccessibleInterface(ui.Find(spoken.Window, spoken.Control));
        QVERIFY2(heard != nullptr, qPrintable(where));
        QCOMPARE(heard->text(spoken.Text),
                 QString::fromUtf8(english ? spoken.English : spoken.Japanese));
    }

    // A key list is labelled by its frame, as Qt labels a control inside a group box.
    QAccessibleInterface* isse =
        QAccessible::queryAccessibleInterface(ui.Options->findChild<QWidget*>("LstKey(8)"));
    const auto labels = isse->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->text(QAccessible::Name),
             english ? QStringLiteral("Flip key") : QStringLiteral("いっせのせキー"));

    // Whatever takes the keyboard focus says what it is.
    for (const char* name : {"About", "Setup", "Score", "Timer"}) {
        for (QWidget* control : ui.Window(QLatin1String(name))->findChildren<QWidget*>()) {
            // A key list's drop-down is a window of its own, spoken as the list.
            if (control->focusPolicy() == Qt::NoFocus ||
                control->window()->objectName() != QLatin1String(name)) {
                continue;
            }
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(heard != nullptr && !heard->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(
                         QStringLiteral("%1 %2").arg(QLatin1String(name), control->objectName())));
        }
    }
}

}  // namespace zoruka

QTEST_MAIN(zoruka::InterfaceCaptionsTest)
#include "interface_captions_test.moc"
