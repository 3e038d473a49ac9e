#pragma once

#include <QByteArray>
#include <QList>

// A small RGB picture made without QtGui (the fakes link only QtCore and QtNetwork), written as
// an uncompressed 24-bit BMP, which every image decoder reads. The fake server draws its posters
// and channel logos with it.
class ArtImage {
public:
    struct Rgb {
        quint8 r = 0;
        quint8 g = 0;
        quint8 b = 0;
        friend bool operator==(const Rgb&, const Rgb&) = default;
    };

    static constexpr int kPosterWidth = 180; // 2:3, like a film poster
    static constexpr int kPosterHeight = 270;
    static constexpr int kLogoSize = 128;

    ArtImage(int width, int height);

    // A two-colour diagonal gradient with a motif (a disc, stripes or a ring); the colours and
    // the motif follow from n, so neighbouring numbers look clearly different.
    static ArtImage generated(int width, int height, quint32 n);

    int width() const { return _width; }
    int height() const { return _height; }
    Rgb pixel(int x, int y) const { return _pixels.at(qsizetype(y) * _width + x); }
    void setPixel(int x, int y, Rgb colour) { _pixels[qsizetype(y) * _width + x] = colour; }

    // BITMAPFILEHEADER + BITMAPINFOHEADER, then the rows bottom-up in BGR, each padded to 4 bytes.
    QByteArray toBmp() const;

private:
    int _width;
    int _height;
    QList<Rgb> _pixels;
};
