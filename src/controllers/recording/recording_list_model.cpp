/*
 * Mirrors the recordings store's list into the rows of a view. _sync() is the one place that
 * replaces the rows; it runs when the store is swapped and whenever the store reports a change.
 * Texts are built on demand in data(), so a new language or a passing second needs only a
 * dataChanged. stop() and remove() go to the store and leave the rows alone until its signal
 * brings the new list.
 */
#include "controllers/recording/recording_list_model.h"

#include "controllers/downloads/language_link.h"
#include "l10n/formatters.h"
#include "l10n/tr.h"
#include "models/play_item.h"

#include <QFileInfo>

RecordingListModel::RecordingListModel(QObject* parent) : QAbstractListModel(parent) {
    _tick.setInterval(1000);
    // Announces just the detail of writing rows, as their length is worked out from the current
    // time at each read. _sync() decides when this timer runs.
    _tick.callOnTimeout(this, [this] {
        for (int i = 0; i < _rows.size(); ++i)
            if (_rows[i].active())
                emit dataChanged(index(i), index(i), {DetailRole});
    });
}

void RecordingListModel::setRecordings(Recordings* recordings) {
    if (_recordings == recordings)
        return;
    if (_recordings)
        disconnect(_recordings, nullptr, this, nullptr);
    _recordings = recordings;
    if (_recordings)
        connect(_recordings, &Recordings::changed, this, &RecordingListModel::_sync);
    // Also run for a null store, which empties the rows and stops the timer.
    _sync();
    emit recordingsChanged();
}

void RecordingListModel::setTranslator(Translator* translator) {
    if (followLanguage(this, _translator, translator))
        emit translatorChanged();
}

void RecordingListModel::setLang(const QString& lang) {
    if (_lang == lang)
        return;
    _lang = lang;
    // An empty list has no last row to name, as 0 - 1 is no valid row. No roles are passed, so
    // views read them all again.
    if (!_rows.isEmpty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1));
}

void RecordingListModel::_sync() {
    const QList<Recording> next = _recordings ? _recordings->list() : QList<Recording>{};
    const int before = int(_rows.size());
    // The same ids in the same order mean that only contents changed: from [a, b] to [a, b] the
    // rows update in place, while [b, a] or [c, a, b] resets the model.
    bool same = next.size() == _rows.size();
    for (qsizetype i = 0; same && i < next.size(); ++i)
        same = next[i].id == _rows[i].id;
    if (same) {
        _rows = next;
        if (!_rows.isEmpty())
            emit dataChanged(index(0), index(int(_rows.size()) - 1));
    } else {
        // A handful of rows: a reset costs nothing worth keeping a view's place for.
        beginResetModel();
        _rows = next;
        endResetModel();
    }
    const bool writing =
        std::any_of(_rows.begin(), _rows.end(), [](const Recording& r) { return r.active(); });
    // Starting a running QTimer begins its second anew, so each sync puts off the next tick; the
    // rows were announced just above, so nothing goes stale meanwhile.
    writing ? _tick.start() : _tick.stop();
    if (before != _rows.size())
        emit countChanged();
}

int RecordingListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so any valid parent has 0 rows.
    return parent.isValid() ? 0 : int(_rows.size());
}

QString RecordingListModel::_title(const Recording& r) const {
    return r.programme.isEmpty() ? r.channelName
                                 : r.channelName + QStringLiteral(" - ") + r.programme;
}

QString RecordingListModel::_detail(const Recording& r) const {
    // Shows the actual beginning once there is one, and the planned start until then.
    const QDateTime from = (r.began.isValid() ? r.began : r.start).toLocalTime();
    qint64 ms = r.seconds() * 1000;
    // While a part is writing, its length runs from its beginning to the store's clock instead of
    // r.seconds(). Begun at 20:00:00 and read at 20:01:30, it gives 90000 ms.
    if (r.active() && _recordings && r.began.isValid())
        ms = r.began.msecsTo(_recordings->now());
    QString text = formatDate(from.date()) + QStringLiteral(" ") +
                   from.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" · ") +
                   formatDuration(ms);
    // The part number appears from the second part on, so a recording in one piece carries none.
    if (r.part > 1)
        text += QStringLiteral(" · ") + Tr::text(_lang, QStringLiteral("recordingPart"))
                                            .replace(QLatin1String("{n}"), QString::number(r.part));
    return text;
}

QString RecordingListModel::_status(const Recording& r) const {
    switch (r.state) {
    case RecordingState::Scheduled:
        return Tr::text(_lang, QStringLiteral("recordingScheduledAt"));
    case RecordingState::Recording:
        return Tr::text(_lang, QStringLiteral("recordingNow"));
    case RecordingState::Done:
        return Tr::text(_lang, QStringLiteral("recordingDone"));
    // Both leave the switch for the last line, where the error serves as the key of a translated
    // text, with a general one when it is empty.
    case RecordingState::Failed:
    case RecordingState::Canceled:
        break;
    }
    return Tr::text(_lang, r.error.isEmpty() ? QStringLiteral("recordingNoData") : r.error);
}

QVariant RecordingListModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid, out-of-range and child indexes, so the at() below stays within the rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Recording& r = _rows.at(index.row());
    switch (role) {
    case RecordingIdRole:
        return r.id;
    case TitleRole:
        return _title(r);
    case DetailRole:
        return _detail(r);
    case StatusLineRole:
        return _status(r);
    case RecordingRole:
        return r.active();
    case ScheduledRole:
        return r.state == RecordingState::Scheduled;
    case PlayableRole:
        // Shares the checks of playItems(), so each read of this role for a done or failed row may
        // look at the disk.
        return !playItems(index.row()).isEmpty();
    case FailedRole:
        return r.state == RecordingState::Failed;
    default:
        return {};
    }
}

QHash<int, QByteArray> RecordingListModel::roleNames() const {
    return {{RecordingIdRole, "recordingId"}, {TitleRole, "title"},
            {DetailRole, "detail"},           {StatusLineRole, "statusLine"},
            {RecordingRole, "recording"},     {ScheduledRole, "scheduled"},
            {PlayableRole, "playable"},       {FailedRole, "failed"}};
}

QVariantList RecordingListModel::playItems(int row) const {
    if (!_recordings || row < 0 || row >= _rows.size())
        return {};
    const Recording& r = _rows.at(row);
    // A failed recording may have left a file worth playing, so it passes here and the file check
    // below decides.
    if (r.state != RecordingState::Done && r.state != RecordingState::Failed)
        return {};
    const QString path = _recordings->filePath(r);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    PlayItem item;
    item.title = _title(r);
    item.url = path;
    return {item.toVariant()};
}

void RecordingListModel::stop(const QString& id) {
    if (_recordings)
        _recordings->stop(id);
}

void RecordingListModel::remove(const QString& id) {
    if (_recordings)
        _recordings->remove(id);
}
