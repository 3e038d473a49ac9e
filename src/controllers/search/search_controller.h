#pragma once

#include "controllers/search/search_job.h"
#include "controllers/search/search_row_model.h"
#include "models/saved_item.h"
#include "services/catalogue/catalogue.h"
#include "services/settings/settings.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AccountSession;
class CatalogueProvider;
class LockedCategories;
Q_MOC_INCLUDE("services/accounts/account_session.h")
Q_MOC_INCLUDE("services/parental/locked_categories.h")

// The search page: the typed text, debounced, searched over the names of every channel, movie
// and series of the current account, in every category, hidden ones too. The three lists are
// asked for when the page opens and again whenever the account's server client changes (the
// client caches them); the search itself runs on a worker, and an answer for an older text is
// dropped. A list that failed counts as empty, without an error, and is asked for again at the
// next search.
// In favourites mode there is no text: the rows are the viewer's favourites, following the
// library.
class SearchController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    // What the parental lock keeps closed is neither found nor among the favourites.
    Q_PROPERTY(LockedCategories* locked READ locked WRITE setLocked NOTIFY lockedChanged FINAL)
    // Set once, before the page is complete.
    Q_PROPERTY(bool favoritesMode READ favoritesMode WRITE setFavoritesMode NOTIFY
                   favoritesModeChanged FINAL)
    // Milliseconds from the last change of the text to the search.
    Q_PROPERTY(int debounceInterval READ debounceInterval WRITE setDebounceInterval NOTIFY
                   debounceIntervalChanged FINAL)
    // The text searched: trimmed and lower-cased.
    Q_PROPERTY(QString query READ query NOTIFY queryChanged FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(SearchRowModel* channels READ channels CONSTANT FINAL)
    Q_PROPERTY(SearchRowModel* movies READ movies CONSTANT FINAL)
    Q_PROPERTY(SearchRowModel* series READ series CONSTANT FINAL)

public:
    enum Phase {
        Idle,    // too short to search: the page shows the search icon
        Loading, // the first search waits for the lists
        Results, // rows to show
        Empty,   // nothing found (or no favourites)
    };
    Q_ENUM(Phase)

    static constexpr std::chrono::milliseconds kDebounce{350};
    // Runs a search off the UI thread; tests hand in one they finish themselves.
    using Runner = std::function<QFuture<SearchHits>(SearchJob)>;

    explicit SearchController(QObject* parent = nullptr);
    ~SearchController() override;

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    bool favoritesMode() const { return _favoritesMode; }
    void setFavoritesMode(bool favoritesMode);
    int debounceInterval() const { return _debounce.interval(); }
    void setDebounceInterval(int milliseconds);
    QString query() const { return _query.text; }
    Phase phase() const { return _phase; }
    SearchRowModel* channels() { return &_channels; }
    SearchRowModel* movies() { return &_movies; }
    SearchRowModel* series() { return &_series; }

    Settings* settings() const { return _settings; }
    void setSettings(Settings* settings);
    LockedCategories* locked() const;
    void setLocked(LockedCategories* locked);
    void setRunner(Runner runner) { _runner = std::move(runner); }
    // Asks for the lists (search mode) or shows the favourites; QML does this once complete.
    void start();

    // Every change of the field's text.
    Q_INVOKABLE void setText(const QString& text);
    // The channels of the row as play items (PlayItem maps), for zapping; empty when `row` is
    // not one of them.
    Q_INVOKABLE QVariantList playItems(int row) const;
    // The record of a movie or series row for its detail page; invalid out of range.
    Q_INVOKABLE QVariant entryAt(const QString& kind, int row) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sessionChanged();
    void settingsChanged();
    void lockedChanged();
    void favoritesModeChanged();
    void debounceIntervalChanged();
    void queryChanged();
    void phaseChanged();
    // A search went to the worker.
    void searchStarted(const QString& query);

private:
    enum Kind { Live, Movie, SeriesKind, kKinds };
    struct List {
        std::shared_ptr<const CatalogueSource> source;
        std::shared_ptr<const CatalogueIndex> index;
        bool loading = false;
        bool failed = false; // counts as empty; asked for again at the next search
        int generation = 0;
    };

    void _fire();
    void _load(Kind kind);
    template <class T>
    void _loadCatalogue(Kind kind, int generation, const std::shared_ptr<CatalogueProvider>& api,
                        QFuture<Catalogue<T>> request);
    template <class T>
    void _showSaved(Kind kind, const QList<SavedItem>& saved, T (SavedItem::*toRecord)() const);
    void _answered(Kind kind);
    void _clientChanged();
    void _refresh();
    void _runSearch();
    void _apply(const SearchHits& hits);
    void _showFavorites();
    void _lockChanged();
    void _setPhase(Phase phase);
    void _setRowsPhase();
    bool _isCurrent(const std::shared_ptr<CatalogueProvider>& api) const;
    static QString _section(Kind kind);
    static int _kindOf(const QString& kind);

    QPointer<AccountSession> _session;
    QPointer<Settings> _settings;
    QPointer<LockedCategories> _locked;
    bool _favoritesMode = false;
    bool _started = false;
    QTimer _debounce;
    QString _text;
    SearchQuery _query;
    Phase _phase = Phase::Idle;
    Runner _runner;
    int _serial = 0; // of the latest search; older answers are dropped
    std::array<List, kKinds> _lists;
    std::array<std::shared_ptr<const CatalogueIndex>, kKinds> _searched; // by the latest search
    std::array<std::optional<QList<SavedItem>>, kKinds> _favoritesShown;
    SearchRowModel _channels{QStringLiteral("live")};
    SearchRowModel _movies{QStringLiteral("movie")};
    SearchRowModel _series{QStringLiteral("series")};
    std::array<SearchRowModel*, kKinds> _rows{&_channels, &_movies, &_series};
};
