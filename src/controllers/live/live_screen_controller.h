#pragma once

#include "controllers/browse/browse_categories.h"
#include "controllers/browse/catalogue_model.h"
#include "controllers/browse/category_list_model.h"
#include "controllers/live/live_channel_model.h"
#include "l10n/translator.h"
#include "models/category.h"
#include "models/saved_item.h"
#include "services/catalogue/catalogue.h"
#include "services/settings/settings.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

class AccountSession;
class XtreamApi;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// What the live section shows: the pseudo-categories "recent", "fav" and "all" and the visible
// live categories in the viewer's order, each with its channel count; the channels of the
// selection or of a search over every visible category; and the play items of the shown list.
// The full channel list is asked for once (the client caches it); every category, "all", the
// search and the counts are worked out from it.
class LiveScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY servicesChanged FINAL)
    Q_PROPERTY(
        Translator* translator READ translator WRITE setTranslator NOTIFY servicesChanged FINAL)
    Q_PROPERTY(CategoryListModel* categories READ categories CONSTANT FINAL)
    Q_PROPERTY(LiveChannelModel* channels READ channels CONSTANT FINAL)
    // A category id, "recent", "fav" or "all"; empty until the categories arrive.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedIdChanged FINAL)
    // The trimmed search text; not empty: the channels are the search's results.
    Q_PROPERTY(QString query READ query NOTIFY queryChanged FINAL)
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY categoriesStateChanged FINAL)
    // A translation key; empty without an error.
    Q_PROPERTY(QString categoriesError READ categoriesError NOTIFY categoriesStateChanged FINAL)
    Q_PROPERTY(bool channelsLoading READ channelsLoading NOTIFY channelsStateChanged FINAL)
    Q_PROPERTY(QString channelsError READ channelsError NOTIFY channelsStateChanged FINAL)
    Q_PROPERTY(bool hasCustomOrder READ hasCustomOrder NOTIFY categoriesStateChanged FINAL)
    // "Recent" is shown: its channels can be taken off it.
    Q_PROPERTY(bool recentShown READ recentShown NOTIFY selectedIdChanged FINAL)

public:
    static inline const QString kRecent = QStringLiteral("recent");
    static inline const QString kFavorites = QStringLiteral("fav");
    static inline const QString kAll = QStringLiteral("all");

    explicit LiveScreenController(QObject* parent = nullptr);
    ~LiveScreenController() override;

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    // Where the stream format and the labels come from; QML finds them through start-up.
    void setServices(Settings* settings, Translator* translator);
    Settings* settings() const { return _settings; }
    void setSettings(Settings* settings) { setServices(settings, _translator); }
    Translator* translator() const { return _translator; }
    void setTranslator(Translator* translator) { setServices(_settings, translator); }

    CategoryListModel* categories() { return _categories.rows(); }
    LiveChannelModel* channels() { return &_channels; }
    QString selectedId() const { return _selectedId; }
    QString query() const { return _query; }
    bool categoriesLoading() const { return !_categories.loaded() && _categoriesError.isEmpty(); }
    QString categoriesError() const { return _categoriesError; }
    bool channelsLoading() const { return _channelsLoading; }
    QString channelsError() const { return _channelsError; }
    bool hasCustomOrder() const { return _categories.hasCustomOrder(); }

    // Loads the categories and the channel list; QML does this once the screen is complete.
    void start();

    Q_INVOKABLE void selectCategory(const QString& id);
    Q_INVOKABLE void search(const QString& text);
    Q_INVOKABLE void toggleFavorite(int row);
    // Takes a shown row of "Recent" off the recents.
    Q_INVOKABLE void removeFromRecent(int row);
    bool recentShown() const { return _selectedId == kRecent; }
    // The shown list as play items (PlayItem maps); the player starts at `row`. Empty when
    // `row` is not a shown channel.
    Q_INVOKABLE QVariantList playItems(int row) const;
    // The channel of a row for the preview: "id", "name", "logo"; empty out of range.
    Q_INVOKABLE QVariantMap channelAt(int row) const;
    // Moves a visible category by delta places in the viewer's order.
    Q_INVOKABLE void moveCategory(const QString& id, int delta);
    Q_INVOKABLE void resetOrder();
    Q_INVOKABLE void retryCategories();
    Q_INVOKABLE void retryChannels();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sessionChanged();
    void servicesChanged();
    void selectedIdChanged();
    void queryChanged();
    void categoriesStateChanged();
    void channelsStateChanged();

private:
    void _loadCategories();
    void _loadCatalogue();
    void _clientChanged();
    void _libraryChanged();
    void _rebuildCategories();
    void _showChannels();
    void _setChannelsState(bool loading, const QString& error);
    QList<SavedItem> _savedOf(const QString& id) const;
    const CatalogueIndex* _index() const;
    bool _isCurrent(const std::shared_ptr<XtreamApi>& api) const;

    QPointer<AccountSession> _session;
    QPointer<Settings> _settings;
    QPointer<Translator> _translator;
    bool _started = false;

    BrowseCategories _categories;
    QString _categoriesError;
    std::optional<LiveCatalogue> _catalogue;
    QString _catalogueError;

    QString _selectedId;
    QString _query;
    bool _channelsLoading = true;
    QString _channelsError;
    // The favourites or recents shown, to tell whether a library change touches the list.
    std::optional<QList<SavedItem>> _savedShown;

    CatalogueModel _catalogueChannels; // the cached catalogue: a category, "all", a search
    CatalogueModel _savedChannels;     // favourites or recents, in the library's order
    LiveChannelModel _channels;
};
