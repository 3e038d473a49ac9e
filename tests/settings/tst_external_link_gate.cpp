#include "services/links/external_link_gate.h"

#include <QtTest>

// What the program may hand to the desktop's opener, and what the log says when it refuses.
class TestExternalLinkGate : public QObject {
    Q_OBJECT

    static inline QStringList warnings;
    static void capture(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg)
            warnings << message;
    }

private slots:
    void onlyWebPagesWithAHostReachTheOpener_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http with a host") << "http://example.com" << true;
        QTest::newRow("https with a path and query") << "https://example.com/get?x=1" << true;
        QTest::newRow("https with a port") << "https://127.0.0.1:8443/ombrix" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://EXAMPLE.COM/Update" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("smb") << "smb://files.example.com/share/setup.exe" << false;
        QTest::newRow("apt") << "apt:ombrix" << false;
        QTest::newRow("store link") << "market://details?id=com.example" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
        QTest::newRow("bare local path") << "/usr/bin/xterm" << false;
        QTest::newRow("relative") << "downloads/ombrix.deb" << false;
        QTest::newRow("http without a host") << "http:///ombrix.deb" << false;
        QTest::newRow("http without slashes") << "http:ombrix.deb" << false;
        QTest::newRow("a user name posing as the site")
            << "https://panel.example.com@evil.example.com/" << false;
        QTest::newRow("user and password") << "https://alice:s3cr3t@example.com/" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebPagesWithAHostReachTheOpener() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QList<QUrl> reached;
        const ExternalLinkGate gate([&](const QUrl& url) {
            reached << url;
            return true;
        });
        const QUrl url(address);
        QCOMPARE(ExternalLinkGate::allows(url), opened);

        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        const bool answered = gate.open(url);
        qInstallMessageHandler(previous);

        QCOMPARE(answered, opened);
        QCOMPARE(reached, opened ? QList<QUrl>{url} : QList<QUrl>{});
        QCOMPARE(warnings.size(), opened ? 0 : 1);
        for (const QString& warning : std::as_const(warnings)) {
            QVERIFY2(warning.contains(url.scheme().isEmpty() ? "(none)" : url.scheme()),
                     qPrintable(warning));
            QVERIFY2(!warning.contains("s3cr3t") && !warning.contains("alice"),
                     qPrintable(warning));
        }
    }
};

QTEST_GUILESS_MAIN(TestExternalLinkGate)
#include "tst_external_link_gate.moc"
