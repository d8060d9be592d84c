#pragma once
// Reading a window as a person does: the dark colour scheme of a desktop to show it under,
// and the contrast of the text drawn in a part of its picture.

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <array>

#include "art/fixed_colours.h"

namespace zoruka::testing {

// Whether a label shows its whole text: wrapped at its width as it wraps it, nothing is wider
// than the label and every line lies inside it.
inline bool ShowsWholeText(const QLabel& label) {
    const int flags =
        static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label.fontMetrics().boundingRect(
        QRect(0, 0, label.contentsRect().width(), 1 << 16), flags, label.text());
    return needed.width() <= label.contentsRect().width() &&
           needed.height() <= label.contentsRect().height();
}

// The "darker" scheme of the qt6ct desktop tool, colour by colour in the order of
// QPalette::ColorRole: white text on near-black windows and grey controls.
inline QPalette DarkerDesktopPalette() {
    constexpr std::array<QRgb, 21> colours{
        0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff,
        0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9,
        0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff};
    QPalette palette;
    for (std::size_t role = 0; role < colours.size(); ++role) {
        palette.setColor(static_cast<QPalette::ColorRole>(role), QColor::fromRgba(colours[role]));
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    return palette;
}

// The rows of a test that runs under the desktop's own light colours and under the dark
// scheme; each row's "dark" tells which.
inline void AddDesktopColourRows() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light desktop") << false;
    QTest::newRow("dark desktop") << true;
}

inline QPalette DesktopPalette(bool dark) {
    return dark ? DarkerDesktopPalette() : QApplication::palette();
}

// The application's palette for as long as it lives.
class ApplicationPalette {
  public:
    explicit ApplicationPalette(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(before_); }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

  private:
    QPalette before_;
};

// The contrast of the text drawn in `place` (in the widget's pixels) of a picture of the
// widget: between the colour most of its pixels have, the background, and the colour that
// stands out most from it. 1 where nothing stands on the background.
inline double TextContrast(const QImage& picture, const QRect& place) {
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels = QRect(QPoint(qRound(place.left() * ratio), qRound(place.top() * ratio)),
                               QPoint(qRound((place.right() + 1) * ratio) - 1,
                                      qRound((place.bottom() + 1) * ratio) - 1))
                             .intersected(picture.rect());
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double contrast = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        contrast = std::max(contrast, ContrastRatio(QColor(it.key()), QColor(background)));
    }
    return contrast;
}

}  // namespace zoruka::testing
