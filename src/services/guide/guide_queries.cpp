/*
 * Answers guide questions over a read-only SQLite connection opened in the constructor, which also
 * loads the channel table into two maps between ids and integer keys. The programme queries go by
 * key, so an id missing from the maps gets no rows. Shifts are applied in opposite directions: the
 * time asked about is moved back to the guide's own clock, and programmeOf adds the shift to the
 * times it reads.
 */
#include "services/guide/guide_queries.h"

#include "services/guide/guide_files.h"
#include "services/guide/xmltv_limits.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Qt SQL connection names are global to the process, and adding one that is in use would replace
// the other reader's connection.
QAtomicInteger<quint64> readers;

// programmeOf and nowNext read these by position, so a change of order has to be made there too.
constexpr const char* kColumns =
    "channel, start, stop, title, sub_title, description, category, icon, catchup_id";

GuideProgramme programmeOf(const QSqlQuery& q, const QString& channelId, qint64 shift) {
    return {channelId,
            q.value(1).toLongLong() + shift,
            q.value(2).toLongLong() + shift,
            q.value(3).toString(),
            q.value(4).toString(),
            q.value(5).toString(),
            q.value(6).toString(),
            q.value(7).toString(),
            q.value(8).toString()};
}

} // namespace

GuideQueries::GuideQueries(const QString& folder) {
    _connection = QStringLiteral("guide-reader-%1").arg(readers.fetchAndAddRelaxed(1));
    const QString path = GuideFiles::databaseIn(folder);
    // Checked before addDatabase, so that without a guide no connection is registered and the
    // destructor has nothing to remove.
    if (!QFileInfo::exists(path))
        return;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT key, id FROM channel")))
        return;
    while (q.next()) {
        const int key = q.value(0).toInt();
        const QString id = q.value(1).toString();
        _keys.insert(id, key);
        _ids.insert(key, id);
    }
    _open = true;
}

GuideQueries::~GuideQueries() {
    if (QSqlDatabase::contains(_connection)) {
        QSqlDatabase::database(_connection, false).close();
        // The handle used above was a temporary, so none is left here; Qt warns when a connection
        // is removed while in use.
        QSqlDatabase::removeDatabase(_connection);
    }
}

QSqlDatabase GuideQueries::_db() const {
    return QSqlDatabase::database(_connection, false);
}

QList<GuideChannel> GuideQueries::channels() const {
    QList<GuideChannel> out;
    if (!_open)
        return out;
    QSqlQuery q(_db());
    q.setForwardOnly(true);
    // The left join keeps a channel without names as one row with a null name. Ordering by key
    // puts a channel's rows side by side, which the loop relies on, and rowid keeps its names in
    // the order they were inserted.
    if (!q.exec(QStringLiteral("SELECT c.key, c.id, c.icon, n.name FROM channel c LEFT JOIN "
                               "channel_name n ON n.channel = c.key ORDER BY c.key, n.rowid")))
        return out;
    int last = -1;
    while (q.next()) {
        const int key = q.value(0).toInt();
        if (key != last) {
            out.append({q.value(1).toString(), {}, q.value(2).toString()});
            last = key;
        }
        if (!q.value(3).isNull())
            out.last().displayNames.append(q.value(3).toString());
    }
    return out;
}

QHash<QString, NowNext> GuideQueries::nowNext(const QStringList& channelIds, qint64 at,
                                              qint64 shiftSeconds) const {
    QHash<QString, NowNext> out;
    if (!_open)
        return out;
    // With a shift of 3600, asking about 10:00 looks in the guide at 09:00, and a programme stored
    // as 08:30 to 09:30 comes back as 09:30 to 10:30.
    const qint64 t = at - shiftSeconds;
    QString keys;
    for (const QString& id : channelIds) {
        const auto found = _keys.constFind(id);
        if (found == _keys.cend())
            continue;
        // Only integer keys from the map enter the SQL text, for example (3),(7).
        keys += keys.isEmpty() ? QStringLiteral("(%1)").arg(*found)
                               : QStringLiteral(",(%1)").arg(*found);
    }
    if (keys.isEmpty())
        return out;
    // Two index look-ups per channel: the last start at or before t, the first after it.
    const QString sql =
        QStringLiteral("WITH k(key) AS (VALUES %1) SELECT %2 FROM programme WHERE rowid IN ("
                       "SELECT (SELECT rowid FROM programme WHERE channel = k.key AND start <= :t "
                       "AND start > :back ORDER BY start DESC LIMIT 1) FROM k UNION ALL "
                       "SELECT (SELECT rowid FROM programme WHERE channel = k.key AND start > :t "
                       "ORDER BY start LIMIT 1) FROM k)")
            .arg(keys, QLatin1String(kColumns));
    QSqlQuery q(_db());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.bindValue(QStringLiteral(":t"), t);
    // Nothing within the length limit is lost by this bound: a programme of exactly that length
    // starting on it has stopped by t.
    q.bindValue(QStringLiteral(":back"), t - XmltvLimits::kMaxProgrammeSeconds);
    if (!q.exec())
        return out;
    while (q.next()) {
        const QString id = _ids.value(q.value(0).toInt());
        const qint64 start = q.value(1).toLongLong();
        const qint64 stop = q.value(2).toLongLong();
        // The entry is made on a channel's first row, so a channel with no rows is absent from the
        // result.
        NowNext& slot = out[id];
        if (start <= t) {
            // In a gap the latest programme has already stopped, so now stays empty while next may
            // still be set.
            if (stop > t)
                slot.now = programmeOf(q, id, shiftSeconds);
        } else {
            slot.next = programmeOf(q, id, shiftSeconds);
        }
    }
    return out;
}

QList<GuideProgramme> GuideQueries::programmes(const QString& channelId, qint64 from, qint64 to,
                                               qint64 shiftSeconds) const {
    QList<GuideProgramme> out;
    const auto found = _keys.constFind(channelId);
    if (!_open || found == _keys.cend())
        return out;
    QSqlQuery q(_db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM programme WHERE channel = ? AND start > ? AND "
                             "start < ? AND stop > ? ORDER BY start")
                  .arg(QLatin1String(kColumns)));
    const qint64 f = from - shiftSeconds, t = to - shiftSeconds;
    q.addBindValue(*found);
    // The overlap itself is decided by the two values below; this one limits how far back the
    // index on channel and start is scanned.
    q.addBindValue(f - XmltvLimits::kMaxProgrammeSeconds);
    q.addBindValue(t);
    q.addBindValue(f);
    if (!q.exec())
        return out;
    while (q.next())
        out.append(programmeOf(q, channelId, shiftSeconds));
    return out;
}
