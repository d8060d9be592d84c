// The dialogs read well on their fixed backgrounds under the desktop's light colours and
// under a dark scheme alike: every caption they draw is sampled from a picture of the dialog.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <memory>

#include "dialogs/frame_box.h"
#include "dialogs/internet_dialog.h"
#include "dialogs/network_dialogs.h"
#include "dialogs/options_dialog.h"
#include "dialogs/scores_dialog.h"
#include "dialogs/timing_dialog.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/readable_text.h"

namespace zoruka::testing {
namespace {

// Builds the dialog a row names and brings it to a state with plenty to read. A name that matches
// none of the branches, "Timer" among them, gets the timing dialog, so a misspelt row would run
// against that one without any error. Both tests declare t before the dialog, so the settings
// outlive it.
std::unique_ptr<QDialog> MakeDialog(const QString& name, TempSettings& t) {
    if (name == QStringLiteral("Setup")) {
        return std::make_unique<OptionsDialog>(t.Settings, t.Storage, t.Random);
    }
    if (name == QStringLiteral("Score")) {
        return std::make_unique<ScoresDialog>(t.Settings, t.Storage, t.Random);
    }
    if (name == QStringLiteral("HostGame")) {
        auto host = std::make_unique<HostDialog>(t.Settings, NetworkSettings{},
                                                 QStringList{QStringLiteral("127.0.0.1")});
        // Listening is the state greyedControlsRead relies on, since it greys out the port, the
        // button and the device choices.
        host->ShowWaiting(42917);
        return host;
    }
    if (name == QStringLiteral("JoinGame")) {
        auto join = std::make_unique<JoinDialog>(t.Settings, NetworkSettings{});
        join->ShowProblem(JoinProblem::WrongCode);
        return join;
    }
    if (name == QStringLiteral("Internet")) {
        // Set before the dialog is built, because nothing is called on it afterwards to bring the
        // problem up.
        t.Settings.Internet.TurnPasswordProblem = PrivateFileProblem::OpenToOthers;
        return std::make_unique<InternetDialog>(t.Settings, t.Storage);
    }
    if (name == QStringLiteral("HostInternetGame")) {
        auto host = std::make_unique<InternetHostDialog>(t.Settings);
        // The list of steps comes first, then their progress: one step done, one started and then
        // failed, three not reached, so one picture holds steps at several stages.
        host->ShowSteps({HostingStep::Listening, HostingStep::AskingRouter,
                         HostingStep::CheckingAddress, HostingStep::WritingInvitation,
                         HostingStep::Waiting});
        host->ShowStepDone(HostingStep::Listening, QStringLiteral("47352"));
        host->ShowStepStarted(HostingStep::AskingRouter);
        host->ShowFailure(HostingFailure::NotPublic, QString());
        return host;
    }
    if (name == QStringLiteral("JoinInternetGame")) {
        auto join = std::make_unique<InvitationJoinDialog>(t.Settings);
        join->ShowSteps({JoiningStep::ReadingInvitation, JoiningStep::Connecting,
                         JoiningStep::Sealing, JoiningStep::Greeting});
        join->ShowStepDone(JoiningStep::ReadingInvitation, QString());
        join->ShowStepStarted(JoiningStep::Connecting);
        return join;
    }
    return std::make_unique<TimingDialog>(t.Settings, t.Storage, t.Random);
}

// Text and place of one drawn caption. The text only names the caption in messages; the place is
// what gets sampled.
struct Caption {
    QString Name;
    QRect Place;  // in the dialog's pixels
};

// Where each enabled, visible caption of the dialog is drawn: labels, the words beside check
// boxes and option buttons, and the captions of frames.
QList<Caption> Captions(const QDialog& dialog) {
    QList<Caption> captions;
    // Takes a rectangle in the widget's own coordinates and moves its corner into the dialog's,
    // leaving the size alone. Hidden, disabled and blank captions are dropped, as there is no
    // enabled text there to measure.
    const auto add = [&](const QWidget* widget, const QString& text, const QRect& place) {
        if (widget->isVisibleTo(&dialog) && widget->isEnabled() && !text.trimmed().isEmpty()) {
            captions.append({text, QRect(widget->mapTo(&dialog, place.topLeft()), place.size())});
        }
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        add(label, label->text(), label->contentsRect());
    }
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        QStyleOptionButton option;
        // Copies the box's rectangle, state and font into the option. The style works out the
        // contents area from that rectangle, so without this call the area would not fit the box.
        option.initFrom(box);
        add(box, box->text(),
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
    }
    for (const QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        add(button, button->text(),
            button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button));
    }
    // The style is not asked about these frames, so the place is worked out by hand and has to
    // agree with where FrameBox draws its title. A title 60 pixels wide in a font 16 high gives 8,
    // 0, 64 x 16.
    for (const FrameBox* frame : dialog.findChildren<FrameBox*>()) {
        const QFontMetrics metrics(frame->font());
        add(frame, frame->title(),
            QRect(8, 0, metrics.horizontalAdvance(frame->title()) + 4, metrics.height()));
    }
    return captions;
}

}  // namespace

// Qt Test runs the private slots, calling each _data slot first and then its test once for every
// row. Each row builds its own palette, settings and dialog.
class ReadableDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCaptionReads_data();
    void everyCaptionReads();
    void greyedControlsRead_data();
    void greyedControlsRead();
};

void ReadableDialogsTest::everyCaptionReads_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("dark");
    for (const char* dialog : {"Setup", "Score", "Timer", "HostGame", "JoinGame",
                               "HostInternetGame", "JoinInternetGame", "Internet"}) {
        // Values go into the columns in the order these were added: dialog, then dark. Eight names
        // give sixteen rows.
        QTest::addRow("%s, light desktop", dialog) << QString::fromLatin1(dialog) << false;
        QTest::addRow("%s, dark desktop", dialog) << QString::fromLatin1(dialog) << true;
    }
}

void ReadableDialogsTest::everyCaptionReads() {
    QFETCH(QString, dialog);
    QFETCH(bool, dark);
    // In place before the dialog is built. The light rows pass in the palette the application
    // already has.
    const ApplicationPalette palette(dark ? DarkerDesktopPalette() : QApplication::palette());
    TempSettings t;
    t.Settings.Device[1] = DeviceKeybd;  // so that a key list's frame is enabled too
    const std::unique_ptr<QDialog> shown = MakeDialog(dialog, t);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QImage picture = shown->grab().toImage();

    const QList<Caption> captions = Captions(*shown);
    // With no captions found, lowest would stay at 22 and the test would pass without measuring
    // anything.
    QVERIFY(captions.size() >= 5);
    double lowest = 22;  // above any contrast
    QString worst;
    // Goes through all captions before judging, so the message names the worst. Contrasts of 7.5,
    // 4.9 and 6.0 leave 4.9; on a tie the earlier caption stays.
    for (const Caption& caption : captions) {
        const double contrast = TextContrast(picture, caption.Place);
        if (contrast < lowest) {
            lowest = contrast;
            worst = caption.Name;
        }
    }
    qInfo().noquote()
        << QStringLiteral("lowest contrast %1:1, of \"%2\"").arg(lowest, 0, 'f', 2).arg(worst);
    QVERIFY2(lowest >= ReadableContrast, qPrintable(worst));
}

void ReadableDialogsTest::greyedControlsRead_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("dark");
    // The Host dialog once it listens: its port, its button and the device choices greyed out;
    // the Options with the key lists of the sides that play with no keyboard greyed out.
    for (const char* dialog : {"HostGame", "Setup"}) {
        QTest::addRow("%s, light desktop", dialog) << QString::fromLatin1(dialog) << false;
        QTest::addRow("%s, dark desktop", dialog) << QString::fromLatin1(dialog) << true;
    }
}

// A greyed-out control looks greyed, and its text still reads on what it is drawn on: the
// caption of a button, the number in a box, the key in a list, the words of an option.
void ReadableDialogsTest::greyedControlsRead() {
    QFETCH(QString, dialog);
    QFETCH(bool, dark);
    const ApplicationPalette palette(dark ? DarkerDesktopPalette() : QApplication::palette());
    // The devices stay as they are here. Giving side 1 the keyboard, as everyCaptionReads does,
    // would enable key lists this test wants greyed.
    TempSettings t;
    const std::unique_ptr<QDialog> shown = MakeDialog(dialog, t);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QImage picture = shown->grab().toImage();
    // Where a line of text of the widget is drawn, centred or left in a part of it.
    const auto textIn = [&](const QWidget* widget, const QRect& part, const QString& text,
                            bool centred) {
        const QFontMetrics metrics(widget->font());
        // Text wider than its part is cut to the part's width, so neighbouring pixels are not
        // sampled.
        QRect place(0, 0, std::min(metrics.horizontalAdvance(text), part.width()),
                    metrics.height());
        // Centring also sets the height at which the text sits, so it comes first and moveLeft
        // then changes only the horizontal place. Text 40 wide in a part 100 wide from x = 10
        // spans 40 to 79 centred, 10 to 49 at the left.
        place.moveCenter(part.center());
        if (!centred) {
            place.moveLeft(part.left());
        }
        return QRect(widget->mapTo(shown.get(), place.topLeft()), place.size());
    };
    QList<Caption> greyed;
    for (const QWidget* widget : shown->findChildren<QWidget*>()) {
        // A widget also counts as disabled when a parent is, so the lists inside a greyed frame
        // are found too.
        if (widget->isEnabled() || !widget->isVisibleTo(shown.get())) {
            continue;
        }
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            greyed.append({button->text(), textIn(button, button->rect(), button->text(), true)});
        } else if (const auto* box = qobject_cast<const QSpinBox*>(widget)) {
            // The number is drawn by the line edit inside the spin box; measuring there keeps the
            // arrow buttons out.
            const QLineEdit* edit = box->findChild<QLineEdit*>();
            greyed.append({box->text(), textIn(edit, edit->rect().adjusted(2, 0, 0, 0), box->text(),
                                               box->alignment() & Qt::AlignHCenter)});
        } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            // The edit field leaves out the arrow, and the current text is taken to start at its
            // left.
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            greyed.append({list->currentText(), textIn(list, field, list->currentText(), false)});
        } else if (const auto* option = qobject_cast<const QRadioButton*>(widget)) {
            QStyleOptionButton style;
            style.initFrom(option);
            // The area beside the round mark, which textIn then narrows to the width of the words.
            const QRect words =
                option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
            greyed.append({option->text(), textIn(option, words, option->text(), false)});
        }
    }
    // Guards against a pass with nothing, or too little, greyed out.
    QVERIFY(greyed.size() >= 3);
    for (const Caption& caption : greyed) {
        const double contrast = TextContrast(picture, caption.Place);
        // Ends the row at the first caption that falls short, with its text and contrast in the
        // message.
        QVERIFY2(contrast >= ReadableContrast,
                 qPrintable(QStringLiteral("\"%1\" at %2:1").arg(caption.Name).arg(contrast)));
    }
}

}  // namespace zoruka::testing

// Supplies main with the application object widgets need. The .moc include below is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(zoruka::testing::ReadableDialogsTest)
#include "readable_dialogs_test.moc"
