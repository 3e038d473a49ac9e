/*
 * Turns a recording into a download record and back, and derives the next part of an interrupted
 * one. toRecord puts the fields the task has no place for into its JSON metadata, and fromRecord
 * reads them under the same keys, so a key must change in both. States pass through storedState
 * and stateOf, times through ms and time. Part ids share the id of part 1, which makeId builds and
 * nextPart extends.
 */
#include "services/recording/recording.h"

#include "services/files/safe_file_name.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

DownloadState storedState(RecordingState state) {
    switch (state) {
    case RecordingState::Scheduled:
        return DownloadState::Enqueued;
    case RecordingState::Recording:
        return DownloadState::Running;
    case RecordingState::Done:
        return DownloadState::Complete;
    case RecordingState::Failed:
        return DownloadState::Failed;
    case RecordingState::Canceled:
        break;
    }
    return DownloadState::Canceled;
}

// Undoes storedState, but takes more: a record waiting to retry counts as recording and one not
// found as failed. Paused has no counterpart, so fromRecord rejects such a record.
std::optional<RecordingState> stateOf(DownloadState state) {
    switch (state) {
    case DownloadState::Enqueued:
        return RecordingState::Scheduled;
    case DownloadState::Running:
    case DownloadState::WaitingToRetry:
        return RecordingState::Recording;
    case DownloadState::Complete:
        return RecordingState::Done;
    case DownloadState::Failed:
    case DownloadState::NotFound:
        return RecordingState::Failed;
    case DownloadState::Canceled:
        return RecordingState::Canceled;
    case DownloadState::Paused:
        break;
    }
    return std::nullopt;
}

// An invalid time is stored as 0, which time() reads back as invalid, so an unset start or end
// survives the round trip.
qint64 ms(const QDateTime& t) {
    return t.isValid() ? t.toMSecsSinceEpoch() : 0;
}

QDateTime time(const QJsonObject& o, const char* key) {
    const qint64 v = qint64(o.value(QLatin1String(key)).toDouble());
    return v > 0 ? QDateTime::fromMSecsSinceEpoch(v, Qt::UTC) : QDateTime();
}

} // namespace

qint64 Recording::seconds() const {
    // Before writing, the planned window counts: 19:59 to 21:02 gives 3780 seconds. Later states
    // count from began to ended, and a part without an end yet gives 0.
    if (state == RecordingState::Scheduled || state == RecordingState::Canceled)
        return start.isValid() && end.isValid() ? std::max<qint64>(0, start.secsTo(end)) : 0;
    if (!began.isValid())
        return 0;
    return std::max<qint64>(0, began.secsTo(ended.isValid() ? ended : began));
}

DownloadRecord Recording::toRecord() const {
    const QJsonObject meta{
        {QStringLiteral("kind"), QStringLiteral("recording")},
        {QStringLiteral("channelId"), channelId},
        {QStringLiteral("channel"), channelName},
        {QStringLiteral("programme"), programme},
        {QStringLiteral("programmeStart"), double(ms(programmeStart))},
        {QStringLiteral("start"), double(ms(start))},
        {QStringLiteral("end"), double(ms(end))},
        {QStringLiteral("began"), double(ms(began))},
        {QStringLiteral("ended"), double(ms(ended))},
        {QStringLiteral("part"), part},
        {QStringLiteral("error"), error},
    };
    DownloadTask task = DownloadTask::make(id, url, filename, 1);
    task.account = account;
    task.directory = kFolder;
    task.group = kGroup;
    task.displayName = programme.isEmpty() ? channelName : channelName + " - " + programme;
    task.metaData = QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact));
    task.creationTime = start.isValid() ? start : QDateTime::currentDateTimeUtc();
    task.allowPause = false;
    // The written bytes travel as the record's size; fromRecord takes them back from expectedSize.
    return DownloadRecord{task, storedState(state), 0, bytes};
}

std::optional<Recording> Recording::fromRecord(const DownloadRecord& record) {
    const QJsonObject meta = QJsonDocument::fromJson(record.task.metaData.toUtf8()).object();
    const std::optional<RecordingState> state = stateOf(record.state);
    // The store also holds tasks of other groups, so group, kind and a known state must all fit
    // before any field is read.
    if (record.task.group != kGroup || meta.value(QStringLiteral("kind")) != "recording" || !state)
        return std::nullopt;
    Recording r;
    r.id = record.task.taskId;
    r.account = record.task.account;
    r.url = record.task.url;
    r.filename = record.task.filename;
    r.channelId = meta.value(QStringLiteral("channelId")).toString();
    r.channelName = meta.value(QStringLiteral("channel")).toString();
    r.programme = meta.value(QStringLiteral("programme")).toString();
    r.programmeStart = time(meta, "programmeStart");
    r.start = time(meta, "start");
    r.end = time(meta, "end");
    r.began = time(meta, "began");
    r.ended = time(meta, "ended");
    // A missing part number reads as 0 and is raised to 1, the first part.
    r.part = std::max(1, meta.value(QStringLiteral("part")).toInt());
    r.error = meta.value(QStringLiteral("error")).toString();
    r.state = *state;
    r.bytes = std::max<qint64>(0, record.expectedSize);
    return r;
}

Recording Recording::nextPart(const QDateTime& now) const {
    Recording next = *this;
    next.part = part + 1;
    // Cutting at "-p" keeps suffixes from piling up: both "X" and "X-p2" give "X", so part 3 is
    // "X-p3" and not "X-p2-p3".
    const QString first = id.section(QStringLiteral("-p"), 0, 0);
    next.id = first + QStringLiteral("-p") + QString::number(next.part);
    next.filename = SafeFileName::of(next.id, QStringLiteral("ts"));
    // The planned end, programme and address stay as copied; what belongs to the old part's
    // writing is reset below.
    next.start = now;
    next.began = {};
    next.ended = {};
    next.bytes = 0;
    next.error.clear();
    next.state = RecordingState::Scheduled;
    return next;
}

QString Recording::makeId(const QString& account, const QString& channel, const QDateTime& start) {
    // fromId keeps only [A-Za-z0-9_-]: "-p" of later parts cannot occur in it otherwise, as
    // every other character becomes "-" and two upper-case hex digits.
    return SafeFileName::fromId(
        QStringLiteral("rec:%1:%2:%3").arg(account, channel).arg(start.toMSecsSinceEpoch()));
}
