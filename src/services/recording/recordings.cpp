/*
 * Keeps the list of recordings, begins and stops their writing on time and mirrors them in the
 * download store. start() loads the records, closes parts cut off earlier and sets the timer,
 * whose ticks run check(): it begins what is due through _begin and stops what is over. A
 * StreamRecorder does the writing and reports by signals: progress updates the bytes, and its end
 * reaches _onFinished, which settles the entry. Guide changes come through _followStore and
 * _askGuide to updateProgrammes, which moves the windows. One id links the entry in _list, its
 * writer in _recorders and its stored record.
 */
#include "services/recording/recordings.h"

#include "services/async.h"
#include "services/downloads/download_store.h"
#include "services/files/folder_guard.h"
#include "services/files/private_files.h"
#include "services/files/safe_file_name.h"
#include "services/guide/guide_store.h"
#include "services/guide/xtream_guide.h"
#include "services/recording/connection_budget.h"
#include "services/recording/stream_recorder.h"
#include "services/settings/preferences.h"
#include "services/xtream/stream_address.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRecordings, "ombrix.recording")

namespace {

// Added to the final path to name the file of a part still unfinished; _closeInterrupted renames
// such a file and remove() deletes it.
const QString kPart = QStringLiteral(".part");
const QString kExt = QStringLiteral("ts");
// A moved programme is looked for this far around where it was.
constexpr qint64 kReach = 3 * 3600;

} // namespace

// The clock and network are taken from _options, as the parameter has been moved from by then. A
// network made here belongs to this object; one passed in keeps its owner.
Recordings::Recordings(const QString& root, Preferences* preferences, RecordingsOptions options,
                       QObject* parent)
    : QObject(parent), _root(root), _folder(root + '/' + Recording::kFolder),
      _preferences(preferences), _options(std::move(options)),
      _clock(_options.clock ? _options.clock : [] { return QDateTime::currentDateTimeUtc(); }),
      _store(nullptr),
      _network(_options.network ? _options.network : new QNetworkAccessManager(this)) {
    // The folder must exist before the store opens its file in it, which is why _store is set in
    // the body.
    PrivateFiles::makeFolder(root);
    // The download service's own store file: one list of everything kept on the device.
    _store = new DownloadStore(root + QStringLiteral("/download_tasks.sqlite"), this);
    _timer.setInterval(_options.tick);
    _timer.callOnTimeout(this, &Recordings::check);
}

Recordings::~Recordings() {
    // Parts still writing stay "recording" in their records: the next run closes them and goes
    // on, as after a kill. Their part files are left as they are.
    for (StreamRecorder* recorder : std::as_const(_recorders)) {
        // Cut off first, so that nothing a recorder emits while being deleted reaches _onFinished
        // and replaces the "recording" state.
        disconnect(recorder, nullptr, this, nullptr);
        if (const qsizetype i = _indexOf(_recorders.key(recorder)); i >= 0) {
            _list[i].bytes = recorder->bytes();
            _save(_list[i]);
        }
    }
    // Deleted here, while this object's members still exist; as children they would otherwise go
    // only after those.
    qDeleteAll(_recorders);
}

void Recordings::start() {
    if (_started)
        return;
    // A second run would load every record into the list again.
    _started = true;
    for (const DownloadRecord& record : _store->records(Recording::kGroup))
        if (std::optional<Recording> r = Recording::fromRecord(record))
            _list << *r;
    // Comes before check(), because the follow-up parts it adds are scheduled from now and are
    // begun there at once.
    _closeInterrupted();
    _sort();
    emit changed();
    check();
    _timer.start();
}

void Recordings::_closeInterrupted() {
    const QDateTime now = _clock();
    const FolderGuard guard(_folder);
    // New parts are gathered apart, as appending to _list inside the loop would invalidate the
    // iteration.
    QList<Recording> next;
    for (Recording& r : _list) {
        if (r.state != RecordingState::Recording)
            continue;
        const QString path = filePath(r);
        const QFileInfo part(path + kPart);
        if (!path.isEmpty() && part.exists() && part.size() > 0) {
            // The last change of the file tells when writing stopped, since no end was recorded.
            // It is kept between the part's beginning and now.
            r.ended =
                std::clamp(part.lastModified().toUTC(), r.began.isValid() ? r.began : now, now);
            r.bytes = part.size();
            guard.rename(part.filePath(), path);
        } else if (!r.ended.isValid()) {
            r.ended = now;
        }
        // Asks for the final file rather than the rename's result, so a part renamed just before
        // the program died, with its record still saying "recording", also counts as done.
        const bool written = !path.isEmpty() && QFileInfo::exists(path);
        r.state = written ? RecordingState::Done : RecordingState::Failed;
        r.error = written ? QString() : QStringLiteral("recordingNoData");
        if (written)
            r.bytes = QFileInfo(path).size();
        _save(r);
        qCInfo(lcRecordings) << "closed the interrupted part" << r.part << "of" << r.id;
        // Planned until 21:02 and interrupted, a recording picked up at 20:30 goes on as a new
        // part from 20:30 to 21:02. Once the end has passed, no part follows.
        if (r.end.isValid() && now < r.end) {
            Recording more = r.nextPart(now);
            _save(more);
            next << more;
        }
    }
    _list << next;
}

QString Recordings::recordNow(const QString& account, const QString& url, const QString& channelId,
                              const QString& channelName) {
    if (url.isEmpty())
        return {};
    // An address already being written is not opened twice; the caller gets the id of the running
    // one.
    if (const std::optional<Recording> running = writing(url))
        return running->id;
    const QDateTime now = _clock();
    Recording r;
    r.id = Recording::makeId(account, channelId.isEmpty() ? url : channelId, now);
    r.account = account;
    r.url = StreamAddress::withoutCredentials(url);
    r.channelId = channelId;
    r.channelName = channelName;
    r.start = now;
    // There is no programme to end it, so the longest allowed length sets an end at which check()
    // stops it.
    r.end = now.addSecs(std::chrono::seconds(_options.longest).count());
    r.filename = SafeFileName::of(r.id, kExt);
    _list.prepend(r);
    // _begin gets the entry inside the list, not the local copy, because it sets the state there.
    // It also saves the record on each of its ways out, so none is saved here.
    _begin(_list.first());
    emit changed();
    return r.id;
}

QString Recordings::schedule(const QString& account, const QString& url, const QString& channelId,
                             const QString& channelName, const QString& programme,
                             const QDateTime& programmeStart, const QDateTime& programmeEnd) {
    if (url.isEmpty() || programme.trimmed().isEmpty())
        return {};
    // Asking again for a programme that is scheduled or being recorded gives the existing id.
    if (const std::optional<Recording> there = ofProgramme(account, channelId, programmeStart))
        return there->id;
    const std::optional<RecordingRules::Window> window =
        RecordingRules::windowOf(programmeStart, programmeEnd, margins(), _clock());
    if (!window)
        return {};
    Recording r;
    // Built from the programme's own start, not the window's, so the margins and the moment of
    // asking do not alter the id.
    r.id = Recording::makeId(account, channelId, programmeStart);
    r.account = account;
    r.url = StreamAddress::withoutCredentials(url);
    r.channelId = channelId;
    r.channelName = channelName;
    r.programme = programme.trimmed();
    r.programmeStart = programmeStart.toUTC();
    r.start = window->start;
    r.end = window->end;
    r.filename = SafeFileName::of(r.id, kExt);
    _save(r);
    _list << r;
    _sort();
    emit changed();
    // For a programme already running the window starts now, so writing begins here without
    // waiting for the next tick.
    check();
    return r.id;
}

void Recordings::stop(const QString& id) {
    // Only asks the writer to end; state, end time and record change in _onFinished when it
    // reports back. An id without a writer is ignored.
    if (StreamRecorder* recorder = _recorders.value(id))
        recorder->stop();
}

void Recordings::remove(const QString& id) {
    const qsizetype i = _indexOf(id);
    if (i < 0)
        return;
    // Taken out and disconnected before stopping, so _onFinished does not run for a recording that
    // is being deleted.
    if (StreamRecorder* recorder = _recorders.take(id)) {
        disconnect(recorder, nullptr, this, nullptr);
        recorder->stop();
        recorder->deleteLater();
    }
    const Recording gone = _list.takeAt(i);
    _savedAt.remove(id);
    _store->remove(id);
    const QString path = filePath(gone);
    const FolderGuard guard(_folder);
    // An empty path means the name is missing or lies outside the folder, and then no file is
    // touched.
    if (!path.isEmpty() && (!guard.remove(path) || !guard.remove(path + kPart)))
        qCWarning(lcRecordings) << "could not delete" << path;
    emit changed();
}

void Recordings::updateProgrammes(const QString& channelId,
                                  const QList<GuideProgramme>& programmes) {
    const QDateTime now = _clock();
    bool any = false;
    for (Recording& r : _list) {
        if (r.channelId != channelId || !r.fromGuide() ||
            (r.state != RecordingState::Scheduled && r.state != RecordingState::Recording))
            continue;
        const std::optional<GuideProgramme> p =
            RecordingRules::follow(r, programmes, std::chrono::seconds(kReach));
        if (!p)
            continue;
        const QDateTime start = QDateTime::fromSecsSinceEpoch(p->start, Qt::UTC);
        const QDateTime stop = QDateTime::fromSecsSinceEpoch(p->stop, Qt::UTC);
        const std::optional<RecordingRules::Window> w =
            RecordingRules::windowOf(start, stop, margins(), now);
        if (r.state == RecordingState::Recording) {
            // Already writing: only the end can still follow.
            const QDateTime end = stop.addSecs(std::chrono::seconds(margins().after).count());
            if (end == r.end)
                continue;
            r.end = end;
        } else if (!w) {
            // The new times are already over, so the old ones stay.
            continue;
        } else if (w->start == r.start && w->end == r.end) {
            continue;
        } else {
            r.start = w->start;
            r.end = w->end;
        }
        // The next search is centred on the new place: a programme moved by two hours twice is
        // found both times, though it ends up four hours from where it began.
        r.programmeStart = start;
        _save(r);
        any = true;
    }
    if (!any)
        return;
    // Sorting waits until the loop is done, as it moves the entries that r refers to.
    _sort();
    emit changed();
    check();
}

void Recordings::followGuide(XtreamGuide* guide) {
    if (_guide)
        disconnect(_guide, nullptr, this, nullptr);
    _guide = guide;
    if (guide)
        connect(guide, &XtreamGuide::storeChanged, this, &Recordings::_followStore);
    _followStore();
}

void Recordings::_followStore() {
    GuideStore* store = _guide ? _guide->store() : nullptr;
    // The same store again must not be connected twice, or each replacement would be asked about
    // twice.
    if (store == _guideStore)
        return;
    if (_guideStore)
        disconnect(_guideStore, nullptr, this, nullptr);
    _guideStore = store;
    // The store is not asked right away; the first question follows its next replacement.
    if (store)
        connect(store, &GuideStore::replaced, this, &Recordings::_askGuide);
}

void Recordings::_askGuide() {
    if (!_guideStore)
        return;
    QSet<QString> asked;
    for (const Recording& r : std::as_const(_list)) {
        // Several recordings of one channel lead to one question, and updateProgrammes then goes
        // through all of that channel's entries.
        if (!r.fromGuide() || r.channelId.isEmpty() || asked.contains(r.channelId) ||
            (r.state != RecordingState::Scheduled && r.state != RecordingState::Recording))
            continue;
        asked.insert(r.channelId);
        const qint64 at = r.programmeStart.toSecsSinceEpoch();
        // The answer may arrive after the list has changed, so the channel's id is copied into the
        // callback instead of using r. A future without a result is passed over.
        whenFinished(this, _guideStore->programmes(r.channelId, at - kReach, at + kReach),
                     [this, channel = r.channelId](const QFuture<QList<GuideProgramme>>& f) {
                         if (f.isValid() && f.resultCount() > 0)
                             updateProgrammes(channel, f.result());
                     });
    }
}

void Recordings::check() {
    const QDateTime now = _clock();
    // Ids are gathered first, because stopping may lead to _onFinished, whose signals can reach
    // code that changes the list.
    QStringList over;
    for (const Recording& r : std::as_const(_list))
        if (RecordingRules::over(r, now))
            over << r.id;
    for (const QString& id : std::as_const(over))
        stop(id);
    bool began = false;
    for (Recording& r : _list)
        if (RecordingRules::due(r, now)) {
            // Asked before _begin, which would already count this recording. With a cap of 2 and
            // only the player open, 0 + 1 + 1 does not exceed it; asked afterwards, 1 + 1 + 1
            // would warn wrongly.
            const bool warn = watching() && oneMoreExceeds(true);
            _begin(r);
            began = true;
            if (warn)
                emit connectionWarning(r.id);
        }
    // A scheduled one whose end went by while the program was not running.
    for (Recording& r : _list)
        if (r.state == RecordingState::Scheduled && r.end.isValid() && r.end <= now) {
            r.state = RecordingState::Failed;
            r.error = QStringLiteral("recordingMissed");
            _save(r);
            began = true;
        }
    if (began)
        emit changed();
}

// Starts writing a part, or fails it at once when there is no address or no valid path. The entry
// must be the one in _list, since the callbacks look it up there by id.
void Recordings::_begin(Recording& r) {
    const QDateTime now = _clock();
    r.began = now;
    r.ended = {};
    r.error.clear();
    r.bytes = 0;
    // The resolved address goes to the recorder alone; r.url, which _save stores, keeps the form
    // without credentials. A resolver that returns nothing makes the recording fail.
    std::optional<QString> url = r.url;
    if (!r.account.isEmpty() && _resolver)
        url = _resolver(r.account, r.url);
    const QString path = filePath(r);
    if (!url || url->isEmpty() || path.isEmpty()) {
        r.state = RecordingState::Failed;
        r.ended = now;
        r.error = QStringLiteral("recordingNoAccount");
        _save(r);
        emit failed(r.id, r.error);
        return;
    }
    r.state = RecordingState::Recording;
    // Saved before the first byte, so that after a kill the next run finds it as "recording" and
    // closes it.
    _save(r);
    auto* recorder = new StreamRecorder(*url, _folder, path, _network, _options.recorder, this);
    _recorders.insert(r.id, recorder);
    // The callbacks hold the id and not r, as entries move when the list is sorted and may be
    // removed meanwhile.
    const QString id = r.id;
    connect(recorder, &StreamRecorder::progressed, this, [this, id, recorder] {
        const qsizetype i = _indexOf(id);
        if (i < 0)
            return;
        _list[i].bytes = recorder->bytes();
        const QDateTime now = _clock();
        const QDateTime last = _savedAt.value(id);
        // The first progress is saved at once, later ones after saveEvery has passed; in between,
        // the byte count is current only in memory.
        if (!last.isValid() || last.msecsTo(now) >= _options.saveEvery.count()) {
            _savedAt.insert(id, now);
            _save(_list[i]);
        }
    });
    connect(
        recorder, &StreamRecorder::finished, this,
        [this, id](RecordingState state, const QString& error) { _onFinished(id, state, error); });
    qCInfo(lcRecordings) << "recording" << r.id << "part" << r.part;
    // Comes last, with the recorder registered and its signals connected, so even an immediate end
    // is handled.
    recorder->start();
}

void Recordings::_onFinished(const QString& id, RecordingState state, const QString& error) {
    StreamRecorder* recorder = _recorders.take(id);
    const qsizetype i = _indexOf(id);
    // This runs inside the recorder's own signal, so it must not be deleted directly; it also
    // still has to give its byte count below.
    if (recorder)
        recorder->deleteLater();
    if (i < 0)
        return;
    Recording& r = _list[i];
    r.state = state;
    r.error = error;
    r.ended = _clock();
    if (recorder)
        r.bytes = recorder->bytes();
    _savedAt.remove(id);
    _save(r);
    qCInfo(lcRecordings) << "recording" << id << "ended" << error;
    emit changed();
    // Uses the parameters rather than r, since a receiver of changed() may have altered the list.
    if (state == RecordingState::Failed)
        emit failed(id, error);
}

void Recordings::setWatching(bool watching) {
    // Counts players rather than keeping a flag: with two open, closing one still leaves the other
    // watching. Each true needs its false; surplus ones stop at 0.
    _watching = std::max(0, _watching + (watching ? 1 : -1));
}

bool Recordings::oneMoreExceeds(bool watching) const {
    // Here `watching` is the player's state as the caller supposes it, not the count kept by
    // setWatching.
    return ConnectionBudget::exceeds(connectionLimit(), activeCount(), watching);
}

int Recordings::mostAtOnce(const QDateTime& start, const QDateTime& end) const {
    return RecordingRules::mostAtOnce(_list, start, end);
}

int Recordings::activeCount() const {
    return int(
        std::count_if(_list.begin(), _list.end(), [](const Recording& r) { return r.active(); }));
}

std::optional<Recording> Recordings::byId(const QString& id) const {
    const qsizetype i = _indexOf(id);
    return i >= 0 ? std::optional<Recording>(_list[i]) : std::nullopt;
}

std::optional<Recording> Recordings::ofProgramme(const QString& account, const QString& channelId,
                                                 const QDateTime& programmeStart) const {
    // Finished, failed and canceled recordings do not match, so their programme can be scheduled
    // again.
    for (const Recording& r : _list)
        if (r.fromGuide() && r.account == account && r.channelId == channelId &&
            r.programmeStart == programmeStart &&
            (r.state == RecordingState::Scheduled || r.state == RecordingState::Recording))
            return r;
    return std::nullopt;
}

std::optional<Recording> Recordings::writing(const QString& url) const {
    // Stored addresses carry no credentials, so the one given must lose its own before the
    // comparison.
    const QString stored = StreamAddress::withoutCredentials(url);
    for (const Recording& r : _list)
        if (r.active() && r.url == stored)
            return r;
    return std::nullopt;
}

QString Recordings::filePath(const Recording& r) const {
    const QString path = _folder + '/' + r.filename;
    return !r.filename.isEmpty() && FolderGuard(_folder).contains(path) ? path : QString();
}

RecordingRules::Margins Recordings::margins() const {
    return {std::chrono::minutes(marginBefore()), std::chrono::minutes(marginAfter())};
}

int Recordings::marginBefore() const {
    // Clamped on reading too, as the stored value may be out of range; without one the margin is 1
    // minute.
    return std::clamp(_preferences->value(kBeforeKey, 1).toInt(), 0, kMaxMargin);
}

void Recordings::setMarginBefore(int minutes) {
    if (minutes == marginBefore())
        return;
    // Windows already planned stay as they are; the new margin reaches them when updateProgrammes
    // next works them out.
    _preferences->setValue(kBeforeKey, std::clamp(minutes, 0, kMaxMargin));
    emit marginsChanged();
}

int Recordings::marginAfter() const {
    return std::clamp(_preferences->value(kAfterKey, 2).toInt(), 0, kMaxMargin);
}

void Recordings::setMarginAfter(int minutes) {
    if (minutes == marginAfter())
        return;
    _preferences->setValue(kAfterKey, std::clamp(minutes, 0, kMaxMargin));
    emit marginsChanged();
}

void Recordings::_save(const Recording& r) {
    // A failed write is only logged: the entry in memory stays in force, but the next run would
    // load the older record.
    if (!_store->put(r.toRecord()))
        qCWarning(lcRecordings) << "record of" << r.id << "not written";
}

void Recordings::_sort() {
    // Latest start first, equal starts in their former order. References and indexes into _list do
    // not hold across this call.
    std::stable_sort(_list.begin(), _list.end(),
                     [](const Recording& a, const Recording& b) { return a.start > b.start; });
}

qsizetype Recordings::_indexOf(const QString& id) const {
    for (qsizetype i = 0; i < _list.size(); ++i)
        if (_list[i].id == id)
            return i;
    return -1;
}
