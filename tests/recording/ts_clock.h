#pragma once

#include <QByteArray>
#include <QFile>

#include <optional>

// The time an MPEG-TS file spans, from the presentation time stamps of its first stream with
// any: what a player shows as its length. Absent when no packet carries one.
namespace TsClock {

inline std::optional<double> seconds(const QByteArray& ts) {
    constexpr qsizetype kPacket = 188;
    int pid = -1;
    qint64 first = -1, last = -1;
    for (qsizetype at = 0; at + kPacket <= ts.size(); at += kPacket) {
        const auto* p = reinterpret_cast<const uchar*>(ts.constData() + at);
        if (p[0] != 0x47 || !(p[1] & 0x40))
            continue; // not in step, or no payload start
        const int thisPid = ((p[1] & 0x1F) << 8) | p[2];
        int offset = 4;
        if (p[3] & 0x20)
            offset += 1 + p[4];
        if (!(p[3] & 0x10) || offset + 14 > kPacket)
            continue;
        const uchar* pes = p + offset;
        if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1 || !(pes[7] & 0x80))
            continue;
        if (pid < 0)
            pid = thisPid;
        if (thisPid != pid)
            continue;
        const qint64 pts = (qint64(pes[9] & 0x0E) << 29) | (qint64(pes[10]) << 22) |
                           (qint64(pes[11] & 0xFE) << 14) | (qint64(pes[12]) << 7) |
                           (qint64(pes[13]) >> 1);
        if (first < 0 || pts < first)
            first = pts;
        last = std::max(last, pts);
    }
    if (first < 0)
        return std::nullopt;
    return double(last - first) / 90000.0;
}

inline std::optional<double> seconds(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? seconds(file.readAll()) : std::nullopt;
}

} // namespace TsClock
