/*
 * Ties a record button to the play item being shown: it finds or starts a recording by the item's
 * URL, keeps the id, and works out the label, elapsed time and failure from that recording on each
 * read. Changes in Recordings, a new item or a start refresh this state and run the one-second
 * tick only while recording. Alongside, it tells Recordings whether the player is streaming and
 * raises connection notices, one kind of which holds a start until confirm().
 */
#include "controllers/recording/record_now_controller.h"

#include "controllers/downloads/language_link.h"
#include "l10n/formatters.h"
#include "l10n/tr.h"
#include "services/recording/connection_budget.h"

#include <QUrl>

RecordNowController::RecordNowController(QObject* parent) : QObject(parent) {
    // The tick only prompts a new read; elapsed() uses the clock, so late ticks add no error.
    _tick.setInterval(1000);
    _tick.callOnTimeout(this, &RecordNowController::elapsedChanged);
}

// Withdraws the player's connection from Recordings, which would otherwise go on counting it.
RecordNowController::~RecordNowController() {
    _watch(false);
}

void RecordNowController::componentComplete() {
    // Set first, because the warning below checks it. Until now the properties may be half set, so
    // neither watching nor a warning is reported before this point.
    _complete = true;
    _watch(_streaming());
    _warnIfWatchingPastTheCap();
}

void RecordNowController::_warnIfWatchingPastTheCap() {
    // Watching a channel while another is recorded: one more connection.
    if (_complete && _recordings && _recordings->activeCount() > 0 && !recording() &&
        ConnectionBudget::exceeds(_limit(), _recordings->activeCount(), false))
        _setNotice(ConnectionBudget::warning(_lang, _limit()), false);
}

void RecordNowController::setRecordings(Recordings* recordings) {
    if (_recordings == recordings)
        return;
    // Must run before the pointer changes: it signs off from the old Recordings and resets the
    // flag, without which the new one would not be told.
    _watch(false);
    if (_recordings)
        disconnect(_recordings, nullptr, this, nullptr);
    _recordings = recordings;
    if (_recordings) {
        connect(_recordings, &Recordings::changed, this, [this] {
            // Adopts a recording of this URL that was started elsewhere, but only while no id is
            // held. The id of an ended recording is kept so that failure() can still give its
            // reason.
            if (!recording() && _id.isEmpty())
                if (const auto r = _recordings->writing(_url()))
                    _id = r->id;
            recording() ? _tick.start() : _tick.stop();
            emit stateChanged();
            emit elapsedChanged();
        });
        // A scheduled one began while the player is open.
        connect(_recordings, &Recordings::connectionWarning, this,
                [this] { _setNotice(ConnectionBudget::warning(_lang, _limit()), false); });
        _watch(_complete && _streaming());
    }
    emit servicesChanged();
    emit stateChanged();
}

void RecordNowController::setSession(AccountSession* session) {
    if (_session == session)
        return;
    _session = session;
    emit servicesChanged();
}

void RecordNowController::setTranslator(Translator* translator) {
    if (followLanguage(this, _translator, translator))
        emit translatorChanged();
}

void RecordNowController::setLang(const QString& lang) {
    if (_lang == lang)
        return;
    _lang = lang;
    // The label and the failure text share this signal, so both are read again in the new
    // language.
    emit stateChanged();
}

void RecordNowController::setItem(const QVariantMap& item) {
    if (_item == item)
        return;
    _item = item;
    // The previous channel's recording is not stopped, only let go; the button then looks for one
    // of the new URL.
    _id.clear();
    if (_recordings)
        if (const auto r = _recordings->writing(_url()))
            _id = r->id;
    recording() ? _tick.start() : _tick.stop();
    // Going from one stream to another changes nothing here, while going to a local file signs the
    // connection off.
    _watch(_complete && _streaming());
    emit itemChanged();
    emit stateChanged();
    // Comes after the id lookup, since a channel that is itself being recorded raises no warning.
    _warnIfWatchingPastTheCap();
}

void RecordNowController::setLive(bool live) {
    if (_live == live)
        return;
    _live = live;
    emit itemChanged();
}

QString RecordNowController::_url() const {
    return _item.value(QStringLiteral("url")).toString();
}

int RecordNowController::_limit() const {
    return _recordings ? _recordings->connectionLimit() : 0;
}

bool RecordNowController::_streaming() const {
    const QUrl url(_url());
    // QUrl lowers the scheme, so an upper-case one matches too; an empty item gives no scheme and
    // counts as not streaming.
    return url.scheme() == "http" || url.scheme() == "https";
}

bool RecordNowController::available() const {
    return _live && _recordings && _streaming();
}

bool RecordNowController::recording() const {
    if (!_recordings || _id.isEmpty())
        return false;
    const auto r = _recordings->byId(_id);
    return r && r->active();
}

QString RecordNowController::label() const {
    return Tr::text(_lang,
                    recording() ? QStringLiteral("stopRecording") : QStringLiteral("record"));
}

QString RecordNowController::elapsed() const {
    if (!_recordings || _id.isEmpty())
        return {};
    const auto r = _recordings->byId(_id);
    // Empty until the recording has a start time. One begun 65 seconds ago by the clock of
    // Recordings passes 65000 to the formatter.
    if (!r || !r->active() || !r->began.isValid())
        return {};
    return formatDuration(r->began.msecsTo(_recordings->now()));
}

QString RecordNowController::failure() const {
    if (!_recordings || _id.isEmpty())
        return {};
    const auto r = _recordings->byId(_id);
    return r && r->state == RecordingState::Failed ? Tr::text(_lang, r->error) : QString();
}

void RecordNowController::toggle() {
    if (!available())
        return;
    if (recording()) {
        stop();
        return;
    }
    // The player holds one connection already: the recording is one more.
    if (ConnectionBudget::exceeds(_limit(), _recordings->activeCount(), true)) {
        // Nothing starts yet: the true marks the notice as a question that confirm() answers.
        _setNotice(ConnectionBudget::warning(_lang, _limit()), true);
        return;
    }
    _start();
}

void RecordNowController::confirm() {
    // Read before the notice is cleared, which resets the flag. The conditions are checked again
    // because the item or the recording may have changed while the question stood.
    const bool start = _asksToStart;
    _setNotice({}, false);
    if (start && available() && !recording())
        _start();
}

void RecordNowController::dismiss() {
    _setNotice({}, false);
}

void RecordNowController::stop() {
    if (_recordings && recording())
        _recordings->stop(_id);
}

// Needs Recordings to be set; both callers make sure through available().
void RecordNowController::_start() {
    const QString url = _url();
    const QString file = QUrl(url).fileName();
    // The part before the first dot names the channel: "1234.ts" gives "1234", and a name without
    // a dot is used whole.
    const QString channel = file.section(QLatin1Char('.'), 0, 0);
    _id = _recordings->recordNow(_session ? _session->currentId() : QString(), url, channel,
                                 _item.value(QStringLiteral("title")).toString());
    // Asks the new entry rather than assuming success, so the tick stays off if the recording did
    // not become active.
    recording() ? _tick.start() : _tick.stop();
    emit stateChanged();
    emit elapsedChanged();
}

void RecordNowController::_setNotice(const QString& text, bool asksToStart) {
    if (_notice == text && _asksToStart == asksToStart)
        return;
    // Both values are set before their shared signal, so a reader never pairs a new text with the
    // old flag.
    _notice = text;
    _asksToStart = asksToStart;
    emit noticeChanged();
}

void RecordNowController::_watch(bool watching) {
    // A file on the device holds no connection.
    if (_watching == watching || !_recordings)
        return;
    // Reached only with Recordings present; without it the flag stays false, so setRecordings()
    // can still report the player later.
    _watching = watching;
    _recordings->setWatching(watching);
}
