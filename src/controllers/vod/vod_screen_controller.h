#pragma once

#include "controllers/browse/browse_categories.h"
#include "controllers/browse/catalogue_model.h"
#include "controllers/browse/category_list_model.h"
#include "l10n/translator.h"
#include "models/category.h"
#include "models/saved_item.h"
#include "services/catalogue/catalogue.h"
#include "services/settings/settings.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

class AccountSession;
class XtreamApi;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// What the movies or the series section shows: the pseudo-categories "resume", "fav" and "all"
// and the visible categories in the viewer's order with their counts, and the posters of the
// selection, or of a search over every visible category, in the section's sort mode. "resume"
// keeps the library's order (newest first); everything else is sorted.
// The whole list is asked for once (the client caches it): every category, "all", the search
// and the counts are worked out from it and from the orders its index already holds.
class VodScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY servicesChanged FINAL)
    // "movie" or "series"; set once, before the screen is complete.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged FINAL)
    Q_PROPERTY(CategoryListModel* categories READ categories CONSTANT FINAL)
    Q_PROPERTY(CatalogueModel* items READ items CONSTANT FINAL)
    // A category id, "resume", "fav" or "all"; empty until the categories arrive.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedIdChanged FINAL)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged FINAL)
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY categoriesStateChanged FINAL)
    // A translation key; empty without an error.
    Q_PROPERTY(QString categoriesError READ categoriesError NOTIFY categoriesStateChanged FINAL)
    Q_PROPERTY(bool itemsLoading READ itemsLoading NOTIFY itemsStateChanged FINAL)
    Q_PROPERTY(QString itemsError READ itemsError NOTIFY itemsStateChanged FINAL)
    Q_PROPERTY(bool hasCustomOrder READ hasCustomOrder NOTIFY categoriesStateChanged FINAL)
    // "Continue watching" is shown: its tiles can be taken off it.
    Q_PROPERTY(bool resumeShown READ resumeShown NOTIFY selectedIdChanged FINAL)

public:
    static inline const QString kResume = QStringLiteral("resume");
    static inline const QString kFavorites = QStringLiteral("fav");
    static inline const QString kAll = QStringLiteral("all");
    static inline const QString kMovie = QStringLiteral("movie");
    static inline const QString kSeries = QStringLiteral("series");

    explicit VodScreenController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    QString section() const { return _categories.section(); }
    void setSection(const QString& section);
    // Where the sort modes and the labels come from; QML finds them through start-up.
    void setServices(Settings* settings, Translator* translator);
    Settings* settings() const { return _settings; }
    void setSettings(Settings* settings) { setServices(settings, _translator); }
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator) { setServices(_settings, translator); }

    CategoryListModel* categories() { return _categories.rows(); }
    CatalogueModel* items() { return &_items; }
    QString selectedId() const { return _selectedId; }
    QString query() const { return _query; }
    bool categoriesLoading() const { return !_categories.loaded() && _categoriesError.isEmpty(); }
    QString categoriesError() const { return _categoriesError; }
    bool itemsLoading() const { return _itemsLoading; }
    QString itemsError() const { return _itemsError; }
    bool hasCustomOrder() const { return _categories.hasCustomOrder(); }
    bool resumeShown() const { return _selectedId == kResume; }

    // Loads the categories and the list; QML does this once the screen is complete.
    void start();

    Q_INVOKABLE void selectCategory(const QString& id);
    Q_INVOKABLE void search(const QString& text);
    // The sort mode of the section was changed: the shown list is ordered again.
    Q_INVOKABLE void resort();
    // The record of a shown row (a VodStream or a Series) for its detail page; invalid out of
    // range.
    Q_INVOKABLE QVariant entryAt(int row) const { return _items.entryAt(row); }
    Q_INVOKABLE void moveCategory(const QString& id, int delta);
    Q_INVOKABLE void resetOrder();
    Q_INVOKABLE void retryCategories();
    Q_INVOKABLE void retryItems();
    // Takes a shown row of "Continue watching" off it (and off the recents).
    Q_INVOKABLE void removeFromResume(int row);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sessionChanged();
    void servicesChanged();
    void sectionChanged();
    void selectedIdChanged();
    void queryChanged();
    void categoriesStateChanged();
    void itemsStateChanged();

private:
    bool _isSeries() const { return section() == kSeries; }
    void _loadCategories();
    void _loadCatalogue();
    void _clientChanged();
    void _catalogueArrived();
    void _libraryChanged();
    void _rebuildCategories();
    void _showItems();
    void _showSaved(const QList<SavedItem>& saved, const QString& mode);
    void _showCatalogue();
    void _setItemsState(bool loading, const QString& error);
    QList<SavedItem> _savedOf(const QString& id) const;
    QString _sortMode() const;
    const CatalogueIndex* _index() const;
    bool _isCurrent(const std::shared_ptr<XtreamApi>& api) const;

    QPointer<AccountSession> _session;
    QPointer<Settings> _settings;
    QPointer<Translator> _translator;
    bool _started = false;

    BrowseCategories _categories{kMovie};
    QString _categoriesError;
    std::optional<VodCatalogue> _movies;
    std::optional<SeriesCatalogue> _series;
    QString _catalogueError;

    QString _selectedId;
    QString _query;
    bool _itemsLoading = true;
    QString _itemsError;
    // The viewer's items shown instead of the catalogue, to tell whether a library change
    // touches the list.
    std::optional<QList<SavedItem>> _savedShown;
    bool _catalogueShown = false;

    CatalogueModel _items;
};
