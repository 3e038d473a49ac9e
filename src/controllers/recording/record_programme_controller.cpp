/*
 * Derives a button's label, icon and availability from the recordings store, the account and the
 * programme set on it, asking again on each read and keeping no copy of the recording. The
 * setters, the programme's properties and the store's changed signal all end in stateChanged,
 * which makes bound views read again. activate() acts on the recording already held or schedules
 * one, and may stop at a notice that confirm() or dismiss() then answers.
 */
#include "controllers/recording/record_programme_controller.h"

#include "controllers/downloads/language_link.h"
#include "l10n/tr.h"
#include "services/recording/connection_budget.h"
#include "services/recording/recording_rules.h"

// The programme's properties are MEMBER ones, with no setter of their own to emit stateChanged.
// This link is what refreshes the button when one of them is written.
RecordProgrammeController::RecordProgrammeController(QObject* parent) : QObject(parent) {
    connect(this, &RecordProgrammeController::programmeChanged, this,
            &RecordProgrammeController::stateChanged);
}

void RecordProgrammeController::setRecordings(Recordings* recordings) {
    if (_recordings == recordings)
        return;
    if (_recordings)
        disconnect(_recordings, nullptr, this, nullptr);
    _recordings = recordings;
    if (_recordings)
        connect(_recordings, &Recordings::changed, this, &RecordProgrammeController::stateChanged);
    emit servicesChanged();
    emit stateChanged();
}

void RecordProgrammeController::setSession(AccountSession* session) {
    if (_session == session)
        return;
    _session = session;
    emit servicesChanged();
    emit stateChanged();
}

void RecordProgrammeController::setTranslator(Translator* translator) {
    if (followLanguage(this, _translator, translator))
        emit translatorChanged();
}

void RecordProgrammeController::setLang(const QString& lang) {
    if (_lang == lang)
        return;
    _lang = lang;
    emit stateChanged();
}

QString RecordProgrammeController::_account() const {
    return _session ? _session->currentId() : QString();
}

// Asks with the same account, channel and UTC start that _schedule() hands over; the two must stay
// alike for a recording made here to be found again.
std::optional<Recording> RecordProgrammeController::_mine() const {
    return _recordings ? _recordings->ofProgramme(_account(), _channelId, _start.toUTC())
                       : std::nullopt;
}

bool RecordProgrammeController::available() const {
    if (!_recordings || _url.isEmpty() || _title.trimmed().isEmpty())
        return false;
    // An existing recording keeps the button even when there is no window left to record, so it
    // can still be stopped or called off.
    return _mine() ||
           RecordingRules::windowOf(_start, _end, _recordings->margins(), _recordings->now())
               .has_value();
}

bool RecordProgrammeController::scheduled() const {
    const auto r = _mine();
    return r && r->state == RecordingState::Scheduled;
}

bool RecordProgrammeController::recording() const {
    const auto r = _mine();
    return r && r->active();
}

QString RecordProgrammeController::label() const {
    if (recording())
        return Tr::text(_lang, QStringLiteral("stopRecording"));
    return Tr::text(_lang, scheduled() ? QStringLiteral("cancelRecording")
                                       : QStringLiteral("recordProgramme"));
}

QString RecordProgrammeController::icon() const {
    if (recording())
        return QStringLiteral("stop_circle");
    return scheduled() ? QStringLiteral("schedule") : QStringLiteral("fiber_manual_record");
}

void RecordProgrammeController::activate() {
    if (!available())
        return;
    if (const auto r = _mine()) {
        if (r->active())
            _recordings->stop(r->id);
        else
            _recordings->remove(r->id);
        return;
    }
    const auto w =
        RecordingRules::windowOf(_start, _end, _recordings->margins(), _recordings->now());
    // Recordings at once, plus the player the viewer may be watching with.
    const int limit = _recordings->connectionLimit();
    // With a limit of 2, a mostAtOnce of 1 gives 2 and schedules, while 2 gives 3 and asks first.
    // A limit of 0 or less skips the check.
    if (w && limit > 0 && _recordings->mostAtOnce(w->start, w->end) + 1 > limit) {
        _setNotice(ConnectionBudget::warning(_lang, limit));
        return;
    }
    _schedule();
}

void RecordProgrammeController::confirm() {
    // The notice itself marks that a question is open, so it is read before it is cleared. Time
    // may have passed since the question, hence the second look at available() and _mine().
    const bool asked = !_notice.isEmpty();
    _setNotice({});
    if (asked && available() && !_mine())
        _schedule();
}

void RecordProgrammeController::dismiss() {
    _setNotice({});
}

// Needs a store: both callers have passed available(), which is false without one.
void RecordProgrammeController::_schedule() {
    _recordings->schedule(_account(), _url, _channelId, _channelName, _title, _start.toUTC(),
                          _end.toUTC());
}

void RecordProgrammeController::_setNotice(const QString& text) {
    if (_notice == text)
        return;
    _notice = text;
    emit noticeChanged();
}
