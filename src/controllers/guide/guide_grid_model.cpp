/*
 * Turns a channel's programmes into cells measured in minutes from the window's start, fetched one
 * row at a time. A read of CellsRole or a direct load() asks the source once per row; the answer
 * goes to _take(), which keeps what overlaps the window, has _place() cut it to size and announces
 * the row. _asked holds the rows requested, _cells the rows answered, and _generation ties an
 * answer to the state it was asked in. A change of channels, window, present or source has to
 * raise _generation and clear both, or old cells would stay on the grid.
 */
#include "controllers/guide/guide_grid_model.h"

#include "services/async.h"
#include "services/catchup/catchup_window.h"

#include <QDateTime>
#include <QVariantMap>

namespace {

// Local wall-clock time, as the time bar writes it.
QString clockOf(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("hh:mm"));
}

} // namespace

GuideGridModel::GuideGridModel(QObject* parent) : QAbstractListModel(parent) {}

void GuideGridModel::setSource(Source source) {
    _source = std::move(source);
    reload();
}

void GuideGridModel::setChannels(QList<LiveStream> channels, const QStringList& guideIds) {
    QList<GuideLink> links;
    links.reserve(guideIds.size());
    for (const QString& id : guideIds)
        links.append({id, 0});
    setChannels(std::move(channels), std::move(links));
}

void GuideGridModel::setChannels(QList<LiveStream> channels, QList<GuideLink> links) {
    beginResetModel();
    _channels = std::move(channels);
    _links = std::move(links);
    // Keeps one link per row, so load() can index _links by row: surplus links are cut off, and a
    // channel without one gets a default link.
    _links.resize(_channels.size());
    // Row numbers now mean other channels, so an answer still on its way must not land in them.
    ++_generation;
    _cells.clear();
    _asked.clear();
    endResetModel();
    emit countChanged();
}

void GuideGridModel::setWindow(qint64 start, int minutes) {
    if (start == _windowStart && minutes == _windowMinutes)
        return;
    _windowStart = start;
    _windowMinutes = qMax(30, minutes);
    emit windowChanged();
    _drop();
}

void GuideGridModel::setNow(qint64 now) {
    if (now == _now)
        return;
    _now = now;
    emit nowChanged();
    _drop();
}

void GuideGridModel::reload() {
    _drop();
}

// The rows themselves stay; only their contents go. The dataChanged makes attached views read
// CellsRole again, and that read is what asks for the programmes anew.
void GuideGridModel::_drop() {
    ++_generation;
    _cells.clear();
    _asked.clear();
    if (!_channels.isEmpty())
        emit dataChanged(index(0), index(int(_channels.size()) - 1), {CellsRole, LoadedRole});
}

// The stop is exclusive: with programmes 18:00–18:30 and 18:30–19:00, 18:30 finds the second. A
// gap and a row not loaded yet both give nullopt.
std::optional<GuideCell> GuideGridModel::cellAt(int row, qint64 at) const {
    for (const GuideCell& cell : _cells.value(row))
        if (cell.programme.start <= at && at < cell.programme.stop)
            return cell;
    return std::nullopt;
}

void GuideGridModel::load(int row) const {
    if (row < 0 || row >= _channels.size() || _asked.contains(row))
        return;
    // Marked before the request goes out, so further reads meanwhile send no second one. A row
    // answered with nothing stays marked too, until the next drop or new channels.
    _asked.insert(row);
    auto* self = const_cast<GuideGridModel*>(this);
    const GuideLink& link = _links.at(row);
    if (!_source || link.channel.isEmpty()) {
        self->_take(row, _generation, {});
        return;
    }
    const int generation = _generation;
    // With a shift of 3600 and a window from 36000, the source is asked from 32400; a programme it
    // gives at 32400 is moved to 36000 below, back into the window's times.
    const qint64 shift = link.shiftSeconds;
    whenFinished(self, _source(link.channel, _windowStart - shift, windowEnd() - shift),
                 [self, row, generation, shift](QFuture<QList<GuideProgramme>> answer) {
                     // An answer without a result becomes an empty list, so the row still counts
                     // as loaded.
                     QList<GuideProgramme> programmes =
                         answer.resultCount() ? answer.result() : QList<GuideProgramme>();
                     for (GuideProgramme& p : programmes) {
                         p.start += shift;
                         p.stop += shift;
                     }
                     self->_take(row, generation, std::move(programmes));
                 });
}

GuideCell GuideGridModel::_place(const GuideProgramme& p, const LiveStream& channel) const {
    GuideCell cell;
    cell.programme = p;
    const qint64 from = qMax(p.start, _windowStart);
    const qint64 to = qMin(p.stop, windowEnd());
    // For a window from 36000, a programme from 35400 to 37800 is cut to 36000–37800: x is 0 and
    // width 30. The flags below use the uncut times.
    cell.x = double(from - _windowStart) / 60.0;
    cell.width = double(qMax<qint64>(0, to - from)) / 60.0;
    cell.current = p.start <= _now && _now < p.stop;
    cell.past = p.stop <= _now;
    cell.catchup = cell.past && CatchupWindow::isPlayable(channel.archiveDays,
                                                          QDateTime::fromSecsSinceEpoch(p.start),
                                                          QDateTime::fromSecsSinceEpoch(p.stop),
                                                          QDateTime::fromSecsSinceEpoch(_now));
    return cell;
}

void GuideGridModel::_take(int row, int generation, QList<GuideProgramme> programmes) {
    // The row is checked against the present list before it is used as an index.
    if (generation != _generation || row >= _channels.size())
        return;
    QList<GuideCell> cells;
    cells.reserve(programmes.size());
    for (const GuideProgramme& p : programmes)
        if (p.stop > _windowStart && p.start < windowEnd())
            cells.append(_place(p, _channels.at(row)));
    _cells.insert(row, std::move(cells));
    emit dataChanged(index(row), index(row), {CellsRole, LoadedRole});
    emit rowLoaded(row);
}

int GuideGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_channels.size());
}

QVariant GuideGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LiveStream& c = _channels.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return c.name;
    case StreamIdRole:
        return c.id;
    case NumberRole:
        return c.num;
    case LogoRole:
        return c.icon;
    case ArchivedRole:
        return c.archiveDays > 0;
    case LoadedRole:
        return isLoaded(index.row());
    case CellsRole: {
        // Asked after this answer: a model must not tell of changes from inside data().
        if (!_asked.contains(index.row()))
            QMetaObject::invokeMethod(
                const_cast<GuideGridModel*>(this), [this, row = index.row()] { load(row); },
                Qt::QueuedConnection);
        // Empty both before loading and for a row without programmes; LoadedRole tells the two
        // apart.
        QVariantList out;
        for (const GuideCell& cell : _cells.value(index.row()))
            out.append(QVariantMap{{"title", cell.programme.title},
                                   {"start", cell.programme.start},
                                   {"stop", cell.programme.stop},
                                   {"x", cell.x},
                                   {"width", cell.width},
                                   {"current", cell.current},
                                   {"past", cell.past},
                                   {"catchup", cell.catchup},
                                   {"times", clockOf(cell.programme.start) + QStringLiteral(" – ") +
                                                 clockOf(cell.programme.stop)}});
        return out;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> GuideGridModel::roleNames() const {
    return {{StreamIdRole, "streamId"}, {NameRole, "name"},         {NumberRole, "number"},
            {LogoRole, "logo"},         {ArchivedRole, "archived"}, {CellsRole, "cells"},
            {LoadedRole, "loaded"}};
}
