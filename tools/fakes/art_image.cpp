/*
 * Draws small abstract pictures from a number and writes them as uncompressed 24-bit BMP data. The
 * generator blends two related hues across the image, lays a faint white disc, stripes or ring on
 * top, and stores each pixel as bytes; the BMP writer then reads those pixels back. The drawing
 * uses no random source, so the same size and number give the same picture.
 */
#include "fakes/art_image.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    double r = 0, g = 0, b = 0; // 0..1
};

// Hue is in turns and wraps: 1.12 becomes 0.12, then 0.72 of the way through sector 0. The modulo
// catches a tiny negative hue that rounds up to exactly 6.
Colour fromHsv(double h, double s, double v) {
    h = (h - std::floor(h)) * 6.0;
    const int sector = int(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamps first, so values outside 0..1 can't wrap around in a byte; 0.5 becomes 128.
ArtImage::Rgb toRgb(const Colour& c) {
    auto byte = [](double v) { return quint8(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

void putLe16(char* at, quint16 v) {
    qToLittleEndian(v, at);
}
void putLe32(char* at, quint32 v) {
    qToLittleEndian(v, at);
}

} // namespace

// Sizes below 1 become 1, so later divisions by width or height can't hit zero. The product is
// widened before multiplying to avoid int overflow.
ArtImage::ArtImage(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _pixels(qsizetype(_width) * _height) {}

ArtImage ArtImage::generated(int width, int height, quint32 n) {
    ArtImage image(width, height);
    const int w = image._width, h = image._height;
    // Golden-ratio steps spread the hues of consecutive numbers around the circle.
    const double hue = std::fmod(n * 0.6180339887, 1.0);
    const Colour light = fromHsv(hue, 0.55, 0.92);
    const Colour deep = fromHsv(hue + 0.12, 0.80, 0.32);
    const Colour white{1, 1, 1};
    const int motif = int(n % 3);
    const double side = std::min(w, h);
    // Motif 0 is a disc set slightly above the middle, 1 is diagonal stripes, 2 is a centred ring.
    const double cx = w * 0.5, cy = h * (motif == 2 ? 0.5 : 0.42);
    const double radius = side * 0.28;
    const double ring = side * 0.05;
    // For a shorter side of 240 the stripes repeat every 40 pixels, 20 of them lightened.
    const int period = std::max(8, int(side / 6));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Runs from 0 at the top left to almost 1 at the bottom right.
            const double t = (double(x) / w + double(y) / h) / 2;
            Colour c = mix(light, deep, t);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage over about one pixel keeps the edges of the shapes smooth.
            double cover = 0;
            if (motif == 0)
                cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            else if (motif == 1)
                cover = ((x + h - y) % period) < period / 2 ? 1.0 : 0.0;
            else
                cover = std::clamp(ring - std::abs(d - radius) + 0.5, 0.0, 1.0);
            const double strength = motif == 1 ? 0.10 : 0.32;
            c = mix(c, white, cover * strength);
            image.setPixel(x, y, toRgb(c));
        }
    }
    return image;
}

QByteArray ArtImage::toBmp() const {
    constexpr int kHeaders = 14 + 40;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const int stride = (_width * 3 + 3) & ~3;
    const quint32 imageSize = quint32(stride) * quint32(_height);
    // The zero fill also supplies the row padding and the header fields not set below.
    QByteArray out(kHeaders + qsizetype(imageSize), '\0');
    char* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    putLe32(p + 2, quint32(out.size()));
    putLe32(p + 10, kHeaders); // where the pixels start
    putLe32(p + 14, 40);       // BITMAPINFOHEADER
    putLe32(p + 18, quint32(_width));
    putLe32(p + 22, quint32(_height)); // positive: rows stored bottom-up
    putLe16(p + 26, 1);                // planes
    putLe16(p + 28, 24);               // bits per pixel
    putLe32(p + 30, 0);                // BI_RGB, no compression
    putLe32(p + 34, imageSize);
    putLe32(p + 38, 2835); // 72 dpi
    putLe32(p + 42, 2835);
    for (int y = 0; y < _height; ++y) {
        // Image row 0 goes last in the data, matching the positive height above.
        char* row = p + kHeaders + qsizetype(_height - 1 - y) * stride;
        for (int x = 0; x < _width; ++x) {
            const Rgb c = pixel(x, y);
            // BMP stores blue first.
            row[x * 3] = char(c.b);
            row[x * 3 + 1] = char(c.g);
            row[x * 3 + 2] = char(c.r);
        }
    }
    return out;
}
