#pragma once

#include "services/catalogue/catalogue_copies.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/catalogue/catalogue_snapshot.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct SnapshotCataloguesOptions {
    QString accountId;
    CatalogueCopies copies{QString()};
    // A playlist's records play addresses only its read playlist knows: the copy keeps them.
    // Never for a server account, whose addresses carry its password.
    bool keepAddresses = false;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    // Set once the account is gone: no copy is written for it from then on, whichever
    // provider's write was still under way.
    std::shared_ptr<std::atomic_bool> retired = std::make_shared<std::atomic_bool>(false);
};

// An account's lists as its source gives them, answered first from the copy kept on disk when
// there is one: each section's first question is answered from the copy at once, while the
// source is asked for both of the section's lists in the background. When it differs from the
// copy shown, `replaced` tells the screens to ask again, and from then on every answer is the
// source's. A failed background fetch keeps the copy in use. Without a copy every question goes
// to the source, as it would without this. Either way, once the source has given both lists of
// a section they are kept on disk (encoded and written on a worker) for the next run.
class SnapshotCatalogues : public QObject, public CatalogueProvider {
    Q_OBJECT
public:
    // Where the shown lists of a section stand while they come from the copy.
    struct CopyState {
        QDateTime savedAt;
        bool refreshing = false;
        bool failed = false;

        bool operator==(const CopyState&) const = default;
    };

    SnapshotCatalogues(std::shared_ptr<CatalogueProvider> source, SnapshotCataloguesOptions options,
                       QObject* parent = nullptr);
    ~SnapshotCatalogues() override;

    const std::shared_ptr<CatalogueProvider>& source() const { return _source; }
    const QString& accountId() const { return _options.accountId; }
    // None once the section's lists come from the source (or before any answer).
    std::optional<CopyState> copyState(CatalogueSection section) const;
    // Forgets the source's answers: the next questions start again from the copy on disk.
    void restart();

    QFuture<QList<Category>> liveCategories() override;
    QFuture<QList<Category>> vodCategories() override;
    QFuture<QList<Category>> seriesCategories() override;
    QFuture<LiveCatalogue> liveCatalogue() override;
    QFuture<VodCatalogue> vodCatalogue() override;
    QFuture<SeriesCatalogue> seriesCatalogue() override;
    QString liveUrl(const QString& streamId, const QString& format) const override;
    QFuture<VodInfo> vodInfo(const QString& vodId) override;
    QFuture<SeriesInfo> seriesInfo(const QString& seriesId) override;
    QString movieUrl(const QString& streamId, const QString& ext) const override;
    QString episodeUrl(const QString& episodeId, const QString& ext) const override;
    QFuture<QList<EpgEntry>> shortEpg(const QString& streamId, int limit) override;

signals:
    void copyStateChanged(CatalogueSection section);
    // The source's lists of the section differ from those answered from the copy.
    void replaced(CatalogueSection section);
    // The section's copy on disk was replaced (or could not be).
    void copyWritten(CatalogueSection section, bool ok);

private:
    using Snapshot = std::shared_ptr<const CatalogueSnapshot>;
    struct Section {
        std::optional<QFuture<Snapshot>> copy; // read once
        bool copyShown = false;                // an answer came from the copy
        bool fetching = false;
        bool failed = false;
        bool fresh = false; // the source's lists are in: answers are the source's
        // The source's answers gathered for the next copy, until both are in and it is kept.
        std::shared_ptr<CatalogueSnapshot> gathered;
        bool hasCategories = false;
        bool hasList = false;
        bool kept = false;
        std::optional<QHash<QString, int>> rowOfId; // for the copy's addresses
    };
    friend struct SnapshotCataloguesSteps;

    Section& _section(CatalogueSection section);
    const Section& _section(CatalogueSection section) const;
    QFuture<Snapshot> _copy(CatalogueSection section);
    void _refresh(CatalogueSection section);
    template <class T, class FromCopy, class FromSource>
    QFuture<T> _answer(CatalogueSection section, FromCopy fromCopy, FromSource fromSource);
    QString _copyAddress(CatalogueSection section, const QString& id) const;
    Section& _gathering(CatalogueSection section);
    void _take(CatalogueSection section, const QList<Category>& categories);
    void _take(CatalogueSection section, const LiveCatalogue& list);
    void _take(CatalogueSection section, const VodCatalogue& list);
    void _take(CatalogueSection section, const SeriesCatalogue& list);
    void _keepWhenWhole(CatalogueSection section);

    std::shared_ptr<CatalogueProvider> _source;
    SnapshotCataloguesOptions _options;
    mutable std::array<Section, 3> _sections;
    // Bumped by restart(): answers of the fetches before it are dropped.
    int _generation = 0;
};
