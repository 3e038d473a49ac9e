#include "ui/logo_art.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

// Draws the program's icon in the hicolor sizes with the very code that paints its logo:
// render_icons OUTPUT_FOLDER SIZE... writes OUTPUT_FOLDER/NxN/apps/ombrix.png for each size.
int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        // The emblem is wider than tall: it takes the whole width, centred on a square.
        const QImage logo = LogoArt::render(QSize(size, 0));
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter(&icon).drawImage((size - logo.width()) / 2, (size - logo.height()) / 2, logo);
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/ombrix.png"));
        if (!out.mkpath(folder) || !icon.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
