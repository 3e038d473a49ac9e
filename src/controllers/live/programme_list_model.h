#pragma once

#include "models/guide_programme.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

// One day of a channel's programmes, by start, each marked against the present: on now, past,
// and past with the archive still holding it (playable).
class ProgrammeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
    // The row on now; -1 when none of the day's is.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY marksChanged FINAL)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        StartRole, // seconds since 1970
        StopRole,
        StartTextRole, // local HH:mm
        StopTextRole,
        DescriptionRole,
        CurrentRole,
        PastRole,
        CatchupRole,
    };

    // Whether the archive plays a programme at the present.
    using Playable = std::function<bool(const GuideProgramme&, qint64 now)>;

    explicit ProgrammeListModel(QObject* parent = nullptr);

    void setPlayable(Playable playable);
    // A new day's programmes; overlapping ones and those without a length are dropped.
    void setProgrammes(QList<GuideProgramme> programmes, qint64 now);
    // The present moved: the marks follow.
    void setNow(qint64 now);

    qint64 now() const { return _now; }
    int currentRow() const;
    const GuideProgramme& programme(int row) const { return _rows.at(row).programme; }
    bool isCurrent(int row) const { return _rows.at(row).current; }
    bool isPast(int row) const { return _rows.at(row).past; }
    bool isCatchup(int row) const { return _rows.at(row).catchup; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void marksChanged();

private:
    struct Row {
        GuideProgramme programme;
        bool current = false;
        bool past = false;
        bool catchup = false;
    };
    // Marks of a row at `now`; true when they changed.
    bool _mark(Row& row) const;

    QList<Row> _rows;
    qint64 _now = 0;
    Playable _playable;
};
