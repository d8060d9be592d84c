/*
 * Computes how strongly two colours contrast and adjusts palettes until their text reaches
 * ReadableContrast against the window colour. Both palette functions work on their own copy and
 * return it. WithReadableGreyedText takes its background from the disabled group's window colour,
 * so a fixed background has to be set by WithFixedBackground first.
 */
#include "art/fixed_colours.h"

#include <algorithm>
#include <cmath>

namespace zoruka {

namespace {

// Undoes the sRGB transfer curve for a channel in 0..1, because luminance is a weighted sum of
// linear light, not of stored values.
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
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WithFixedBackground(QPalette palette, const QColor& background) {
    palette.setColor(QPalette::Window, background);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // For a mid grey of 128, black gives about 5.3 and white about 3.9, so black is taken. The
    // better of the two reaches at least about 4.58 on any opaque background.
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

QColor ReadableOn(const QColor& wanted, const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor extreme =
        ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    constexpr int steps = 32;
    // Step 0 tests the wanted colour itself, and the first step that reads wins, keeping the shift
    // within 1/32 of the least needed.
    for (int step = 0; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        const QColor mixed = QColor::fromRgbF(
            static_cast<float>(wanted.redF() + (extreme.redF() - wanted.redF()) * t),
            static_cast<float>(wanted.greenF() + (extreme.greenF() - wanted.greenF()) * t),
            static_cast<float>(wanted.blueF() + (extreme.blueF() - wanted.blueF()) * t));
        if (ContrastRatio(mixed, background) >= ReadableContrast) {
            return mixed;
        }
    }
    return extreme;
}

QPalette WithReadableGreyedText(QPalette palette, const QColor& greyed) {
    // A greyed-out control lies flat on the window, whatever colours the desktop gives its
    // buttons and boxes, and its text reads there.
    const QColor window = palette.color(QPalette::Disabled, QPalette::Window);
    const QColor text = ReadableOn(greyed, window);
    for (const QPalette::ColorRole under : {QPalette::Button, QPalette::Base}) {
        palette.setColor(QPalette::Disabled, under, window);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, text);
    }
    return palette;
}

}  // namespace zoruka
