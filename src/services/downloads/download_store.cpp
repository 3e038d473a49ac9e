/*
 * Saves download tasks, their state and their byte ranges in an SQLite file and reads them back.
 * The constructor prepares the file, opens a named connection and brings the schema up to date;
 * only if all of that succeeds does _open become true, and the public operations on records report
 * failure or return nothing without it. Each method looks the connection up by name instead of
 * keeping a handle. Changes touching both tables run in a transaction, and the readers that return
 * records share recordFrom() to turn a row into a record.
 */
#include "services/downloads/download_store.h"

#include "services/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Failures are logged here and otherwise reach the caller only as false or an empty result.
Q_LOGGING_CATEGORY(lcDownloadStore, "ombrix.downloads.store")

namespace {

// Each step brings the schema from its index to the next version.
const QStringList kMigrations[] = {
    {
        QStringLiteral("CREATE TABLE tasks (task_id TEXT PRIMARY KEY, task_group TEXT NOT NULL, "
                       "task TEXT NOT NULL, state TEXT NOT NULL, progress REAL NOT NULL, "
                       "expected_size INTEGER NOT NULL, created INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE parts (task_id TEXT NOT NULL, idx INTEGER NOT NULL, "
                       "range_from INTEGER NOT NULL, range_to INTEGER NOT NULL, "
                       "done INTEGER NOT NULL, PRIMARY KEY (task_id, idx))"),
    },
};

} // namespace

// Qt keeps database connections in a process-wide registry by name, so the random part stops a
// second store from replacing this one's connection.
DownloadStore::DownloadStore(const QString& path, QObject* parent)
    : QObject(parent),
      _connection(QStringLiteral("downloads-") + QUuid::createUuid().toString(QUuid::Id128)) {
    PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    // SQLite gives its journal files the database's own mode: made 0600 before SQLite opens it,
    // and closed again if an older version left it readable.
    if (QFile file(path); !file.exists())
        file.open(QIODevice::WriteOnly, PrivateFiles::kFile);
    // The empty suffix stands for the database file itself; the other two are the journal files
    // SQLite keeps beside it in WAL mode.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        PrivateFiles::restrict(path + suffix);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    db.setDatabaseName(path);
    // Returning here leaves _open false, so the object exists but refuses its work; callers can
    // ask isOpen().
    if (!db.open()) {
        qCWarning(lcDownloadStore) << "cannot open" << path << db.lastError().text();
        return;
    }
    // WAL with NORMAL syncing: a killed process loses nothing committed and never leaves a
    // torn store; only a power cut may drop the last commits.
    // Replaced records are overwritten on disk, not merely forgotten: an old one may hold a
    // password.
    _open = _exec(QStringLiteral("PRAGMA secure_delete=ON")) &&
            _exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
            _exec(QStringLiteral("PRAGMA synchronous=NORMAL")) && _migrate();
}

// The inner block destroys the local handle before removeDatabase() runs. Qt requires that no
// handle to a connection is left when it is removed, otherwise it warns and the connection's
// resources may leak.
DownloadStore::~DownloadStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(_connection);
}

// Runs one statement without bound values. The false passed to database() means that looking the
// connection up does not try to open it.
bool DownloadStore::_exec(const QString& sql) const {
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    if (query.exec(sql))
        return true;
    qCWarning(lcDownloadStore) << sql << query.lastError().text();
    return false;
}

// Compares the version stored in the file with kSchemaVersion and runs the missing steps in order.
// A new SQLite file reports user_version 0, so it runs kMigrations[0] and ends at version 1; a
// file already at 1 skips the loop. A further version needs both a new entry in kMigrations and a
// higher kSchemaVersion.
bool DownloadStore::_migrate() {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return false;
    const int version = query.value(0).toInt();
    if (version > kSchemaVersion) {
        qCWarning(lcDownloadStore) << "records written by a newer version" << version;
        return true; // its tables are a superset as long as versions only add
    }
    for (int v = version; v < kSchemaVersion; ++v) {
        // Each step has its own transaction that also holds the version change. If a statement
        // fails, tables and version roll back together and the next opening repeats the step from
        // a known schema.
        db.transaction();
        bool ok = true;
        for (const QString& sql : kMigrations[v])
            ok = ok && _exec(sql);
        ok = ok && _exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        if (!ok || !db.commit()) {
            db.rollback();
            return false;
        }
    }
    return true;
}

// Writes the whole task as JSON; id, group and creation time are repeated in columns of their own
// so that queries can select and sort by them. An existing row with the same id is replaced.
bool DownloadStore::put(const DownloadRecord& record) {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (!_open || !db.transaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO tasks (task_id, task_group, task, state, progress, expected_size, "
        "created) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(record.task.taskId);
    query.addBindValue(record.task.group);
    query.addBindValue(record.task.toJsonText());
    query.addBindValue(DownloadStates::name(record.state));
    query.addBindValue(record.progress);
    query.addBindValue(record.expectedSize);
    query.addBindValue(record.task.creationTime.toMSecsSinceEpoch());
    // Ranges recorded for an earlier task with this id would not describe the new one, so they go
    // in the same transaction.
    QSqlQuery clear(db);
    clear.prepare(QStringLiteral("DELETE FROM parts WHERE task_id = ?"));
    clear.addBindValue(record.task.taskId);
    // The chain stops at the first failure, and whichever step failed, the rollback below undoes
    // both statements.
    if (query.exec() && clear.exec() && db.commit())
        return true;
    qCWarning(lcDownloadStore) << "put" << query.lastError().text() << clear.lastError().text();
    db.rollback();
    return false;
}

// True means that the statement ran, even if no row has this id.
bool DownloadStore::replaceTask(const DownloadTask& task) {
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("UPDATE tasks SET task = ? WHERE task_id = ?"));
    query.addBindValue(task.toJsonText());
    query.addBindValue(task.taskId);
    return _open && query.exec();
}

bool DownloadStore::compact() {
    return _open && _exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// A single UPDATE is a transaction by itself in SQLite, so none is opened here. As in
// replaceTask(), an unknown id is no error.
bool DownloadStore::setState(const QString& taskId, DownloadState state) {
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("UPDATE tasks SET state = ? WHERE task_id = ?"));
    query.addBindValue(DownloadStates::name(state));
    query.addBindValue(taskId);
    return _open && query.exec();
}

// Writes the progress and the ranges in one transaction, because a later run continues from the
// ranges and they must agree with the figure shown. The given list replaces the stored one
// entirely; an empty list leaves no ranges.
bool DownloadStore::saveProgress(const QString& taskId, double progress, qint64 expectedSize,
                                 const QList<DownloadPart>& parts) {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (!_open || !db.transaction())
        return false;
    bool ok = true;
    QSqlQuery update(db);
    update.prepare(
        QStringLiteral("UPDATE tasks SET progress = ?, expected_size = ? WHERE task_id = ?"));
    update.addBindValue(progress);
    update.addBindValue(expectedSize);
    update.addBindValue(taskId);
    ok = update.exec();
    // The old rows are deleted first because the number of ranges can change: saving 2 over 4 by
    // index alone would leave rows 2 and 3 behind.
    QSqlQuery clear(db);
    clear.prepare(QStringLiteral("DELETE FROM parts WHERE task_id = ?"));
    clear.addBindValue(taskId);
    ok = ok && clear.exec();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO parts (task_id, idx, range_from, range_to, done) VALUES (?, ?, ?, ?, ?)"));
    // The loop ends at the first failed insert. After each exec() positional binding starts again
    // at the first placeholder, so one prepared statement serves all the parts.
    for (qsizetype i = 0; ok && i < parts.size(); ++i) {
        insert.addBindValue(taskId);
        // The list position is stored because parts() sorts by it to restore the order.
        insert.addBindValue(int(i));
        insert.addBindValue(parts[i].from);
        // An open end is stored as −1, just as in the struct.
        insert.addBindValue(parts[i].to);
        insert.addBindValue(parts[i].done);
        ok = insert.exec();
    }
    if (ok && db.commit())
        return true;
    qCWarning(lcDownloadStore) << "progress of" << taskId << "not saved";
    db.rollback();
    return false;
}

// Deletes the task and its ranges together. The schema has no foreign key that would remove the
// ranges with the task. Removing an unknown id succeeds.
bool DownloadStore::remove(const QString& taskId) {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (!_open || !db.transaction())
        return false;
    QSqlQuery tasks(db);
    tasks.prepare(QStringLiteral("DELETE FROM tasks WHERE task_id = ?"));
    tasks.addBindValue(taskId);
    QSqlQuery parts(db);
    parts.prepare(QStringLiteral("DELETE FROM parts WHERE task_id = ?"));
    parts.addBindValue(taskId);
    if (tasks.exec() && parts.exec() && db.commit())
        return true;
    db.rollback();
    return false;
}

namespace {

// Relies on the column order task, state, progress, expected_size, so every SELECT that feeds it
// must keep that order. The query must already stand on a row.
std::optional<DownloadRecord> recordFrom(const QSqlQuery& query) {
    std::optional<DownloadTask> task = DownloadTask::fromJsonText(query.value(0).toString());
    const std::optional<DownloadState> state = DownloadStates::fromName(query.value(1).toString());
    // A row whose JSON or state name cannot be read yields nothing; the list readers leave it out
    // and go on with the next.
    if (!task || !state)
        return std::nullopt;
    return DownloadRecord{*task, *state, query.value(2).toDouble(), query.value(3).toLongLong()};
}

} // namespace

// The empty result covers a closed store, a failed query, an unknown id and an unreadable row
// alike.
std::optional<DownloadRecord> DownloadStore::record(const QString& taskId) const {
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(
        QStringLiteral("SELECT task, state, progress, expected_size FROM tasks WHERE task_id = ?"));
    query.addBindValue(taskId);
    if (!_open || !query.exec() || !query.next())
        return std::nullopt;
    return recordFrom(query);
}

// Newest tasks come first. An empty list can also mean that the store is closed or the query
// failed.
QList<DownloadRecord> DownloadStore::records(const QString& group) const {
    QList<DownloadRecord> out;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("SELECT task, state, progress, expected_size FROM tasks WHERE "
                                 "task_group = ? ORDER BY created DESC"));
    query.addBindValue(group);
    if (!_open || !query.exec())
        return out;
    while (query.next())
        if (std::optional<DownloadRecord> r = recordFrom(query))
            out << *r;
    return out;
}

// No order is requested, so callers must not rely on one.
QList<DownloadRecord> DownloadStore::all() const {
    QList<DownloadRecord> out;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    if (!_open ||
        !query.exec(QStringLiteral("SELECT task, state, progress, expected_size FROM tasks")))
        return out;
    while (query.next())
        if (std::optional<DownloadRecord> r = recordFrom(query))
            out << *r;
    return out;
}

// Oldest tasks come first, the reverse of records(). The state names in the SQL repeat
// DownloadStates::isUnfinished() and the name table by hand, so a change to either has to be made
// here too.
QList<DownloadRecord> DownloadStore::unfinished() const {
    QList<DownloadRecord> out;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    if (!_open || !query.exec(QStringLiteral(
                      "SELECT task, state, progress, expected_size FROM tasks WHERE state IN "
                      "('enqueued', 'running', 'waitingToRetry') ORDER BY created")))
        return out;
    while (query.next())
        if (std::optional<DownloadRecord> r = recordFrom(query))
            out << *r;
    return out;
}

// Sorting by idx gives the ranges back in the order saveProgress() received them.
QList<DownloadPart> DownloadStore::parts(const QString& taskId) const {
    QList<DownloadPart> out;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral(
        "SELECT range_from, range_to, done FROM parts WHERE task_id = ? ORDER BY idx"));
    query.addBindValue(taskId);
    if (!_open || !query.exec())
        return out;
    // The selected columns follow the field order of DownloadPart: from, to, done.
    while (query.next())
        out << DownloadPart{query.value(0).toLongLong(), query.value(1).toLongLong(),
                            query.value(2).toLongLong()};
    return out;
}
