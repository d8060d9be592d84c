/*
 * Turns text into a path, measures the path's own bounding box, and maps it into a target box.
 * Each public drawing function builds the outline, gets a scale and then centres the result; they
 * differ in whether the scale is computed here or passed in.
 */
#include "art/lettering.h"

#include <QTransform>
#include <algorithm>

namespace zoruka {

namespace {

QPainterPath Outline(const QString& text, const QFont& font) {
    QPainterPath outline;
    outline.addText(0, 0, font, text);
    return outline;
}

double FittingScale(const QPainterPath& outline, const QRectF& box, double stretchX) {
    const QRectF bounds = outline.boundingRect();
    // Empty or blank text has no extent, so this avoids dividing by zero.
    if (bounds.isEmpty()) {
        return 1.0;
    }
    // The width is charged for the stretch that Centred applies later. A 40 by 20 outline with
    // stretch 1.25 in a 100 by 50 box gets min(2, 2.5) = 2.
    return std::min(box.width() / (bounds.width() * stretchX), box.height() / bounds.height());
}

QPainterPath Centred(const QPainterPath& outline, const QRectF& box, double scale,
                     double stretchX) {
    const QRectF bounds = outline.boundingRect();
    if (bounds.isEmpty()) {
        return outline;
    }
    QTransform fit;
    // Qt applies these to a point in reverse: centre on the origin, scale, then move to the box.
    fit.translate(box.center().x(), box.center().y());
    fit.scale(scale * stretchX, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(outline);
}

}  // namespace

QPainterPath FittedText(const QString& text, const QFont& font, const QRectF& box,
                        double stretchX) {
    const QPainterPath outline = Outline(text, font);
    return Centred(outline, box, FittingScale(outline, box, stretchX), stretchX);
}

double FittingScale(const QString& text, const QFont& font, const QRectF& box, double stretchX) {
    return FittingScale(Outline(text, font), box, stretchX);
}

QPainterPath ScaledText(const QString& text, const QFont& font, const QRectF& box, double scale,
                        double stretchX) {
    return Centred(Outline(text, font), box, scale, stretchX);
}

QFont SerifFace() {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPixelSize(64);
    return font;
}

QFont SansFace() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(64);
    return font;
}

}  // namespace zoruka
