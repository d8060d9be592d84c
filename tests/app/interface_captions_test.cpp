// The window, the About box, the message boxes, the dialogs and the help window, started under
// a locale each, show every caption in the language the locale chooses: English under an
// English locale, the game's own Japanese under a Japanese one and under the C locale.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "app/interface_translators.h"
#include "dialogs/network_dialogs.h"
#include "dialogs/options_dialog.h"
#include "dialogs/scores_dialog.h"
#include "dialogs/timing_dialog.h"
#include "engine/sound_rules.h"
#include "media/help_window.h"
#include "settings/key_caps.h"
#include "settings/key_names.h"
#include "tests/support/readable_text.h"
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
    // Object name of the window as Interface::Window compares it, such as "Setup" for the options
    // dialog.
    const char* Window;
    const char* Control;  // nullptr: the window's own title
    // Both texts are UTF-8 bytes and are decoded with QString::fromUtf8 before they are compared.
    const char* Japanese;
    const char* English;
};

// Texts are compared exactly, so the "&" of an access key and the leading space of " Beginner"
// count. A control named with an index, such as "SelKeybd(0)", is one object with that whole
// string as its object name. The two internet dialogs have no rows here; their titles are looked
// up in the help, and their focusable controls are checked for a name that is not empty.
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
    {"BoardWindow", "MenuHost", "ネット対戦をひらく(&N)", "Host a &Network Match..."},
    {"BoardWindow", "MenuJoin", "ネット対戦にくわわる(&J)", "&Join a Network Match..."},
    {"BoardWindow", "MenuLeave", "ネット対戦をやめる(&L)", "&Leave the Network Match"},
    {"BoardWindow", "MenuExit", "おわり(&X)", "E&xit"},
    {"BoardWindow", "MenuView", "表示(&V)", "&View"},
    {"BoardWindow", "MenuZoom100", "100 %(&1)", "&100%"},
    {"BoardWindow", "MenuZoom150", "150 %(&5)", "1&50%"},
    {"BoardWindow", "MenuZoom200", "200 %(&2)", "&200%"},
    {"BoardWindow", "MenuZoomIn", "拡大(&I)", "Zoom &in"},
    {"BoardWindow", "MenuZoomOut", "縮小(&U)", "Zoom &out"},
    {"BoardWindow", "MenuFullScreen", "全画面表示(&F)", "&Full screen"},
    {"BoardWindow", "MenuKeyCaps", "キーを表示(&K)", "Show &keys"},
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
    {"HostGame", nullptr, "ネット対戦をひらく", "Host a Network Match"},
    {"HostGame", "FrameDevice", "あなたの操作", "You play with"},
    {"HostGame", "SelKeybd", "キーボードで遊ぶ", "Keyboard"},
    {"HostGame", "ChkEvenDelay", "遅れをそろえる（自分の操作も往復の時間だけ遅らせる）",
     "Even out the delay (hold my own presses for the round trip)"},
    {"HostGame", "CmdListen", "受付を始める", "Start hosting"},
    {"HostGame", "CmdCancel", "やめる", "Cancel"},
    {"JoinGame", nullptr, "ネット対戦にくわわる", "Join a Network Match"},
    {"JoinGame", "SelMouse", "マウスで遊ぶ", "Mouse"},
    {"JoinGame", "CmdJoin", "参加する", "Join"},
    {"JoinGame", "CmdCancel", "キャンセル", "Cancel"},
};

// What a screen reader says for a control without a caption of its own: its name, or for a
// number of the scores its description.
struct Spoken {
    const char* Window;
    const char* Control;
    // Which of the control's accessible texts is asked for, so one table can hold both names and
    // descriptions.
    QAccessible::Text Text;
    const char* Japanese;
    const char* English;
};

// A score is described by its row and its column: TxtWin(1) reads "Standard Won", from the
// captions " Standard" of TxtLevel(1) and "Won" of TxtLabel(1), without the leading space of the
// row. These texts too must match exactly.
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
    {"HostGame", "TxtPort", QAccessible::Name, "ポート", "Port"},
    {"HostGame", "TxtAddresses", QAccessible::Name, "このパソコンのアドレス",
     "This computer's addresses"},
    {"JoinGame", "TxtAddress", QAccessible::Name, "アドレス", "Address"},
    {"JoinGame", "TxtCode", QAccessible::Name, "参加番号", "Join code"},
};

// Tries the classes that keep a caption one after another. No object can be two of them at once,
// so the order of the casts does not matter. qobject_cast gives null for another class and for a
// null control, which then falls through to the last line.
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
    // Matches no row of Captions, so a control of a class not handled above fails its comparison
    // and the failure shows why.
    return QStringLiteral("<no caption>");
}

// Every window of the interface, made after the catalogues are installed; the dialogs would
// save into the fake storage.
struct Interface {
    // The board is built on the settings inside Fakes, while the dialogs are given the separate
    // Settings member. All of them share the one fake storage, and no window is shown here.
    Interface() {
        Board = std::make_unique<BoardWindow>(Fakes.Settings, Fakes.Services());
        About = std::make_unique<AboutBox>(QIcon(), Fakes.Help, "");
        Options = std::make_unique<OptionsDialog>(Settings, Fakes.Storage, Random);
        Scores = std::make_unique<ScoresDialog>(Settings, Fakes.Storage, Random);
        Timing = std::make_unique<TimingDialog>(Settings, Fakes.Storage, Random);
        Host = std::make_unique<HostDialog>(Settings, NetworkSettings{}, QStringList{});
        Join = std::make_unique<JoinDialog>(Settings, NetworkSettings{});
        InternetHost = std::make_unique<InternetHostDialog>(Settings);
        InvitationJoin = std::make_unique<InvitationJoinDialog>(Settings);
    }

    // Looks a window up by its object name and gives nullptr when none matches. The loop over
    // focusable controls dereferences the result unchecked, so the names listed there must exist.
    QWidget* Window(const QString& name) const {
        // The element type is spelled out because the pointers are of different classes, from
        // which a plain braced list could not deduce a common type.
        for (QWidget* window : std::initializer_list<QWidget*>{
                 Board.get(), About.get(), Options.get(), Scores.get(), Timing.get(), Host.get(),
                 Join.get(), InternetHost.get(), InvitationJoin.get()}) {
            if (window->objectName() == name) {
                return window;
            }
        }
        return nullptr;
    }

    // A control by its window's and its own object name; the window itself for no control.
    QObject* Find(const char* window, const char* control) const {
        // Null stands for an unknown window as well as for a missing control, so callers check the
        // result once before they use it.
        QWidget* found = Window(QLatin1String(window));
        // The first condition must come before the search below, which would call through a null
        // window. The second makes a row with a null Control mean the window itself.
        if (found == nullptr || control == nullptr) {
            return found;
        }
        // Searches all descendants, and for QObject rather than QWidget, because a menu item is a
        // QAction and not a widget.
        return found->findChild<QObject*>(QLatin1String(control));
    }

    // Settings, Random and Fakes stand ahead of the windows that are handed them. Members are
    // destroyed in reverse order, so these three are still there while the windows go; keep new
    // windows below them.
    GameSettings Settings = InitialSettings();
    testing::ScriptedRandom Random{{0.5}};
    testing::FakeServices Fakes;
    std::unique_ptr<BoardWindow> Board;
    std::unique_ptr<AboutBox> About;
    std::unique_ptr<OptionsDialog> Options;
    std::unique_ptr<ScoresDialog> Scores;
    std::unique_ptr<TimingDialog> Timing;
    std::unique_ptr<HostDialog> Host;
    std::unique_ptr<JoinDialog> Join;
    std::unique_ptr<InternetHostDialog> InternetHost;
    std::unique_ptr<InvitationJoinDialog> InvitationJoin;
};

// Starts as the program does under the given LANG, with no other locale variable set.
std::unique_ptr<InterfaceTranslators> StartUnder(const QByteArray& lang) {
    // By the usual locale rules these three rank above LANG, so a value left over from the shell
    // running the test could choose another language than the row asks for.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        qunsetenv(name);
    }
    // The variable stays set for the rest of the process; each test that depends on it sets it
    // again through this function.
    qputenv("LANG", lang);
    // The caller owns the translators. The tests keep them in a local declared ahead of Interface,
    // so they are there before the first window is made and outlive the last one.
    return std::make_unique<InterfaceTranslators>(
        ChooseInterfaceLanguage(LocaleVariablesOfEnvironment()));
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the test of the same name, which then runs once for each row with fresh translators
// and windows.
class InterfaceCaptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCaptionIsInTheLocalesLanguage_data();
    void everyCaptionIsInTheLocalesLanguage();
    void qtsOwnTextsMayComeAfterTheFirstFrame();
    void everyControlHasAnAccessibleName_data();
    void everyControlHasAnAccessibleName();
    void everyMenuItemAndDialogIsInTheHelp_data();
    void everyMenuItemAndDialogIsInTheHelp();
    void keyClashWarningsCountAndShowWhole_data();
    void keyClashWarningsCountAndShowWhole();
};

// Two other tests call this function for their own rows, so the column names and types here must
// fit the QFETCH lines of all three. Each row gives a LANG value and whether English is expected;
// only en_US.UTF-8 expects it.
void InterfaceCaptionsTest::everyCaptionIsInTheLocalesLanguage_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<bool>("english");
    QTest::newRow("en_US.UTF-8") << QByteArray("en_US.UTF-8") << true;
    QTest::newRow("C") << QByteArray("C") << false;
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << false;
    QTest::newRow("ja_JP.UTF-8") << QByteArray("ja_JP.UTF-8") << false;
}

// Goes through the table first, then the texts that belong to no control in it: the help path, the
// message texts, the help window and Qt's own strings. A failed check leaves the function, so a
// row reports its first mismatch only.
void InterfaceCaptionsTest::everyCaptionIsInTheLocalesLanguage() {
    QFETCH(QByteArray, lang);
    QFETCH(bool, english);
    const auto translators = StartUnder(lang);
    QVERIFY(translators->Loaded());
    const Interface ui;

    for (const Caption& caption : Captions) {
        // Names the row in a failure message. For a window's own title Control is null, which
        // QLatin1String takes as an empty text, leaving just the window's name and a space.
        const QString where = QStringLiteral("%1 %2").arg(QLatin1String(caption.Window),
                                                          QLatin1String(caption.Control));
        const QObject* control = ui.Find(caption.Window, caption.Control);
        // Must come before the cast and the comparison below, both of which need an object.
        QVERIFY2(control != nullptr, qPrintable(where));
        // The static_cast holds because Find returns the window itself, a QWidget, exactly when
        // Control is null.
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
    // The help window is not among those of Interface; it is made here, while the translators of
    // this row are in place.
    HelpWindow help;
    QCOMPARE(help.windowTitle(),
             english ? QStringLiteral("Zoruka Help") : QStringLiteral("ゾルカ ヘルプ"));
    const auto* tabs = help.findChild<QTabWidget*>();
    QVERIFY(tabs != nullptr);
    const QStringList tabCaptions =
        english ? QStringList{"Contents", "Index", "Search"} : QStringList{"目次", "索引", "検索"};
    // value() gives an empty string for an index past the list, so a fourth tab with a caption
    // would fail the comparison rather than read out of range.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QCOMPARE(tabs->tabText(tab), tabCaptions.value(tab));
    }

    // Qt's own texts, such as a text box's context menu, follow the same language.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"),
             english ? QStringLiteral("&Undo") : QStringLiteral("元に戻す(&U)"));
}

// With QtTexts::Later the constructor leaves Qt's own strings alone, so translate() hands back its
// source text "&Undo" until InstallQtTexts is called. The first comparison holds only while no
// other installed translator knows that text.
void InterfaceCaptionsTest::qtsOwnTextsMayComeAfterTheFirstFrame() {
    InterfaceTranslators translators(InterfaceLanguage::Japanese, QtTexts::Later);
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    translators.InstallQtTexts();
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("元に戻す(&U)"));
    // Installed once: a second call adds nothing and takes nothing away.
    translators.InstallQtTexts();
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("元に戻す(&U)"));
}

void InterfaceCaptionsTest::everyControlHasAnAccessibleName_data() {
    // Called directly, it fills the table of this test, with the same columns and four rows.
    everyCaptionIsInTheLocalesLanguage_data();
}

// Checks in three steps: the exact texts of SpokenTexts, the label relation of one key list, and
// then that every focusable control of the listed windows has some name.
void InterfaceCaptionsTest::everyControlHasAnAccessibleName() {
    QFETCH(QByteArray, lang);
    QFETCH(bool, english);
    const auto translators = StartUnder(lang);
    const Interface ui;

    for (const Spoken& spoken : SpokenTexts) {
        const QString where = QStringLiteral("%1 %2").arg(QLatin1String(spoken.Window),
                                                          QLatin1String(spoken.Control));
        // The query gives null for a null object too, so the check below covers a control that was
        // not found as well as one without an accessible interface. Qt keeps ownership of the
        // interface, so it is not deleted here.
        QAccessibleInterface* heard =
            QAccessible::queryAccessibleInterface(ui.Find(spoken.Window, spoken.Control));
        QVERIFY2(heard != nullptr, qPrintable(where));
        QCOMPARE(heard->text(spoken.Text),
                 QString::fromUtf8(english ? spoken.English : spoken.Japanese));
    }

    // A key list is labelled by its frame, as Qt labels a control inside a group box.
    QAccessibleInterface* isse =
        QAccessible::queryAccessibleInterface(ui.Options->findChild<QWidget*>("LstKey(8)"));
    // LstKey(8) is the list of the flip key: 0 to 3 belong to the lower side's cards and 4 to 7 to
    // the upper side's, as LstKey(7) for upper card 4 shows. The relation pairs the labelling
    // interface with its kind, so first().first is the frame, and first() needs the list not to be
    // empty.
    const auto labels = isse->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->text(QAccessible::Name),
             english ? QStringLiteral("Flip key") : QStringLiteral("いっせのせキー"));

    // Whatever takes the keyboard focus says what it is.
    for (const char* name : {"About", "Setup", "Score", "Timer", "HostGame", "JoinGame",
                             "HostInternetGame", "JoinInternetGame"}) {
        // Takes in children at every depth, also those without an object name, for which the
        // failure message shows only the window.
        for (QWidget* control : ui.Window(QLatin1String(name))->findChildren<QWidget*>()) {
            // A key list's drop-down is a window of its own, spoken as the list.
            if (control->focusPolicy() == Qt::NoFocus ||
                control->window()->objectName() != QLatin1String(name)) {
                continue;
            }
            // A name of nothing but spaces counts as missing, hence trimmed().
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(heard != nullptr && !heard->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(
                         QStringLiteral("%1 %2").arg(QLatin1String(name), control->objectName())));
        }
    }
}

// One row for each help document rather than for each locale, as the text depends only on the
// language.
void InterfaceCaptionsTest::everyMenuItemAndDialogIsInTheHelp_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("help");
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << QStringLiteral("zoruka.en.html");
    QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8") << QStringLiteral("zoruka.html");
}

// The help of each language names every item of every menu as the menu shows it, without the
// mark of its access key, and every dialog by its title: a new item or dialog comes with its
// help. The index has an entry for each menu item of the View menu.
void InterfaceCaptionsTest::everyMenuItemAndDialogIsInTheHelp() {
    // The document is read straight from the assets folder by the name in the row, while the menus
    // and dialogs come from the interface started under that row's locale.
    QFETCH(QByteArray, lang);
    QFETCH(QString, help);
    const auto translators = StartUnder(lang);
    const Interface ui;
    QFile file(QStringLiteral(ZORUKA_ASSETS "/") + help);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    // Going through QTextDocument drops the tags and resolves the entities, so a caption is found
    // even where markup runs through the middle of it.
    document.setHtml(QString::fromUtf8(file.readAll()));
    const QString text = document.toPlainText();
    // The index is taken to run from the last occurrence of its heading to the end of the text,
    // since the word may well occur earlier.
    const QString index = text.mid(text.lastIndexOf(lang.startsWith("en") ? "Index" : "さくいん"));
    // Guards the split above. If the heading is not found, lastIndexOf gives -1 and mid(-1)
    // returns the whole text, which is not shorter than its own half; a heading matched far too
    // early fails in the same way.
    QVERIFY(index.size() < text.size() / 2);

    // "ゲーム(&G)" reads "ゲーム(G)" in the help, "S&cores..." reads "Scores...".
    const auto shown = [](QString caption) { return caption.remove(QRegularExpression("&(?!&)")); };
    // Collects what is absent instead of stopping at the first, so one run lists every caption the
    // help still needs.
    QStringList missing;
    // A std::function, because the lambda calls itself for submenus and needs a name with a known
    // type to do so. A QVERIFY inside it would leave only the lambda and not the test, which is
    // another reason to collect the misses.
    const std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
        // The pattern in shown removes an "&" that no other "&" follows. Of a doubled one the
        // first stays and the second goes, so "A && B" is looked up as "A & B", as a menu draws
        // it.
        if (!text.contains(shown(menu.title()))) {
            missing << shown(menu.title());
        }
        for (const QAction* item : menu.actions()) {
            if (item->isSeparator()) {
                continue;
            }
            // The submenu's title is checked by the call itself, so the item that opens it needs
            // no check of its own.
            if (item->menu() != nullptr) {
                walk(*item->menu());
            } else if (!text.contains(shown(item->text()))) {
                missing << shown(item->text());
            }
        }
    };
    for (const QAction* top : ui.Board->menuBar()->actions()) {
        // Each entry of the menu bar must open a menu; the check also keeps the next line from
        // dereferencing null.
        QVERIFY(top->menu() != nullptr);
        walk(*top->menu());
    }
    for (QWidget* dialog : std::initializer_list<QWidget*>{
             ui.About.get(), ui.Options.get(), ui.Scores.get(), ui.Timing.get(),
             ui.InternetHost.get(), ui.InvitationJoin.get()}) {
        // A window title has no access key, so it is looked up as it stands, without shown.
        if (!text.contains(dialog->windowTitle())) {
            missing << dialog->windowTitle();
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));

    // The index leads to the View menu, the zoom, full screen, the key caps and the records.
    const QStringList entries = lang.startsWith("en")
                                    ? QStringList{"View menu",
                                                  "Zoom",
                                                  "Full screen",
                                                  "Key caps",
                                                  "Streak",
                                                  "Records",
                                                  "Screen reader",
                                                  "Key clash",
                                                  "Hearing your cards again (F5, F6)",
                                                  "News a screen reader is told",
                                                  "Network match by ear"}
                                    : QStringList{"表示メニュー",
                                                  "拡大・縮小",
                                                  "全画面表示",
                                                  "キーの表示",
                                                  "連勝",
                                                  "記録",
                                                  "スクリーンリーダー",
                                                  "キーの重複",
                                                  "場札と台札をもう一度聞く（F5・F6）",
                                                  "読み上げる知らせ",
                                                  "ネットワーク対戦を耳で遊ぶ"};
    // Searched in the index alone, so a term that occurs only in the body of the help does not
    // pass.
    for (const QString& entry : entries) {
        QVERIFY2(index.contains(entry), qPrintable(entry));
    }
    // A player who listens finds the keys that say the cards again, and what the news says:
    // each news the board tells of a match is quoted in the help as it is told.
    const QString body = text.left(text.size() - index.size());
    // Searched in the body, the text ahead of the index, because the index already has an entry
    // that names F5 and F6 and would satisfy the check by itself.
    for (const std::int32_t key : {HearFieldKey, HearPilesKey}) {
        QVERIFY(body.contains(QString::fromStdString(KeyPrintedName(key))));
    }
    const QStringList news =
        lang.startsWith("en")
            ? QStringList{"Your cards: ", "Flip: ",    ", left",         "8, left",
                          "Foul",         "Foul over", "Lower side wins"}
            : QStringList{"場札 ",    "めくり ",         "、左",      "8、左",
                          "お手つき", "お手つき おわり", "下手の勝ち"};
    // Some of these are only pieces of an announcement, such as "Your cards: ", so their commas
    // and trailing spaces are part of what must be found.
    for (const QString& each : news) {
        QVERIFY2(body.contains(each), qPrintable(each));
    }
}

void InterfaceCaptionsTest::keyClashWarningsCountAndShowWhole_data() {
    // Borrows the same locale rows, which supply the lang and english columns fetched by the test.
    everyCaptionIsInTheLocalesLanguage_data();
}

// The longest warnings there can be: one key in every list, and then besides it one key on
// four jobs and another on two.
void InterfaceCaptionsTest::keyClashWarningsCountAndShowWhole() {
    QFETCH(QByteArray, lang);
    QFETCH(bool, english);
    const auto translators = StartUnder(lang);
    // Not const, unlike in the other tests, because each case writes its keys into ui.Settings.
    Interface ui;
    // Both sides play at the keyboard, as the expected warnings count the keys of both.
    ui.Settings.Device = {DeviceKeybd, DeviceKeybd};
    const struct {
        // Indexed by side and then by field card, with side 0 the lower one. In the second case
        // 186 stands at lower 1 and 2 and upper 1, which with the flip key makes 4 uses; 13 stands
        // at lower 4 and upper 3, which makes 2. The codes 76, 83 and 70 occur once each and are
        // not mentioned.
        std::array<std::array<std::int32_t, SlotCount>, SideCount> Keys;
        // Counts as one more use of its key: in the first case eight card keys and this one give
        // the 9 of the warning.
        std::int32_t Isse;
        const char* Japanese;
        const char* English;
    } cases[] = {
        {{{{74, 74, 74, 74}, {74, 74, 74, 74}}},
         74,
         "※「J」キーが 9 か所で重複：下手の場札 1・2・3・4、上手の場札 1・2・3・4、いっせのせキー",
         "* Key \"J\" is used 9 times: lower field cards 1, 2, 3 and 4, upper field cards 1, 2, 3 "
         "and 4, the flip key"},
        {{{{186, 186, 76, 13}, {186, 83, 13, 70}}},
         186,
         "※「;」キーが 4 か所で重複：下手の場札 1・2、上手の場札 1、いっせのせキー\n"
         "※「Return」キーが 2 か所で重複：下手の場札 4、上手の場札 3",
         "* Key \";\" is used 4 times: lower field cards 1 and 2, upper field card 1, the flip "
         "key\n* Key \"Return\" is used 2 times: lower field card 4, upper field card 3"},
    };
    for (const auto& c : cases) {
        // The keys are set before the dialog is built, and each case gets a dialog of its own;
        // ui.Options was already made with the initial keys.
        ui.Settings.KeyCode = c.Keys;
        ui.Settings.Isse = c.Isse;
        OptionsDialog dialog(ui.Settings, ui.Fakes.Storage, ui.Random);
        // The dialog has to be shown first: isVisible() is false for a child of a hidden window,
        // and the geometry checked below depends on the layout.
        dialog.show();
        const auto* line = dialog.findChild<QLabel*>(QStringLiteral("TxtKeyClash"));
        QVERIFY(line != nullptr && line->isVisible());
        // With two clashes the label holds both warnings, separated by a line break, so their
        // order is checked as well.
        QCOMPARE(line->text(), QString::fromUtf8(english ? c.English : c.Japanese));
        QVERIFY2(testing::ShowsWholeText(*line), qPrintable(line->text()));
        // Complements the check above: the label must also lie inside the dialog and not run past
        // its edge. geometry() is relative to the label's parent and rect() to the dialog, so the
        // two compare directly when the label is the dialog's own child.
        QVERIFY(dialog.rect().contains(line->geometry()));
    }
}

}  // namespace zoruka

QTEST_MAIN(zoruka::InterfaceCaptionsTest)
#include "interface_captions_test.moc"
