/*
 * Mirrors the manager's list in _rows and tells views about each new list with the narrowest
 * change it recognises. Every Downloads::changed runs _sync(), which compares task ids to choose
 * between changed data, one row added in front, one row removed and a reset. data() reads only
 * _rows, so what views see agrees with the signals they got, whatever the manager holds by then.
 * toggle() and remove() only ask the manager to act; the rows follow once it signals.
 */
#include "controllers/downloads/download_list_model.h"

#include "controllers/downloads/download_look.h"
#include "controllers/downloads/language_link.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/downloads/downloads.h"

namespace {

// Ids in list order: when two of these are equal, only the fields of the entries can differ.
QStringList idsOf(const QList<Download>& list) {
    QStringList ids;
    for (const Download& d : list)
        ids << d.task.taskId;
    return ids;
}

} // namespace

DownloadListModel::DownloadListModel(QObject* parent) : QAbstractListModel(parent) {}

void DownloadListModel::setDownloads(Downloads* downloads) {
    if (_downloads == downloads)
        return;
    if (_downloads)
        disconnect(_downloads, nullptr, this, nullptr);
    _downloads = downloads;
    if (_downloads)
        connect(_downloads, &Downloads::changed, this, &DownloadListModel::_sync);
    // The new manager may have nothing to signal yet, so its list is taken now; a null manager
    // empties the rows.
    _sync();
    emit downloadsChanged();
}

void DownloadListModel::setSession(AccountSession* session) {
    if (_session == session)
        return;
    _session = session;
    emit sessionChanged();
}

void DownloadListModel::setTranslator(Translator* translator) {
    if (followLanguage(this, _translator, translator))
        emit translatorChanged();
}

void DownloadListModel::setLang(const QString& lang) {
    if (_lang == lang)
        return;
    _lang = lang;
    emit langChanged();
    // Of the roles in data(), only the status line uses _lang. Without rows there is no valid
    // index to report.
    if (!_rows.isEmpty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1), {StatusLineRole});
}

// Keeps the rows a view shows (and its current row) through the usual changes: entries that
// change, one added at the front, one removed.
void DownloadListModel::_sync() {
    const QList<Download> next = _downloads ? _downloads->list() : QList<Download>{};
    const QStringList before = idsOf(_rows);
    const QStringList after = idsOf(next);
    const int oldCount = int(_rows.size());
    if (before == after) {
        _rows = next;
        // Which entries changed is not worked out, so all rows and roles are reported.
        if (!_rows.isEmpty())
            emit dataChanged(index(0), index(int(_rows.size()) - 1));
        return;
    }
    // With b, a before and c, b, a after, dropping the first new id gives the old list, so row 0
    // is new.
    if (after.size() == before.size() + 1 && after.mid(1) == before) {
        beginInsertRows({}, 0, 0);
        _rows = next;
        endInsertRows();
    } else if (after.size() + 1 == before.size()) {
        // Finds the first place where the lists part. From c, b, a to c, a the ids differ at 1, so
        // row 1 went. If the last row went, the loop stops at the end of the shorter list, which
        // is that row's old index.
        int gone = 0;
        while (gone < after.size() && after[gone] == before[gone])
            ++gone;
        // Being one shorter does not prove a single removal: c, b, a to b, x stops at 0, but the
        // old list without c is b, a, so the model resets.
        if (before.mid(0, gone) + before.mid(gone + 1) == after) {
            beginRemoveRows({}, gone, gone);
            _rows = next;
            endRemoveRows();
            // The rows that stay may carry new fields too, which a removal alone does not tell the
            // view.
            if (!_rows.isEmpty())
                emit dataChanged(index(0), index(int(_rows.size()) - 1));
        } else {
            beginResetModel();
            _rows = next;
            endResetModel();
        }
    } else {
        beginResetModel();
        _rows = next;
        endResetModel();
    }
    // Sent after the model change has ended, so a binding that reads count gets the new number.
    if (oldCount != _rows.size())
        emit countChanged();
}

int DownloadListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant DownloadListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Download& d = _rows.at(index.row());
    switch (role) {
    case TaskIdRole:
        return d.task.taskId;
    case TitleRole:
        return d.title();
    case SubtitleRole:
        return d.subtitle();
    case ImageRole:
        return d.image();
    case StatusLineRole:
        return DownloadLook::statusLine(d, _lang);
    case FailedRole:
        return DownloadStates::isFailedGroup(d.status);
    case CompleteRole:
        return d.status == DownloadState::Complete;
    case ProgressRole:
        return d.progress;
    case ActionIconRole:
        return DownloadLook::rowIcon(d);
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadListModel::roleNames() const {
    return {
        {TaskIdRole, "taskId"},     {TitleRole, "title"},           {SubtitleRole, "subtitle"},
        {ImageRole, "image"},       {StatusLineRole, "statusLine"}, {FailedRole, "failed"},
        {CompleteRole, "complete"}, {ProgressRole, "progress"},     {ActionIconRole, "actionIcon"}};
}

void DownloadListModel::toggle(int row) {
    if (!_downloads || row < 0 || row >= _rows.size())
        return;
    // A copy, because a change signalled during the call below would run _sync() and replace _rows
    // under a reference.
    const Download d = _rows.at(row);
    if (d.status == DownloadState::Complete)
        return;
    if (d.active())
        _downloads->pause(d);
    else
        _downloads->resume(d);
}

// An id that has no row any more does nothing.
void DownloadListModel::remove(const QString& taskId) {
    if (!_downloads)
        return;
    for (const Download& d : std::as_const(_rows))
        if (d.task.taskId == taskId) {
            _downloads->remove(d);
            return;
        }
}

QVariantList DownloadListModel::playItems(int row) const {
    if (row < 0 || row >= _rows.size() || _rows.at(row).path.isEmpty())
        return {};
    const Download& d = _rows.at(row);
    PlayItem item;
    // A title "A" with the subtitle "B" gives "A - B"; without a subtitle the title stands alone.
    item.title =
        d.subtitle().isEmpty() ? d.title() : d.title() + QStringLiteral(" - ") + d.subtitle();
    item.url = d.path;
    // The same key that startOf() looks up, so item and saved position belong together.
    item.progressKey = d.progressKey();
    return {item.toVariant()};
}

double DownloadListModel::startOf(int row) const {
    // The answer is -1 rather than 0 so that a position saved at the very start differs from none.
    if (!_session || row < 0 || row >= _rows.size() || _rows.at(row).progressKey().isEmpty())
        return -1;
    const auto progress = _session->library()->progressOf(_rows.at(row).progressKey());
    return progress ? double(progress->p) : -1;
}
