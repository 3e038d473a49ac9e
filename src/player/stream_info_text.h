#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// What the stream information panel says about an engine's stream information map: the
// picture class, readable codec names, the rows and the verdict on network and server.
namespace StreamInfoText {

// "4K", "FHD", "HD", "SD", or empty without a picture.
QString pictureClass(int width, int height);
// The familiar name of a codec text ("h264" → "H.264"); an unknown codec as it came.
QString codecName(const QString& codec);
// Whole frame rates without decimals, others with two: 25, 23.98.
QString fpsText(double fps);

struct Row {
    QString labelKey; // translation key
    QString value;    // numbers and codec names: shown left to right in either language
    bool operator==(const Row&) const = default;
};
QList<Row> rows(const QVariantMap& info);

enum class Tone { Loading, Warning, Good };
struct Verdict {
    QString key;
    Tone tone;
    bool operator==(const Verdict&) const = default;
};
// The network is judged before the server: a connection slower than the stream explains
// its buffering better than a slow server does.
Verdict verdict(const QVariantMap& info, bool buffering);

} // namespace StreamInfoText
