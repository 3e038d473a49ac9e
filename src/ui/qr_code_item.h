#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

// Draws `text` as a QR code, dark modules on white, scaled to the item with sharp edges.
class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    // Whether the text could be encoded (false for an empty text).
    Q_PROPERTY(bool valid READ valid NOTIFY textChanged FINAL)

public:
    explicit QrCodeItem(QQuickItem* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    bool valid() const { return !_image.isNull(); }

    void paint(QPainter* painter) override;

    // One pixel per module with a quiet zone of two modules; null when nothing can be encoded.
    static QImage render(const QString& text);

signals:
    void textChanged();

private:
    QString _text;
    QImage _image;
};
