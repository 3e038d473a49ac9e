#pragma once

#include "models/live_stream.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class CatalogueModel;
class PersonalLibrary;

// The channel list of the live screen: whichever catalogue model holds the shown channels (the
// cached catalogue, or the viewer's favourites or recents), plus each row's position in the
// shown list and whether the channel is a favourite, which follows the library.
class LiveChannelModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the live screen's controller owns its channel list")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Roles {
        PositionRole = Qt::UserRole + 100, // from 1, in the shown list (not the channel's num)
        FavoriteRole,
    };
    Q_ENUM(Roles)

    explicit LiveChannelModel(QObject* parent = nullptr);

    void setLibrary(PersonalLibrary* library);
    // Shows the rows of `model` (a catalogue model over channels).
    void show(CatalogueModel* model);

    std::optional<LiveStream> channelAt(int row) const;
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void _favoritesChanged();
    void _countMayHaveChanged();

    QPointer<PersonalLibrary> _library;
    int _count = 0;
};
