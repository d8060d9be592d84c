#include "window/about_box.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "art/board_fonts.h"
#include "art/fixed_colours.h"
#include "window/centring.h"
#include "window/message_boxes.h"

namespace zoruka {
namespace {

constexpr QColor BoxGrey(192, 192, 192);
// The box ends a little below OK, which sits under the rule rather than far below it.
constexpr QSize BoxSize(275, 169);
constexpr QRect IconPlace(16, 8, 32, 32);
constexpr QRect VersionPlace(80, 16, 113, 17);
constexpr QRect RulePlace(16, 103, 241, 2);
constexpr QRect OkPlace(24, 120, 97, 33);
constexpr int VersionPoints = 9;

}  // namespace

AboutBox::AboutBox(const QIcon& icon, HelpViewer& help, std::string helpPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      help_(help),
      helpPath_(std::move(helpPath)) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(tr("バージョン情報"));
    setFixedSize(BoxSize);
    // The text keeps to colours that read on the fixed grey under any desktop scheme.
    setPalette(WithFixedBackground(palette(), BoxGrey));
    setAutoFillBackground(true);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setAccessibleName(ProgramName());
    image->setGeometry(IconPlace);
    image->setPixmap(icon.pixmap(IconPlace.size(), devicePixelRatioF()));

    auto* version = new QLabel(tr("ゾルカ V2.0"), this);
    version->setObjectName(QStringLiteral("VerTxt"));
    version->setGeometry(VersionPlace);
    QFont bold = GothicFont(VersionPoints);
    bold.setBold(true);
    version->setFont(bold);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(RulePlace);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setGeometry(OkPlace);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void AboutBox::done(int result) {
    help_.Release(helpPath_);  // its answer does not matter here
    QDialog::done(result);
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // Only OK and the close box end the box; Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zoruka
