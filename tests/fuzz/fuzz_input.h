#pragma once

#include "services/xtream/xtream_decoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as an answer body, with the spare capacity the transport leaves, so that
// the fast decoder reads it in place as it does in the program.
inline QByteArray answerBody(const uint8_t* data, size_t size) {
    QByteArray body;
    body.reserve(qsizetype(size) + XtreamDecoder::padding());
    body.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return body;
}
