#pragma once

#include "models/live_stream.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class CatalogueModel;
class PersonalLibrary;

// The item list of a browse section: whichever catalogue model holds the shown items (the
// cached catalogue, or the viewer's favourites or recents), plus each row's position in the
// shown list and whether the item is one of the section's favourites, which follows the library.
class BrowseItemModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a browse controller owns its item list")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Roles {
        PositionRole = Qt::UserRole + 100, // from 1, in the shown list (not the channel's num)
        FavoriteRole,
    };
    Q_ENUM(Roles)

    explicit BrowseItemModel(QObject* parent = nullptr);

    // The favourites' kind: "live", "movie" or "series".
    void setSection(const QString& section);
    void setLibrary(PersonalLibrary* library);
    // Shows the rows of `model`.
    void show(CatalogueModel* model);
    const CatalogueModel* shown() const;

    // The channel of a row when the shown list holds channels.
    std::optional<LiveStream> channelAt(int row) const;
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void _favoritesChanged();
    void _countMayHaveChanged();

    QString _section = QStringLiteral("live");
    QPointer<PersonalLibrary> _library;
    int _count = 0;
};
