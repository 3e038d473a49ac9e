#pragma once

#include "models/guide_channel.h"
#include "models/guide_programme.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The programme on a channel at a time and the one after it.
struct NowNext {
    std::optional<GuideProgramme> now;
    std::optional<GuideProgramme> next;

    bool operator==(const NowNext&) const = default;
};

// Reads the current guide of a store's folder, as it was when opened: a guide put in place
// later is seen by the next GuideQueries. Uses its own connection: create, use and destroy it on
// one thread (a worker's, for the UI's sake), gone before the application object is (Qt SQL then
// closes every connection from the main thread). Without a guide it is closed and answers
// nothing.
//
// `shiftSeconds` is the playlist's tvg-shift: the guide's times are moved by it, both the time
// asked about and the times answered.
class GuideQueries {
public:
    explicit GuideQueries(const QString& folder);
    ~GuideQueries();
    GuideQueries(const GuideQueries&) = delete;
    GuideQueries& operator=(const GuideQueries&) = delete;

    bool isOpen() const { return _open; }

    QList<GuideChannel> channels() const;
    // For each channel id the guide knows: what runs at `at` (the latest programme started by
    // then that has not stopped) and the first programme starting after `at`.
    QHash<QString, NowNext> nowNext(const QStringList& channelIds, qint64 at,
                                    qint64 shiftSeconds = 0) const;
    // The channel's programmes that overlap [from, to), by start: for a day, from its midnight
    // to the next.
    QList<GuideProgramme> programmes(const QString& channelId, qint64 from, qint64 to,
                                     qint64 shiftSeconds = 0) const;

private:
    QSqlDatabase _db() const;

    QString _connection;
    bool _open = false;
    QHash<QString, int> _keys; // channel id -> key
    QHash<int, QString> _ids;
};
