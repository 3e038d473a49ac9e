#pragma once

#include "controllers/browse/browse_categories.h"
#include "controllers/browse/browse_item_model.h"
#include "controllers/browse/browse_section.h"
#include "controllers/browse/catalogue_model.h"
#include "controllers/browse/category_list_model.h"
#include "models/saved_item.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

class AccountSession;
class LockedCategories;
class Settings;
class Translator;
class CatalogueProvider;
class SnapshotCatalogues;
Q_MOC_INCLUDE("services/accounts/account_session.h")
Q_MOC_INCLUDE("services/settings/settings.h")
Q_MOC_INCLUDE("l10n/translator.h")
Q_MOC_INCLUDE("services/parental/locked_categories.h")

// What a browse section (live, movies or series) shows: its recents and favourites rows, "all"
// and the visible categories in the viewer's order, each with its count; the items of the
// selection or of a search over every visible category, in the section's sort mode where it
// sorts. The whole list is asked for once (the client caches it): every category, "all", the
// search and the counts are worked out from it and from the orders its index already holds.
class BrowseController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    // Where the stream format, the sort modes and the labels come from.
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY servicesChanged FINAL)
    // What the parental lock leaves out: its categories show locked, "all", the search and the
    // saved rows go without their items.
    Q_PROPERTY(LockedCategories* locked READ locked WRITE setLocked NOTIFY servicesChanged FINAL)
    // "live", "movie" or "series"; set once, before the screen is complete.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged FINAL)
    Q_PROPERTY(CategoryListModel* categories READ categories CONSTANT FINAL)
    Q_PROPERTY(BrowseItemModel* items READ items CONSTANT FINAL)
    // A category id, the recents' or the favourites' id, or "all"; empty until the categories
    // arrive.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedIdChanged FINAL)
    // The trimmed search text; not empty: the items are the search's results.
    Q_PROPERTY(QString query READ query NOTIFY queryChanged FINAL)
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY categoriesStateChanged FINAL)
    // A translation key; empty without an error.
    Q_PROPERTY(QString categoriesError READ categoriesError NOTIFY categoriesStateChanged FINAL)
    Q_PROPERTY(bool itemsLoading READ itemsLoading NOTIFY itemsStateChanged FINAL)
    Q_PROPERTY(QString itemsError READ itemsError NOTIFY itemsStateChanged FINAL)
    Q_PROPERTY(bool hasCustomOrder READ hasCustomOrder NOTIFY categoriesStateChanged FINAL)
    // The recents ("Recent", "Continue watching") are shown: their rows can be taken off them.
    Q_PROPERTY(bool recentsShown READ recentsShown NOTIFY selectedIdChanged FINAL)
    // "Updated 5 min ago" while the shown lists are those kept from an earlier run and the
    // server's are on their way or could not be had; empty otherwise.
    Q_PROPERTY(QString copyNote READ copyNote NOTIFY copyNoteChanged FINAL)

public:
    static inline const QString kAll = BrowseCategories::kAll;

    explicit BrowseController(QObject* parent = nullptr);
    ~BrowseController() override;

    AccountSession* session() const;
    void setSession(AccountSession* session);
    Settings* settings() const;
    void setSettings(Settings* settings);
    Translator* translator() const;
    void setTranslator(Translator* translator);
    LockedCategories* locked() const;
    void setLocked(LockedCategories* locked);
    QString section() const { return _section->key; }
    void setSection(const QString& section);

    CategoryListModel* categories() { return _categories.rows(); }
    BrowseItemModel* items() { return &_items; }
    QString selectedId() const { return _selectedId; }
    QString query() const { return _query; }
    bool categoriesLoading() const { return !_categories.loaded() && _categoriesError.isEmpty(); }
    QString categoriesError() const { return _categoriesError; }
    bool itemsLoading() const { return _itemsLoading; }
    QString itemsError() const { return _itemsError; }
    bool hasCustomOrder() const { return _categories.hasCustomOrder(); }
    bool recentsShown() const { return _selectedId == _section->recents.id; }
    QString copyNote() const { return _copyNote; }

    // Loads the categories and the list; QML does this once the screen is complete.
    void start();

    // A locked category is not selected: pinNeeded asks for the PIN first.
    Q_INVOKABLE void selectCategory(const QString& id);
    Q_INVOKABLE void search(const QString& text);
    // The sort mode of the section was changed: the shown list is ordered again.
    Q_INVOKABLE void resort();
    Q_INVOKABLE void toggleFavorite(int row);
    // Takes a shown row of the recents off them.
    Q_INVOKABLE void removeFromRecents(int row);
    // The record of a shown row (a LiveStream, VodStream or Series) for its detail page;
    // invalid out of range.
    Q_INVOKABLE QVariant entryAt(int row) const;
    // A row for the preview: "id", "name", "logo"; empty out of range.
    Q_INVOKABLE QVariantMap previewAt(int row) const;
    // The shown list as play items (PlayItem maps); the player starts at `row`. Empty when
    // `row` is not shown or the section's rows open pages.
    Q_INVOKABLE QVariantList playItems(int row) const;
    // Moves a visible category by delta places in the viewer's order.
    Q_INVOKABLE void moveCategory(const QString& id, int delta);
    Q_INVOKABLE void resetOrder();
    Q_INVOKABLE void retryCategories();
    Q_INVOKABLE void retryItems();
    // The shown row the viewer is on, so that it is found again by its id when the lists are
    // replaced under it.
    Q_INVOKABLE void noteFocus(int row);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void sessionChanged();
    void servicesChanged();
    void sectionChanged();
    void selectedIdChanged();
    void queryChanged();
    void categoriesStateChanged();
    void itemsStateChanged();
    void copyNoteChanged();
    // The lists are about to be replaced by the server's (the view keeps its place).
    void itemsReplacing();
    // The lists were replaced by the server's: the row the noted item is on now (else the noted
    // row, within the list), for the view to keep the viewer there.
    void itemsReplaced(int focusRow);
    void pinNeeded(const QString& categoryId);

private:
    void _loadCategories();
    void _loadListing();
    void _clientChanged();
    void _watchSnapshots();
    void _replaceLists();
    void _keepFocus();
    void _updateCopyNote();
    void _libraryChanged();
    void _lockChanged();
    QSet<QString> _leftOut() const;
    void _rebuildCategories();
    void _showItems();
    void _setItemsState(bool loading, const QString& error);
    QList<SavedItem> _savedOf(const QString& id) const;
    QString _sortMode() const;
    const CatalogueIndex* _index() const;
    // The account state is read here only: its lists' source, its library.
    std::shared_ptr<CatalogueProvider> _api() const;
    PersonalLibrary* _library() const;

    const BrowseSection* _section;
    QPointer<AccountSession> _session;
    QPointer<Settings> _settings;
    QPointer<Translator> _translator;
    QPointer<LockedCategories> _locked;
    bool _started = false;

    BrowseCategories _categories;
    QString _categoriesError;
    BrowseListing _listing;
    QString _listingError;

    QString _selectedId;
    QString _query;
    bool _itemsLoading = true;
    QString _itemsError;
    // The favourites or recents shown, to tell whether a library change touches the list.
    std::optional<QList<SavedItem>> _savedShown;

    QPointer<SnapshotCatalogues> _snapshots;
    QString _copyNote;
    QTimer _copyNoteTimer;
    // The item the viewer is on, by id and row, and whether a replacement waits to put it back.
    QString _focusedId;
    int _focusedRow = -1;
    bool _restoreFocus = false;
    // The replacement's answers still awaited.
    bool _replacingCategories = false;
    bool _replacingListing = false;

    CatalogueModel _listed; // the cached list: a category, "all", a search
    CatalogueModel _saved;  // favourites or recents, in the library's order or sorted
    BrowseItemModel _items;
};
