/*
 * Turns the running speed test's phase and figures into the keys and texts the screen binds to.
 * Options arrive through setOptions, which hands host, site and limits to configure; start then
 * runs only if that host gave a valid base address. Changes of phase, results and live rate are
 * all funnelled into shownChanged, on which QML reads the texts again.
 */
#include "controllers/settings/speed_test_controller.h"

#include "controllers/screen_options.h"
#include "services/links/link_opener.h"

namespace {
const QString kDash = QStringLiteral("—");
} // namespace

SpeedTestController::SpeedTestController(QObject* parent) : QObject(parent) {
    connect(&_test, &SpeedTest::phaseChanged, this, &SpeedTestController::shownChanged);
    connect(&_test, &SpeedTest::resultsChanged, this, &SpeedTestController::shownChanged);
    connect(&_test, &SpeedTest::liveChanged, this, &SpeedTestController::shownChanged);
}

// The values are read once here, so a later change inside the options object is not followed. Null
// options keep the host, site and limits configured before.
void SpeedTestController::setOptions(ScreenOptions* options) {
    _options = options;
    if (options)
        configure(options->speedTestHost(), options->speedTestSite(), options->speedTestLimits());
    else
        emit configuredChanged();
}

void SpeedTestController::setLinks(LinkOpener* links) {
    if (_links == links)
        return;
    _links = links;
    emit linksChanged();
}

void SpeedTestController::configure(const QString& host, const QString& site,
                                    const SpeedTestLimits& limits) {
    _test.setBase(SpeedTest::baseFor(host));
    _test.setLimits(limits);
    _site = QUrl(site.trimmed());
    emit configuredChanged();
}

QString SpeedTestController::siteName() const {
    QString host = _site.host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

QString SpeedTestController::labelKey() const {
    switch (_test.phase()) {
    case SpeedTest::Idle:
        return QStringLiteral("speedIdle");
    case SpeedTest::Ping:
        return QStringLiteral("ping");
    case SpeedTest::Download:
    // Done shares the download label because bigText then shows the final download rate.
    case SpeedTest::Done:
        return QStringLiteral("download");
    case SpeedTest::Upload:
        return QStringLiteral("upload");
    case SpeedTest::Failed:
        break;
    }
    return QStringLiteral("speedFailed");
}

QString SpeedTestController::bigText() const {
    switch (_test.phase()) {
    case SpeedTest::Download:
    case SpeedTest::Upload:
        return figure(_test.live());
    case SpeedTest::Done:
        return figure(_test.download().value_or(0));
    default:
        return kDash;
    }
}

QString SpeedTestController::verdictKey() const {
    if (_test.phase() != SpeedTest::Done || !_test.download())
        return {};
    return SpeedTest::verdictKey(*_test.download());
}

QString SpeedTestController::_figure(const std::optional<double>& value) {
    return value ? figure(*value) : kDash;
}

void SpeedTestController::start() {
    if (hostConfigured())
        _test.start();
}

// False without a usable site or a link opener, otherwise the opener's own answer.
bool SpeedTestController::openSite() const {
    if (!_site.isValid() || _site.isEmpty())
        return false;
    return _links && _links->open(_site);
}
