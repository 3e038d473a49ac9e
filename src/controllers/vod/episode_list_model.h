#pragma once

#include "models/episode.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class PersonalLibrary;

// The episodes of the season a series page shows, with the watched fraction of each that has
// a saved position; the fractions follow the library.
class EpisodeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a series page owns its episode list")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Roles {
        EpisodeIdRole = Qt::UserRole + 1,
        NumberRole,
        TitleRole,
        DurationRole,
        PlotRole,
        ImageRole,
        ProgressRole, // undefined without a resume position
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    void setEpisodes(const QList<Episode>& episodes);
    const QList<Episode>& episodes() const { return _episodes; }
    void setLibrary(PersonalLibrary* library);
    int count() const { return int(_episodes.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void _progressChanged();

    QList<Episode> _episodes;
    QPointer<PersonalLibrary> _library;
};
