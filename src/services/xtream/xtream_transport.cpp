#include "services/xtream/xtream_transport.h"

#include "services/async.h"
#include "services/faults/crash_guard.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>

#include <memory>

namespace {

// Network errors that only say the server answered with an error status; every other error is a
// failure to get an answer at all.
bool isStatusError(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

// The pieces of a body as one array with the decoder's padding after it.
QByteArray joined(QList<QByteArray> parts) {
    const qsizetype padding = XtreamDecoder::padding();
    if (parts.size() == 1 && parts.first().capacity() - parts.first().size() >= padding)
        return std::move(parts.first());
    qsizetype size = 0;
    for (const QByteArray& part : parts)
        size += part.size();
    QByteArray body;
    body.reserve(size + padding);
    for (QByteArray& part : parts) {
        body.append(part);
        part = QByteArray(); // each piece is freed once copied
    }
    return body;
}

} // namespace

qsizetype XtreamReply::size() const {
    qsizetype size = 0;
    for (const QByteArray& part : parts)
        size += part.size();
    return size;
}

QByteArray XtreamReply::body() const {
    return joined(parts);
}

namespace XtreamTransport {

void get(QNetworkAccessManager* network, const QUrl& url, std::chrono::milliseconds limit,
         qint64 maxBytes, QObject* context, std::function<void(XtreamReply)> done) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    QNetworkReply* reply = network->get(request);
    // The client stops reading from the network while this much waits to be taken, so that each
    // piece taken on this thread is small: a catalogue of tens of megabytes never arrives here
    // in one copy that outlasts a frame.
    reply->setReadBufferSize(readBufferSize);

    struct State {
        QList<QByteArray> parts;
        qint64 received = 0;
        bool timedOut = false;
        bool tooLarge = false;
    };
    auto state = std::make_shared<State>();

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    timer->start(limit);

    auto drop = [reply, state] {
        state->tooLarge = true;
        state->parts.clear();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, drop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            drop();
    });

    // Take each piece as it arrives; the decoding worker joins them. (Counted here rather than
    // through downloadProgress, which is emitted at most every 100 ms.)
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, maxBytes, drop] {
        if (reply->bytesAvailable() <= 0 || state->tooLarge)
            return;
        state->parts.append(reply->readAll());
        state->received += state->parts.last().size();
        if (state->received > maxBytes)
            drop();
    });

    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(
        reply, &QNetworkReply::finished, context, [reply, state, maxBytes, done = std::move(done)] {
            if (!state->tooLarge && reply->bytesAvailable() > 0) {
                state->parts.append(reply->readAll());
                state->received += state->parts.last().size();
                if (state->received > maxBytes) {
                    state->tooLarge = true;
                    state->parts.clear();
                }
            }
            XtreamReply out;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const auto error = reply->error();
            out.answered =
                state->tooLarge || (!state->timedOut && status.isValid() &&
                                    (error == QNetworkReply::NoError || isStatusError(error)));
            out.tooLarge = state->tooLarge;
            if (out.answered) {
                out.status = status.toInt();
                out.parts = std::move(state->parts);
            }
            done(std::move(out));
        });
}

void decode(QList<QByteArray> parts, XtreamParser parser, qsizetype threshold, QObject* context,
            std::function<void(std::optional<XtreamDecoded>)> done) {
    qsizetype size = 0;
    for (const QByteArray& part : parts)
        size += part.size();
    if (size < threshold) {
        done(XtreamDecodeJob{joined(std::move(parts)), parser}.run());
        return;
    }
    // The client may be gone before the worker is: its answer is then dropped.
    whenFinished(context, QtConcurrent::run([parts = std::move(parts), parser]() mutable {
                     CrashGuard::guardThisThread();
                     return XtreamDecodeJob{joined(std::move(parts)), parser}.run();
                 }),
                 [done = std::move(done)](QFuture<std::optional<XtreamDecoded>> result) {
                     // Taken, not copied: the future's copy, freed whenever its watcher goes,
                     // could be the last, and free tens of thousands of records on this thread.
                     done(result.takeResult());
                 });
}

QFuture<XtreamReply> fetch(QNetworkAccessManager* network, const QUrl& url,
                           std::chrono::milliseconds limit, qint64 maxBytes, QObject* context) {
    auto promise = std::make_shared<QPromise<XtreamReply>>();
    promise->start();
    get(network, url, limit, maxBytes, context, [promise](XtreamReply reply) {
        promise->addResult(std::move(reply));
        promise->finish();
    });
    return promise->future();
}

} // namespace XtreamTransport
