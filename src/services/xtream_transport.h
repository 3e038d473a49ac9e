#pragma once

#include "services/xtream_decoder.h"

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

// What one GET to an IPTV server gave.
struct XtreamReply {
    bool answered = false; // false: no answer within the time limit, or a transport failure
    int status = 0;        // the HTTP status when answered
    QByteArray body;       // kept with spare capacity so the decoder reads it in place
};

// The layer under XtreamApi: single GETs with a time limit and decoding, on or off the calling
// thread. `done` runs on the thread of `context`, and not at all once `context` is gone.
namespace XtreamTransport {

// Bodies this large or larger are decoded on a worker thread.
inline constexpr qsizetype workerThreshold = 256 * 1024;

inline const QByteArray userAgent = QByteArrayLiteral("Ombrix/1.0");

void get(QNetworkAccessManager* network, const QUrl& url, std::chrono::milliseconds limit,
         QObject* context, std::function<void(XtreamReply)> done);

// Runs the job on the calling thread for small bodies (done is called before this returns) and
// on the global thread pool for bodies of `threshold` bytes or more.
void decode(XtreamDecodeJob job, qsizetype threshold, QObject* context,
            std::function<void(std::optional<XtreamDecoded>)> done);

} // namespace XtreamTransport
