/*
 * Fetches one URL and turns the answer into an XtreamReply, and runs decode jobs here or on a pool
 * thread. In get, the timer, readyRead and finished handlers share one State: readyRead fills its
 * body, the timer marks it late and aborts, and finished judges the result and calls done. decode
 * then takes a job holding such a body. The spare capacity kept after the body is what lets the
 * decoder work on it without a copy.
 */
#include "services/xtream_transport.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

#include <memory>

namespace XtreamTransport {

namespace {

// Network errors that only say the server answered with an error status; every other error is a
// failure to get an answer at all.
bool isStatusError(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

} // namespace

void get(QNetworkAccessManager* network, const QUrl& url, std::chrono::milliseconds limit,
         QObject* context, std::function<void(XtreamReply)> done) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    QNetworkReply* reply = network->get(request);

    struct State {
        QByteArray body;
        bool timedOut = false;
    };
    // Each handler holds a share of this, so it outlives get and goes when the reply and its
    // connections do.
    auto state = std::make_shared<State>();

    // Owned by the reply, so it cannot fire on a reply already deleted.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
        // Set before the abort, because abort makes the reply emit finished, whose handler reads
        // this flag.
        state->timedOut = true;
        reply->abort();
    });
    timer->start(limit);

    // Read as it arrives into a buffer sized once from Content-Length, with room for the
    // decoder's padding, so a large body is neither held twice nor copied at the end.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state] {
        // Only the first piece looks at the length; a missing header reads as 0 and leaves the
        // growth to the step below.
        if (state->body.isEmpty()) {
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (length > 0 && length < (qint64(1) << 31))
                state->body.reserve(qsizetype(length) + XtreamDecoder::padding());
        }
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        const qsizetype needed = state->body.size() + qsizetype(available);
        // Growing by half keeps repeated copying rare: a body that needs 1000 bytes reserves 1500
        // plus the padding.
        if (state->body.capacity() < needed)
            state->body.reserve(needed * 3 / 2 + XtreamDecoder::padding());
        const qsizetype at = state->body.size();
        state->body.resize(needed);
        const qint64 read = reply->read(state->body.data() + at, available);
        // read may give less than asked, or -1 on error, so the body is cut back to the bytes
        // really written.
        state->body.resize(at + qsizetype(std::max<qint64>(read, 0)));
    });

    // Tied to the reply and not to context, so the reply is freed even when context is gone.
    // Deletion waits for the event loop, so the next handler can still use it.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(
        reply, &QNetworkReply::finished, context, [reply, state, done = std::move(done)] {
            XtreamReply out;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const auto error = reply->error();
            // A status alone is not enough: a timeout or a broken connection can come after the
            // headers, with half a body.
            out.answered = !state->timedOut && status.isValid() &&
                           (error == QNetworkReply::NoError || isStatusError(error));
            if (out.answered) {
                out.status = status.toInt();
                state->body.append(reply->readAll());
                if (state->body.capacity() - state->body.size() < XtreamDecoder::padding())
                    state->body.reserve(state->body.size() + XtreamDecoder::padding());
                out.body = std::move(state->body);
            }
            done(std::move(out));
        });
}

// A body of exactly threshold bytes goes to the pool.
void decode(XtreamDecodeJob job, qsizetype threshold, QObject* context,
            std::function<void(std::optional<XtreamDecoded>)> done) {
    if (job.body.size() < threshold) {
        done(job.run());
        return;
    }
    QtConcurrent::run([job = std::move(job)] {
        return job.run();
    }).then(context, [done = std::move(done)](std::optional<XtreamDecoded> result) {
        done(std::move(result));
    });
}

} // namespace XtreamTransport
