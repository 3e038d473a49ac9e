/*
 * Keeps one day's programmes as sorted rows that don't overlap, each with stored marks relative to
 * a given present. The marks are worked out when rows are set and again when the present or the
 * playable test changes, and views hear only of rows whose marks differ. The present is always
 * handed in; the model reads no clock.
 */
#include "controllers/live/programme_list_model.h"

#include <QDateTime>

#include <algorithm>

namespace {

QString clock(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("HH:mm"));
}

} // namespace

ProgrammeListModel::ProgrammeListModel(QObject* parent) : QAbstractListModel(parent) {}

void ProgrammeListModel::setPlayable(Playable playable) {
    _playable = std::move(playable);
    // Marks the existing rows again at the same present, as the new test may judge them
    // differently.
    setNow(_now);
}

void ProgrammeListModel::setProgrammes(QList<GuideProgramme> programmes, qint64 now) {
    // Stable, so of programmes with the same start the one the guide lists first is kept.
    std::stable_sort(
        programmes.begin(), programmes.end(),
        [](const GuideProgramme& a, const GuideProgramme& b) { return a.start < b.start; });
    beginResetModel();
    _now = now;
    _rows.clear();
    qint64 until = std::numeric_limits<qint64>::min();
    // With 10:00-11:00, 10:30-11:30 and 11:00-12:00 the second is dropped, since it starts before
    // 11:00; the third starts exactly then and stays.
    for (GuideProgramme& p : programmes) {
        // Guides repeat or overlap programmes; the first to start keeps the time.
        if (p.stop <= p.start || p.start < until)
            continue;
        until = p.stop;
        Row row{std::move(p)};
        _mark(row);
        _rows.append(std::move(row));
    }
    endResetModel();
    emit countChanged();
    emit marksChanged();
}

void ProgrammeListModel::setNow(qint64 now) {
    _now = now;
    bool any = false;
    for (int i = 0; i < _rows.size(); ++i) {
        if (!_mark(_rows[i]))
            continue;
        any = true;
        // Names just the mark roles, so views needn't read titles and times again.
        emit dataChanged(index(i), index(i), {CurrentRole, PastRole, CatchupRole});
    }
    if (any)
        emit marksChanged();
}

bool ProgrammeListModel::_mark(Row& row) const {
    const GuideProgramme& p = row.programme;
    // The stop is exclusive: at 11:00 a 10:00-11:00 programme is past and one starting at 11:00 is
    // current, never both current.
    const bool current = p.start <= _now && _now < p.stop;
    const bool past = p.stop <= _now;
    // The archive is asked about past programmes only, so the current one is never marked as
    // catch-up.
    const bool catchup = past && _playable && _playable(p, _now);
    const bool changed = current != row.current || past != row.past || catchup != row.catchup;
    row.current = current;
    row.past = past;
    row.catchup = catchup;
    return changed;
}

// Rows don't overlap, so the first match is the only one; a gap in the guide gives -1.
int ProgrammeListModel::currentRow() const {
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).current)
            return i;
    return -1;
}

int ProgrammeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ProgrammeListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.programme.title;
    case StartRole:
        return row.programme.start;
    case StopRole:
        return row.programme.stop;
    case StartTextRole:
        return clock(row.programme.start);
    case StopTextRole:
        return clock(row.programme.stop);
    case DescriptionRole:
        return row.programme.description;
    case CurrentRole:
        return row.current;
    case PastRole:
        return row.past;
    case CatchupRole:
        return row.catchup;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProgrammeListModel::roleNames() const {
    return {
        {TitleRole, "title"},         {StartRole, "start"},       {StopRole, "stop"},
        {StartTextRole, "startText"}, {StopTextRole, "stopText"}, {DescriptionRole, "description"},
        {CurrentRole, "current"},     {PastRole, "past"},         {CatchupRole, "catchup"}};
}
