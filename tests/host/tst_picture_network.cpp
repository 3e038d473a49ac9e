#include "app/picture_network.h"
#include "fakes/fake_xtream_server.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

// The network QML's pictures come through (the engine's network factory makes one): a picture host
// that never stops sending, or stops half-way, ends in an aborted picture within the size and time
// given, not in a reply that grows for ever; real pictures still load.
class TestPictureNetwork : public QObject {
    Q_OBJECT
    FakeXtreamServer _server;

    struct Fetched {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        qint64 bytes = 0;
    };

    static Fetched _fetch(QNetworkAccessManager* network, const QUrl& url) {
        std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // Without a bound none of the broken pictures ever finishes.
        if (!finished.wait(20'000))
            return {QNetworkReply::UnknownNetworkError, -1};
        return {reply->error(), reply->readAll().size()};
    }

private slots:
    void brokenPicturesAreAbortedAtTheirBound_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("transferMs");
        QTest::newRow("endless, no length: by size")
            << "/art/endless.bmp" << qint64(256 * 1024) << 60'000;
        QTest::newRow("a petabyte announced: by size")
            << "/art/huge.bmp" << qint64(256 * 1024) << 60'000;
        QTest::newRow("stalled after its first bytes: by time")
            << "/art/stalled.bmp" << qint64(256 * 1024) << 300;
    }
    void brokenPicturesAreAbortedAtTheirBound() {
        QFETCH(QString, path);
        QFETCH(qint64, maxBytes);
        QFETCH(int, transferMs);
        PictureNetwork network({maxBytes, std::chrono::milliseconds(transferMs)});
        const Fetched fetched = _fetch(&network, QUrl(_server.address() + path));
        QVERIFY2(fetched.bytes >= 0, "the fetch never ended");
        QCOMPARE(fetched.error, QNetworkReply::OperationCanceledError);
        QVERIFY(fetched.bytes <= maxBytes);
        // What the server could send before the abort: the bound and what the sockets hold.
        QVERIFY2(_server.streamedBytes() < maxBytes + 16 * 1024 * 1024,
                 qPrintable(QString::number(_server.streamedBytes())));
    }

    void realPicturesLoadWithinTheDefaults() {
        PictureNetwork network(PictureNetwork::Limits{});
        const Fetched fetched = _fetch(&network, QUrl(_server.address() + "/art/poster/7.bmp"));
        QCOMPARE(fetched.error, QNetworkReply::NoError);
        QVERIFY(fetched.bytes > 100'000); // 180 x 270 at 24 bits
    }
};

QTEST_GUILESS_MAIN(TestPictureNetwork)
#include "tst_picture_network.moc"
