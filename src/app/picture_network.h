#pragma once

#include <QNetworkAccessManager>

#include <chrono>

// The network of the QML pictures (posters, logos, backdrops, the panel's pictures): every
// reply is bounded in size and in time, so a picture host that sends without end, or sends
// a byte now and then, costs a few megabytes and seconds and then an aborted picture.
class PictureNetwork : public QNetworkAccessManager {
    Q_OBJECT
public:
    struct Limits {
        // Far above any poster or logo; a longer body, announced or received, is dropped.
        qint64 maxBytes = 8 * 1024 * 1024;
        // The whole fetch, from the request to the last byte.
        std::chrono::milliseconds transfer{15000};
    };

    explicit PictureNetwork(Limits limits, QObject* parent = nullptr);

    const Limits& limits() const { return _limits; }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    Limits _limits;
};
