#pragma once

#include <QImage>
#include <QSize>

// The product emblem, a gold crown, drawn as a picture of the requested height.
class LogoArt {
public:
    static constexpr QSize kNaturalSize{400, 300};
    // An empty or invalid size gives the natural size; otherwise the height decides.
    static QImage render(const QSize& requested = {});
};
