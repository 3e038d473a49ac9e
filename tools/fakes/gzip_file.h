#pragma once

#include <QByteArray>

// `data` as a gzip file (RFC 1952), what a guide link ending in ".gz" and an answer with
// "Content-Encoding: gzip" carry; qCompress makes the zlib format, which neither accepts.
QByteArray gzipCompressed(const QByteArray& data);
