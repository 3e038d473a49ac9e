#pragma once

#include "services/xtream/xtream_decoder.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

// What one GET to an IPTV server gave. The body is kept in the pieces it arrived in, as the
// network client handed them over: joining a catalogue of tens of megabytes is left to the
// worker that decodes it, so the calling thread never copies (or first touches) that memory.
struct XtreamReply {
    bool answered = false;   // false: no answer within the time limit, or a transport failure
    int status = 0;          // the HTTP status when answered
    bool tooLarge = false;   // the body went past the request's cap and was dropped, unread
    QList<QByteArray> parts; // the body

    qsizetype size() const;
    // The whole body, with the decoder's padding reserved.
    QByteArray body() const;
};

// The layer under XtreamApi: single GETs with a time limit and decoding, on or off the calling
// thread. `done` runs on the thread of `context`, and not at all once `context` is gone.
namespace XtreamTransport {

// Bodies this large or larger are decoded on a worker thread.
inline constexpr qsizetype workerThreshold = 256 * 1024;

// At most this much of a body waits in the network client at a time.
inline constexpr qint64 readBufferSize = 128 * 1024;

inline const QByteArray userAgent = QByteArrayLiteral("Ombrix/1.0");

// Caps on a body: a captive portal or a broken server may send without end. A reply is dropped
// as soon as its announced length or the bytes received pass the cap.
inline constexpr qint64 answerCap = 1024 * 1024;     // sign-in, film details, guide, check
inline constexpr qint64 listCap = 512 * 1024 * 1024; // catalogue lists
// A series of many seasons lists every episode with its plot and picture: over 1 MiB at 600.
inline constexpr qint64 seriesDetailsCap = 32 * 1024 * 1024;

void get(QNetworkAccessManager* network, const QUrl& url, std::chrono::milliseconds limit,
         qint64 maxBytes, QObject* context, std::function<void(XtreamReply)> done);
// The same reply as a future, for callers that await it.
QFuture<XtreamReply> fetch(QNetworkAccessManager* network, const QUrl& url,
                           std::chrono::milliseconds limit, qint64 maxBytes, QObject* context);

// Joins the body and decodes it: on the calling thread for small bodies (done is called before
// this returns), on the global thread pool for bodies of `threshold` bytes or more.
void decode(QList<QByteArray> parts, XtreamParser parser, qsizetype threshold, QObject* context,
            std::function<void(std::optional<XtreamDecoded>)> done);

} // namespace XtreamTransport
