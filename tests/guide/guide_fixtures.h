#pragma once

#include <QByteArray>

#include <zlib.h>

// Two channels and programmes of every kind a reader meets: all fields, entities and CDATA,
// repeated titles, no seconds or offset, a stop before the start, a bad date, no channel, no
// stop.
QByteArray sampleGuide();

// Bytes compressed the way guide servers send them (gzip, one member).
inline QByteArray gzipped(const QByteArray& plain) {
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&s, uLong(plain.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    s.avail_in = uInt(plain.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}
