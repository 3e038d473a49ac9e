#include "app/deployment_config.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDeploymentConfig : public QObject {
    Q_OBJECT
private slots:
    void missingFileMeansPanelNotConfigured() {
        QString error;
        const auto c = DeploymentConfig::fromFile("/nonexistent/deployment.json", &error);
        QVERIFY(!c.panelConfigured());
        QVERIFY(error.isEmpty());
    }

    void readsEveryValue() {
        const auto c = DeploymentConfig::fromJson(
            "{\"panelUrls\": [\"https://panel.example.com/\", \" \", \"http://127.0.0.1:8080\"],"
            " \"panelAppKey\": \"k1\", \"speedTestHost\": \"speed.example.com\"}");
        QCOMPARE(c.panelUrls,
                 QStringList({"https://panel.example.com", "http://127.0.0.1:8080"}));
        QCOMPARE(c.panelUrl(), QString("https://panel.example.com"));
        QCOMPARE(c.panelAppKey, QString("k1"));
        QCOMPARE(c.speedTestHost, QString("speed.example.com"));
        QVERIFY(c.panelConfigured());
    }

    void malformedFileIsEmptyWithAnError() {
        QTemporaryDir dir;
        QFile f(dir.filePath("d.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"panelUrls\": [");
        f.close();
        QString error;
        const auto c = DeploymentConfig::fromFile(f.fileName(), &error);
        QVERIFY(!c.panelConfigured());
        QVERIFY(!error.isEmpty());
    }

    void commandLineBeatsEnvironment() {
        qputenv("OMBRIX_DEPLOYMENT", "/from/env.json");
        QCOMPARE(DeploymentConfig::locate("/from/cli.json"), QString("/from/cli.json"));
        QCOMPARE(DeploymentConfig::locate(""), QString("/from/env.json"));
        qunsetenv("OMBRIX_DEPLOYMENT");
    }
};

QTEST_GUILESS_MAIN(TestDeploymentConfig)
#include "tst_deployment_config.moc"
