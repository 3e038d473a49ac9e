/*
 * Obtains a pairing code and waits for a phone to send sign-in details under it. requestCode()
 * fetches the code and starts two timers: _tick() counts down its lifetime, and poll() asks the
 * panel whether the phone is done. Running out, an "expired" answer and a completed pairing each
 * lead back to requestCode(). _generation ties each answer to its request.
 */
#include "controllers/pair_controller.h"

#include "controllers/screens_log.h"
#include "models/json_read.h"
#include "services/panel/panel_sync.h"

#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

PairController::PairController(QObject* parent) : QObject(parent) {
    // _tick() takes one off per firing, so this period makes _seconds count real seconds.
    _countdown.setInterval(1000);
    _poll.setInterval(3000);
    _retry.setInterval(20000);
    _retry.setSingleShot(true);
    connect(&_countdown, &QTimer::timeout, this, &PairController::_tick);
    connect(&_poll, &QTimer::timeout, this, &PairController::poll);
    connect(&_retry, &QTimer::timeout, this, &PairController::requestCode);
}

PairController::~PairController() = default;

void PairController::setPanelSync(PanelSync* panelSync) {
    if (_panelSync == panelSync)
        return;
    _panelSync = panelSync;
    emit panelSyncChanged();
}

// A running timer takes a new interval at once.
void PairController::setTickInterval(int milliseconds) {
    _countdown.setInterval(milliseconds);
    emit intervalsChanged();
}

void PairController::setPollInterval(int milliseconds) {
    _poll.setInterval(milliseconds);
    emit intervalsChanged();
}

void PairController::setRetryInterval(int milliseconds) {
    _retry.setInterval(milliseconds);
    emit intervalsChanged();
}

std::optional<PanelApi> PairController::_panelApi() const {
    // A panel held directly takes precedence over the one from _panelSync.
    if (_panel)
        return _panel;
    if (_panelSync)
        return _panelSync->api();
    return std::nullopt;
}

QString PairController::formatRemaining(int seconds) {
    // Negative values count as zero. 125 gives "2:05", and an hour gives "60:00".
    seconds = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void PairController::requestCode() {
    // All three stop first, so the old code is neither counted down nor polled while a new one is
    // fetched.
    _countdown.stop();
    _poll.stop();
    _retry.stop();
    const auto panel = _panelApi();
    if (!panel)
        return;
    // If request 5 starts before request 4 is answered, the answer to 4 no longer matches and is
    // dropped.
    const int generation = ++_generation;
    // whenFinished, not then(this, …): the card may close before the panel answers.
    whenFinished(this, panel->pairStart(), [this, generation](auto done) {
        if (generation != _generation || done.resultCount() == 0)
            return;
        const std::optional<PanelApi::Pairing> answer = done.result();
        if (!answer) {
            // With the code empty, poll() does nothing until the retry succeeds.
            _code.clear();
            emit changed();
            _retry.start();
            return;
        }
        static const QRegularExpression scheme(QStringLiteral("^https?://"));
        _code = answer->code;
        _url = answer->url;
        // Only the page text loses its scheme; _url is kept whole.
        _page = QString(answer->page).replace(scheme, QString());
        _seconds = int(answer->seconds);
        emit changed();
        _countdown.start();
        _poll.start();
    });
}

void PairController::_tick() {
    --_seconds;
    emit changed();
    if (_seconds < 1)
        requestCode();
}

void PairController::poll() {
    // An answer slower than the poll period makes later ticks pass without a second request.
    if (_polling || _code.isEmpty())
        return;
    const auto panel = _panelApi();
    if (!panel)
        return;
    _polling = true;
    emit changed();
    whenFinished(this, panel->pairPoll(_code), [this](auto done) {
        _polling = false;
        emit changed();
        const std::optional<QJsonObject> answer =
            done.resultCount() > 0 ? done.result() : std::nullopt;
        if (!answer)
            return;
        const QString status = JsonRead::textOf(answer->value("status"));
        if (status == QLatin1String("ready")) {
            qCInfo(lcScreens) << "phone pairing completed";
            // A receiver of paired may delete this controller, so it is checked before a fresh
            // code replaces the used one.
            const QPointer<PairController> alive(this);
            emit paired(JsonRead::textOf(answer->value("username")),
                        JsonRead::textOf(answer->value("password")),
                        JsonRead::textOf(answer->value("code")));
            if (alive)
                requestCode();
        } else if (status == QLatin1String("expired")) {
            requestCode();
        }
    });
}
