#pragma once

#include "controllers/guide/guide_cell.h"
#include "models/guide_programme.h"
#include "models/live_stream.h"
#include "services/guide/guide_source.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

// The TV guide grid: a row per channel, each with the programmes of one window of time. Rows
// are loaded only when asked for (a delegate on screen), and only for the window: a guide of
// thousands of channels over a week costs what the visible part costs. A new window, guide or
// present drops what was loaded and the rows on screen ask again.
class GuideGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qint64 windowStart READ windowStart NOTIFY windowChanged FINAL)
    Q_PROPERTY(int windowMinutes READ windowMinutes NOTIFY windowChanged FINAL)
    Q_PROPERTY(qint64 now READ now NOTIFY nowChanged FINAL)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Role {
        StreamIdRole = Qt::UserRole + 1,
        NameRole,
        NumberRole,
        LogoRole,
        ArchivedRole,
        CellsRole,  // [{title, start, stop, x, width, current, past, catchup, times}]
        LoadedRole, // the window's programmes are in
    };

    // A channel's programmes overlapping [from, to), by start.
    using Source = std::function<QFuture<QList<GuideProgramme>>(const QString& guideId, qint64 from,
                                                                qint64 to)>;

    explicit GuideGridModel(QObject* parent = nullptr);

    void setSource(Source source);
    // The channels in order, each with its place in the guide (an empty channel: none). A
    // channel's shift moves its guide's times; the source is asked in the guide's own.
    void setChannels(QList<LiveStream> channels, QList<GuideLink> links);
    void setChannels(QList<LiveStream> channels, const QStringList& guideIds);
    void setWindow(qint64 start, int minutes);
    void setNow(qint64 now);
    // The guide behind the source changed.
    void reload();

    qint64 windowStart() const { return _windowStart; }
    int windowMinutes() const { return _windowMinutes; }
    qint64 windowEnd() const { return _windowStart + qint64(_windowMinutes) * 60; }
    qint64 now() const { return _now; }

    const LiveStream& channel(int row) const { return _channels.at(row); }
    bool isLoaded(int row) const { return _cells.contains(row); }
    QList<GuideCell> cells(int row) const { return _cells.value(row); }
    // The loaded programme of the row that runs at `at`.
    std::optional<GuideCell> cellAt(int row, qint64 at) const;
    // Asks for the row's programmes unless they are in or on their way.
    void load(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void windowChanged();
    void nowChanged();
    void countChanged();
    void rowLoaded(int row);

private:
    GuideCell _place(const GuideProgramme& programme, const LiveStream& channel) const;
    void _take(int row, int generation, QList<GuideProgramme> programmes);
    void _drop();

    Source _source;
    QList<LiveStream> _channels;
    QList<GuideLink> _links;
    qint64 _windowStart = 0;
    int _windowMinutes = 180;
    qint64 _now = 0;
    int _generation = 0; // answers for an older window or guide are dropped
    QHash<int, QList<GuideCell>> _cells;
    mutable QSet<int> _asked;
};
