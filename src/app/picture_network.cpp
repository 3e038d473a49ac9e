#include "app/picture_network.h"

#include <QNetworkReply>
#include <QTimer>

PictureNetwork::PictureNetwork(Limits limits, QObject* parent)
    : QNetworkAccessManager(parent), _limits(limits) {}

QNetworkReply* PictureNetwork::createRequest(Operation operation, const QNetworkRequest& request,
                                             QIODevice* outgoingData) {
    QNetworkRequest bounded(request);
    // A host that stops sending is given up before the whole limit runs out.
    bounded.setTransferTimeout(int(_limits.transfer.count()));
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, bounded, outgoingData);
    if (reply->isFinished()) // from the disk cache, or refused at once
        return reply;

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(_limits.transfer);

    const qint64 maxBytes = _limits.maxBytes;
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            reply->abort();
    });
    // The engine reads the body only once it has all arrived: until then it waits in the reply.
    // (Checked on every piece: downloadProgress comes at most every 100 ms.)
    connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            reply->abort();
    });
    return reply;
}
