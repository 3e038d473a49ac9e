#pragma once

#include "controllers/browse/category_list_model.h"
#include "models/category.h"
#include "services/accounts/personal_library.h"
#include "services/catalogue/catalogue_index.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class Translator;

// The category column of one browse section ("live", "movie" or "series"): the server's
// categories as the viewer's library filters and orders them, the item count of each from the
// catalogue's index, and the rows shown: the section's own pseudo-categories, "all", then each
// visible category.
class BrowseCategories {
public:
    static inline const QString kAll = QStringLiteral("all");

    // A row ahead of "all" made from the viewer's library, so its count is always known.
    struct Pseudo {
        QString id;
        QString labelKey;
        QString icon;
        int count = 0;
    };

    explicit BrowseCategories(QString section) : _section(std::move(section)) {}

    QString section() const { return _section; }
    void setSection(const QString& section) { _section = section; }
    void setLibrary(PersonalLibrary* library) { _library = library; }

    CategoryListModel* rows() { return &_rows; }

    // None until the server's list arrives, and after it failed.
    bool loaded() const { return _server.has_value(); }
    void setServer(std::optional<QList<Category>> categories) { _server = std::move(categories); }
    // In the viewer's order.
    QStringList visibleIds() const;
    // What the section shows first: its first visible category not in `skipped`, else "all".
    QString firstId(const QSet<QString>& skipped = {}) const;

    // Filters and orders the server's list again; true when the visible ids or their order
    // changed. Without `index` the counts wait for countFrom().
    bool updateVisible(const CatalogueIndex* index);
    // A new catalogue arrived.
    void countFrom(const CatalogueIndex& index);
    // Labels are translation keys; without a translator the keys show. The categories in
    // `locked` are marked so.
    void rebuild(const QList<Pseudo>& own, const Translator* translator,
                 const QSet<QString>& locked = {});

    bool hasCustomOrder() const;
    // Moves a visible category by delta places in the viewer's order.
    void move(const QString& id, int delta);
    void resetOrder();

private:
    std::optional<int> _countOf(const QString& id) const;

    QString _section;
    QPointer<PersonalLibrary> _library;
    std::optional<QList<Category>> _server;
    QList<Category> _visible;
    CategoryCounts _counts;
    CategoryListModel _rows;
};
