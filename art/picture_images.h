#pragma once
// The board's pictures as images: drawn now at a pixel ratio, or made when the game was built.
//
// The pictures of the first frame, the title and the card back, are made at build time for the
// pixel ratios most boards are shown at (art/render_pictures.cpp) and built into the program,
// so that its first paint copies them rather than drawing them. They are the same pixels the
// drawing code gives at run time.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "scene/board_scene.h"

namespace zoruka {

// A transparent image of the picture at the ratio (device pixels per board pixel), drawn now.
// Images, unlike pixmaps, may be drawn on any thread.
QImage RenderCard(int code, qreal ratio);
QImage RenderPicture(Picture picture, qreal ratio);
// The program icon drawn for a square of the given side.
QImage RenderProgramIcon(int side);

// The name a picture made at build time is kept under for a ratio given in percent, such as
// "title-150.argb"; empty for a picture that is not made then.
QString MadePictureName(Picture shows, int code, int ratioPercent);
// The name of the note of the gothic face the title was lettered in when it was made.
QString MadeLetteringName();
// The pixels of an image as they are kept: premultiplied ARGB, row after row.
QByteArray KeptPixels(const QImage& image);

// The picture as it was made at build time for the ratio, or a null image: when it was not made
// for that ratio, when the program was built without it, or when this machine letters the title
// in another face than the one it was made with.
QImage MadePicture(Picture shows, int code, qreal ratio);

}  // namespace zoruka
