/*
 * Builds a complete guide database under a temporary name and renames it over the current one. The
 * constructor creates the tables and begins one transaction, both add overloads insert through
 * statements prepared once, and commit builds the indexes, settles the stop times and swaps the
 * file in. A failure records its text and closes the writer, after which add and commit return
 * false. The destructor cleans up what commit did not put in place.
 */
#include "services/guide/guide_writer.h"

#include "services/catalogue/folded_names.h"
#include "services/guide/guide_files.h"
#include "services/guide/guide_names.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>

#include <cstdio>
#include <unistd.h>

namespace {

QAtomicInteger<quint64> writers;

} // namespace

GuideWriter::GuideWriter(const QString& folder) : _folder(folder) {
    const quint64 n = writers.fetchAndAddRelaxed(1);
    _connection = QStringLiteral("guide-writer-%1").arg(n);
    // The process id and the count keep two writers from sharing a file, and staying in the same
    // folder keeps the later rename within one file system.
    _path = GuideFiles::databaseIn(folder) +
            QStringLiteral(".new-%1-%2").arg(QCoreApplication::applicationPid()).arg(n);
    QDir().mkpath(folder);
    // A file left by an earlier process with the same id would make the CREATE TABLE statements
    // fail.
    QFile::remove(_path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
        db.setDatabaseName(_path);
        if (!db.open()) {
            _fail(db.lastError().text());
            return;
        }
        QSqlQuery q(db);
        // A file nobody reads until it is complete: no journal, no syncing on each write.
        for (const char* sql :
             {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF", "PRAGMA cache_size=-16384",
              "CREATE TABLE channel(key INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, icon TEXT)",
              "CREATE TABLE channel_name(channel INTEGER NOT NULL, name TEXT NOT NULL, "
              "folded TEXT NOT NULL)",
              "CREATE TABLE programme(channel INTEGER NOT NULL, start INTEGER NOT NULL, "
              "stop INTEGER NOT NULL, title TEXT, sub_title TEXT, description TEXT, "
              "category TEXT, icon TEXT, catchup_id TEXT)",
              "BEGIN"})
            if (!q.exec(QLatin1String(sql))) {
                _fail(q.lastError().text());
                return;
            }
        // These outlive the block and hold on to the connection, so both _discard and commit reset
        // them before removing it.
        _insertChannel = std::make_unique<QSqlQuery>(db);
        _insertName = std::make_unique<QSqlQuery>(db);
        _insertProgramme = std::make_unique<QSqlQuery>(db);
        if (!_insertChannel->prepare(
                QStringLiteral("INSERT INTO channel(key, id, icon) VALUES (?, ?, ?)")) ||
            !_insertName->prepare(QStringLiteral(
                "INSERT INTO channel_name(channel, name, folded) VALUES (?, ?, ?)")) ||
            !_insertProgramme->prepare(
                QStringLiteral("INSERT INTO programme VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
            _fail(db.lastError().text());
            return;
        }
    }
    _open = true;
}

GuideWriter::~GuideWriter() {
    _discard();
}

void GuideWriter::_discard() {
    _insertChannel.reset();
    _insertName.reset();
    _insertProgramme.reset();
    if (QSqlDatabase::contains(_connection)) {
        QSqlDatabase::database(_connection, false).close();
        QSqlDatabase::removeDatabase(_connection);
    }
    if (!_path.isEmpty())
        QFile::remove(_path);
    _open = false;
}

// Returns false so that a caller can record the error and give up in one statement.
bool GuideWriter::_fail(const QString& what) {
    _error = what;
    _open = false;
    return false;
}

// Gives the channel's key, writing its row on first sight, or 0 on failure. Keys count up from 1,
// so 0 is free to mean that.
int GuideWriter::_keyOf(const QString& channelId, const QString& icon) {
    const auto found = _keys.constFind(channelId);
    if (found != _keys.cend())
        return *found;
    const int key = int(_keys.size()) + 1;
    _insertChannel->bindValue(0, key);
    _insertChannel->bindValue(1, channelId);
    _insertChannel->bindValue(2, icon);
    if (!_insertChannel->exec()) {
        _fail(_insertChannel->lastError().text());
        return 0;
    }
    _keys.insert(channelId, key);
    return key;
}

bool GuideWriter::add(const GuideChannel& channel) {
    if (!_open)
        return false;
    // A channel named again (or first met in a programme) keeps its first icon.
    const int key = _keyOf(channel.id, channel.icon);
    if (!key)
        return false;
    for (const QString& name : channel.displayNames) {
        _insertName->bindValue(0, key);
        _insertName->bindValue(1, name);
        _insertName->bindValue(2, GuideNames::fold(name));
        if (!_insertName->exec())
            return _fail(_insertName->lastError().text());
    }
    return true;
}

bool GuideWriter::add(const GuideProgramme& p) {
    if (!_open)
        return false;
    // A programme may come before its channel is declared, so the channel row is made here if
    // needed.
    const int key = _keyOf(p.channelId, QString());
    if (!key)
        return false;
    QSqlQuery& q = *_insertProgramme;
    // The positions follow the column order of CREATE TABLE programme, because the INSERT names no
    // columns.
    q.bindValue(0, key);
    q.bindValue(1, p.start);
    q.bindValue(2, p.stop);
    q.bindValue(3, p.title);
    q.bindValue(4, p.subTitle);
    q.bindValue(5, p.description);
    q.bindValue(6, p.category);
    q.bindValue(7, p.icon);
    q.bindValue(8, p.catchupId);
    if (!q.exec())
        return _fail(q.lastError().text());
    return true;
}

bool GuideWriter::commit() {
    if (!_open)
        return false;
    _insertChannel.reset();
    _insertName.reset();
    _insertProgramme.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        QSqlQuery q(db);
        // The order matters: the index makes finding a channel's next start cheap, the UPDATE
        // fills in open stops, and only then can the DELETE tell which programmes have no length.
        // With starts at 100 and 200 and both stops 0, the first gets stop 200, while the second
        // finds no later start, stays at 0 and is deleted.
        for (const char* sql :
             {"CREATE INDEX programme_at ON programme(channel, start)",
              // Open-ended programmes last until the next one of their channel.
              "UPDATE programme SET stop = coalesce((SELECT MIN(n.start) FROM programme n WHERE "
              "n.channel = programme.channel AND n.start > programme.start), 0) WHERE stop = 0",
              "DELETE FROM programme WHERE stop <= start",
              "CREATE INDEX channel_name_folded ON channel_name(folded)", "COMMIT"})
            if (!q.exec(QLatin1String(sql)))
                return _fail(q.lastError().text());
        db.close();
    }
    // Runs after the block, when db and q are gone and no handle uses the connection any more.
    QSqlDatabase::removeDatabase(_connection);
    // On disk before it takes the current guide's name, so a crash leaves one or the other.
    {
        QFile file(_path);
        if (file.open(QIODevice::ReadOnly))
            ::fsync(file.handle());
    }
    const QString target = GuideFiles::databaseIn(_folder);
    // On POSIX this replaces an existing target in one step, where QFile::rename refuses if the
    // target exists. A reader with the old database open goes on reading the old file.
    if (std::rename(QFile::encodeName(_path).constData(), QFile::encodeName(target).constData()) !=
        0)
        return _fail(QStringLiteral("cannot put the new guide in place"));
    // The temporary name no longer exists, and an empty path tells _discard there is no file to
    // remove.
    _path.clear();
    _open = false;
    return true;
}
