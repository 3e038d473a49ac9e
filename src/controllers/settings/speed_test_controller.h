#pragma once

#include "controllers/screen_options.h"
#include "services/links/link_opener.h"
#include "services/speedtest/speed_test.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

// The speed test as QML sees it; the controller below owns the one instance.
struct SpeedTestForeign {
    Q_GADGET
    QML_FOREIGN(SpeedTest)
    QML_NAMED_ELEMENT(SpeedTest)
    QML_UNCREATABLE("owned by SpeedTestController")
};

// The speed-test screen's state: the test against the deployment's speed-test host, the texts
// its phase and figures give, and the external speed-test site. Closing the screen (stop(), or
// the controller going) ends every request and timer at once.
class SpeedTestController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The deployment's host and site and the test's lengths come from options.
    Q_PROPERTY(ScreenOptions* options READ options WRITE setOptions NOTIFY configuredChanged FINAL)
    Q_PROPERTY(LinkOpener* links READ links WRITE setLinks NOTIFY linksChanged FINAL)
    Q_PROPERTY(SpeedTest* test READ test CONSTANT FINAL)
    Q_PROPERTY(bool hostConfigured READ hostConfigured NOTIFY configuredChanged FINAL)
    Q_PROPERTY(QString siteName READ siteName NOTIFY configuredChanged FINAL)
    Q_PROPERTY(QString labelKey READ labelKey NOTIFY shownChanged FINAL)
    // The big number: the running rate while transferring, the download at the end, else "—".
    Q_PROPERTY(QString bigText READ bigText NOTIFY shownChanged FINAL)
    // Empty unless the test is done with a download rate.
    Q_PROPERTY(QString verdictKey READ verdictKey NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString pingText READ pingText NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY shownChanged FINAL)

public:
    explicit SpeedTestController(QObject* parent = nullptr);

    ScreenOptions* options() const { return _options; }
    void setOptions(ScreenOptions* options);
    LinkOpener* links() const { return _links; }
    void setLinks(LinkOpener* links);
    // What the options give; a test can call it directly.
    void configure(const QString& host, const QString& site, const SpeedTestLimits& limits);

    SpeedTest* test() { return &_test; }
    bool hostConfigured() const { return _test.base().isValid(); }
    QString siteName() const;
    QString labelKey() const;
    QString bigText() const;
    QString verdictKey() const;
    QString pingText() const { return _figure(_test.ping()); }
    QString downloadText() const { return _figure(_test.download()); }
    QString uploadText() const { return _figure(_test.upload()); }

    // One decimal, or the dash of a missing value.
    static QString figure(double value) { return QString::number(value, 'f', 1); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop() { _test.stop(); }
    Q_INVOKABLE bool openSite() const;

signals:
    void configuredChanged();
    void shownChanged();
    void linksChanged();

private:
    static QString _figure(const std::optional<double>& value);

    SpeedTest _test;
    QUrl _site;
    QPointer<ScreenOptions> _options;
    QPointer<LinkOpener> _links;
};
