#pragma once

#include "models/guide_channel.h"
#include "models/guide_programme.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

// Writes a new guide beside the current one and puts it in place in one rename, so that a
// reader sees the old guide or the new one, never a part. Until commit() the current guide is
// untouched; a writer destroyed without committing removes what it wrote. Uses its own
// connection: create, use and destroy it on one thread.
class GuideWriter {
public:
    explicit GuideWriter(const QString& folder);
    ~GuideWriter();
    GuideWriter(const GuideWriter&) = delete;
    GuideWriter& operator=(const GuideWriter&) = delete;

    bool isOpen() const { return _open; }
    QString error() const { return _error; }

    // Names given twice for one id are added to it.
    bool add(const GuideChannel& channel);
    // A programme whose stop is 0 lasts until the channel's next one; the last such is dropped.
    bool add(const GuideProgramme& programme);

    bool commit();

private:
    int _keyOf(const QString& channelId, const QString& icon);
    bool _fail(const QString& what);
    void _discard();

    QString _folder;
    QString _path;
    QString _connection;
    bool _open = false;
    QString _error;
    QHash<QString, int> _keys;
    std::unique_ptr<QSqlQuery> _insertChannel;
    std::unique_ptr<QSqlQuery> _insertName;
    std::unique_ptr<QSqlQuery> _insertProgramme;
};
