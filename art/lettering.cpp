#include "art/lettering.h"

#include <QTransform>
#include <algorithm>

namespace zoruka {

QPainterPath FittedText(const QString& text, const QFont& font, const QRectF& box,
                        double stretchX) {
    QPainterPath outline;
    outline.addText(0, 0, font, text);
    const QRectF bounds = outline.boundingRect();
    if (bounds.isEmpty()) {
        return outline;
    }
    const double scale =
        std::min(box.width() / (bounds.width() * stretchX), box.height() / bounds.height());
    const double sx = scale * stretchX;
    QTransform fit;
    fit.translate(box.center().x(), box.center().y());
    fit.scale(sx, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(outline);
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
