/*
 * Keeps the matches screen supplied from a feed fetched at opening and then every 60 seconds.
 * load() runs one request at a time and stores the answer in _day; _present() then fills the list
 * model and emits changed(), which makes the state and update time be read again. A language
 * change goes through _present() alone, without a new fetch.
 */
#include "controllers/matches/matches_controller.h"

#include "l10n/translator.h"
#include "services/async.h"
#include "services/panel/panel_sync.h"

#include <QQmlEngine>

MatchesController::MatchesController(QObject* parent) : QObject(parent) {
    _timer.setInterval(std::chrono::seconds(60));
    connect(&_timer, &QTimer::timeout, this, &MatchesController::load);
}

void MatchesController::setPanelSync(PanelSync* panelSync) {
    if (panelSync == _panelSync)
        return;
    _panelSync = panelSync;
    emit panelSyncChanged();
}

void MatchesController::setTranslator(Translator* translator) {
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this, &MatchesController::_present);
    // Rows are rebuilt at once, so a feed that arrived before the translator takes its language.
    _present();
    emit translatorChanged();
}

void MatchesController::componentComplete() {
    start();
}

void MatchesController::start() {
    load();
    _timer.start();
}

void MatchesController::load() {
    if (_loading || !_panelSync)
        return;
    _loading = true;
    emit changed();
    // The controller goes with the screen: a fetch finishing after that is dropped.
    whenFinished(this, _panelSync->api().matches(),
                 [this](QFuture<std::optional<MatchDay>> future) {
                     _loading = false;
                     std::optional<MatchDay> day;
                     if (future.isValid() && future.resultCount() > 0)
                         day = future.result();
                     // Once something has loaded, a missing answer leaves _day alone. On a first
                     // load it stays null, which state() reports as "error".
                     if (day || !_loaded)
                         _day = day;
                     _loaded = true;
                     _present();
                 });
}

QString MatchesController::_lang() const {
    return _translator ? _translator->lang() : QStringLiteral("en");
}

void MatchesController::_present() {
    // A feed that is off or carries an error gives an empty list, so old rows don't linger.
    _matches.setMatches(_day && _day->on && !_day->error ? _day->matches : QList<MatchItem>(),
                        _lang());
    emit changed();
}

QString MatchesController::state() const {
    if (!_loaded)
        return QStringLiteral("loading");
    // The null test must precede the later reads of _day.
    if (!_day || _day->error)
        return QStringLiteral("error");
    if (!_day->on)
        return QStringLiteral("off");
    return _day->matches.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QString MatchesController::updatedText() const {
    return _day && _day->updated ? MatchListModel::clockText(*_day->updated, _lang()) : QString();
}
