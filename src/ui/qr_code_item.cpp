#include "ui/qr_code_item.h"

#include <QLoggingCategory>
#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace {
// Kept under the screens' category, where a QR code's failure was always logged.
Q_LOGGING_CATEGORY(lcQrCode, "ombrix.screens")
constexpr int kQuietZone = 2;
} // namespace

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString& text) {
    if (_text == text)
        return;
    _text = text;
    _image = render(text);
    emit textChanged();
    update();
}

QImage QrCodeItem::render(const QString& text) {
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code) {
        qCWarning(lcQrCode) << "could not encode a QR code of" << utf8.size() << "bytes";
        return {};
    }
    const int size = code->width + 2 * kQuietZone;
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each module byte tells whether the module is dark.
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + kQuietZone, y + kQuietZone, qRgb(0, 0, 0));
        }
    }
    return image;
}

void QrCodeItem::paint(QPainter* painter) {
    if (_image.isNull())
        return;
    // Whole pixels per module keep the edges sharp; the rest is centred.
    const int side = int(std::min(width(), height()));
    // For that 25-pixel image in an item of 310 by 330, the scale is 310 / 25 = 12, so 300 pixels
    // are drawn at offset 5, 15.
    const int scale = std::max(1, side / _image.width());
    const int drawn = scale * _image.width();
    const QRect target(int((width() - drawn) / 2), int((height() - drawn) / 2), drawn, drawn);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->fillRect(QRectF(0, 0, width(), height()), Qt::white);
    painter->drawImage(target, _image);
}
