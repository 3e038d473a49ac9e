#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

// The word OMBRIX of the logo in its accent gradient, top to bottom: the light accent, the
// accent, then the accent at 65 %. A picture, so the logo needs no shader effect.
namespace WordMarkArt {

// The word's font at a pixel size of 30: the interface family, black, letters 3 px apart.
QFont font();

// The picture at the size of the word's text line in that font, scaled to requested's height
// when it has one. fromId reads "<light accent>/<accent>" as rrggbb; empty when malformed.
QImage render(const QColor& light, const QColor& accent, const QSize& requested = {});
QImage fromId(const QString& id, const QSize& requested = {});

} // namespace WordMarkArt
