/*
 * Compresses a whole byte array to gzip in memory with a single zlib call, and gives an empty
 * array when zlib cannot start or does not reach the end of the stream.
 */
#include "fakes/gzip_file.h"

#include <zlib.h>

QByteArray gzipCompressed(const QByteArray& data) {
    z_stream stream{};
    // 16 + window bits: zlib writes the gzip header and trailer itself.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // Z_FINISH can end the stream in one call because deflateBound() sized the output beforehand.
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}
