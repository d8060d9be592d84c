#pragma once
// Lettering for the artwork as painter paths, scaled to the box it must fill, so that the
// pictures look the same whichever fonts are installed.

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace zoruka {

// The text's outline scaled uniformly to fit the box and centred in it. stretchX widens
// (above 1) or narrows the letters after fitting, within the box's width.
QPainterPath FittedText(const QString& text, const QFont& font, const QRectF& box,
                        double stretchX = 1.0);

// The scale FittedText would draw the text at. Words that must share one letter height take
// the smallest of their scales and are drawn with ScaledText.
double FittingScale(const QString& text, const QFont& font, const QRectF& box,
                    double stretchX = 1.0);
// The text's outline at the scale, widened by stretchX and centred in the box.
QPainterPath ScaledText(const QString& text, const QFont& font, const QRectF& box, double scale,
                        double stretchX = 1.0);

// The bold faces the artwork letters with.
QFont SerifFace();
QFont SansFace();

}  // namespace zoruka
