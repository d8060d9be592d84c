#include "art/fixed_colours.h"

#include <algorithm>
#include <cmath>

namespace zoruka {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WithFixedBackground(QPalette palette, const QColor& background) {
    palette.setColor(QPalette::Window, background);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor readable =
        ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        if (ContrastRatio(palette.color(group, QPalette::WindowText), background) <
            ReadableContrast) {
            palette.setColor(group, QPalette::WindowText, readable);
        }
    }
    return palette;
}

}  // namespace zoruka
