/*
 * Answers each question for a section's categories or list from a copy read off disk or from the
 * source, and saves a new copy once the source has given both. A question runs through answer(),
 * which waits for _copy() and, when it uses the copy, has _refresh() ask the source in the
 * background. Source answers from either path go to _take(), and the one that completes the pair
 * makes _keepWhenWhole() start keep(), which compares, switches the section over and writes. The
 * flags in Section steer all this without a lock, so worker jobs are handed values and shared
 * pointers, not the object itself. A coroutine notes _generation before it waits and compares it
 * afterwards, since restart() may have reset the section meanwhile.
 */
#include "services/catalogue/snapshot_catalogues.h"

#include "services/async.h"
#include "services/faults/crash_guard.h"

#include <QLoggingCategory>
#include <QThreadPool>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcSnapshots, "ombrix.catalogue")

namespace {

// The three sections sit in an array of three, so their enum values must run from 1 to 3: value 1
// uses slot 0 and value 3 uses slot 2. A value of 0 would wrap round to a huge index.
size_t slotOf(CatalogueSection section) {
    return size_t(section) - 1;
}

// Declared without a body, so a record type works only if it has its own specialisation below.
template <class T> const Catalogue<T>& listOf(const CatalogueSnapshot& s);
template <> const LiveCatalogue& listOf<LiveStream>(const CatalogueSnapshot& s) {
    return s.live;
}
template <> const VodCatalogue& listOf<VodStream>(const CatalogueSnapshot& s) {
    return s.movies;
}
template <> const SeriesCatalogue& listOf<Series>(const CatalogueSnapshot& s) {
    return s.series;
}

// What one section asks of the source, and how its answer goes into a snapshot.
template <class T> struct SourceOf;
template <> struct SourceOf<LiveStream> {
    static constexpr CatalogueSection section = CatalogueSection::Live;
    static QFuture<QList<Category>> categories(CatalogueProvider& p) { return p.liveCategories(); }
    static QFuture<LiveCatalogue> list(CatalogueProvider& p) { return p.liveCatalogue(); }
    static void put(CatalogueSnapshot& s, LiveCatalogue c) { s.live = std::move(c); }
    // The format is left empty, so the copy holds one address per channel, whatever format is
    // asked for later.
    static QString address(const CatalogueProvider& p, const LiveStream& c) {
        return p.liveUrl(c.id, {});
    }
};
template <> struct SourceOf<VodStream> {
    static constexpr CatalogueSection section = CatalogueSection::Movies;
    static QFuture<QList<Category>> categories(CatalogueProvider& p) { return p.vodCategories(); }
    static QFuture<VodCatalogue> list(CatalogueProvider& p) { return p.vodCatalogue(); }
    static void put(CatalogueSnapshot& s, VodCatalogue c) { s.movies = std::move(c); }
    static QString address(const CatalogueProvider& p, const VodStream& m) {
        return p.movieUrl(m.id, m.ext);
    }
};
template <> struct SourceOf<Series> {
    static constexpr CatalogueSection section = CatalogueSection::Series;
    static QFuture<QList<Category>> categories(CatalogueProvider& p) {
        return p.seriesCategories();
    }
    static QFuture<SeriesCatalogue> list(CatalogueProvider& p) { return p.seriesCatalogue(); }
    static void put(CatalogueSnapshot& s, SeriesCatalogue c) { s.series = std::move(c); }
    // A series plays its episodes, which the source's details give.
    static QString address(const CatalogueProvider&, const Series&) { return {}; }
};

// Takes a share of the snapshot rather than a copy of its lists. The snapshot must not change
// while this runs, so keep() fills it completely beforehand.
QByteArray encodeOnWorker(std::shared_ptr<CatalogueSnapshot> snapshot) {
    CrashGuard::guardThisThread();
    return CatalogueSnapshotFile::encode(*snapshot);
}

// The flag is read on the worker just before writing, so an account retired while the job was
// queued gets no file. That case returns false, as a failed write does. The shared pointer keeps
// the flag alive even if the provider is gone.
bool writeOnWorker(CatalogueCopies copies, QString accountId, CatalogueSection section,
                   QByteArray encoded, std::shared_ptr<std::atomic_bool> retired) {
    CrashGuard::guardThisThread();
    return !*retired && copies.write(accountId, section, encoded);
}

} // namespace

// A friend of SnapshotCatalogues, so these coroutines can work on its private sections.
struct SnapshotCataloguesSteps {
    // Answered from the copy when there is one and the source's lists are not in yet (which
    // starts the background fetch); else the source's answer, taken for the next copy.
    template <class T, class FromCopy, class FromSource>
    static Async<T> answer(SnapshotCatalogues& self, CatalogueSection section, FromCopy fromCopy,
                           FromSource fromSource) {
        if (!self._section(section).fresh) {
            const SnapshotCatalogues::Snapshot copy = co_await self._copy(section);
            // Looked up and tested again, because keep() may have made the section fresh while the
            // copy was being read. The old copy must not be handed out after that.
            SnapshotCatalogues::Section& s = self._section(section);
            if (copy && !s.fresh) {
                // Runs for each answer from the copy, so a later question retries a failed fetch;
                // _refresh() itself returns early when there is nothing to do. It comes before the
                // signal so that listeners can already see the fetch in copyState().
                self._refresh(section);
                if (!std::exchange(s.copyShown, true))
                    emit self.copyStateChanged(section);
                co_return fromCopy(*copy);
            }
        }
        const int generation = self._generation;
        T answer = co_await fromSource(*self._source);
        // After a restart() during the wait the caller still gets this answer, but it is not
        // gathered: it could otherwise be paired with a list from the new generation.
        if (generation == self._generation)
            self._take(section, answer);
        co_return answer;
    }

    // The source asked for both lists at once, while the copy is shown.
    template <class T> static Async<void> refresh(SnapshotCatalogues& self) {
        constexpr CatalogueSection section = SourceOf<T>::section;
        const int generation = self._generation;
        // Both requests are started before either is awaited, so they can run side by side.
        QFuture<QList<Category>> categoriesAsked = SourceOf<T>::categories(*self._source);
        QFuture<Catalogue<T>> listAsked = SourceOf<T>::list(*self._source);
        std::optional<QList<Category>> categories;
        std::optional<Catalogue<T>> list;
        // A failure of either leaves at least one optional empty, which is the only thing tested
        // below. If the categories fail, the list is not waited for.
        try {
            categories = co_await categoriesAsked;
            list = co_await listAsked;
        } catch (...) {
        }
        // restart() has already cleared this section, and a newer fetch may be using its flags.
        // Touching them here would let a second fetch start beside that one.
        if (generation != self._generation)
            co_return;
        SnapshotCatalogues::Section& s = self._section(section);
        s.fetching = false;
        if (!categories || !list) {
            // The copy stays in use; the viewer is told no more than its age.
            s.failed = true;
            qCInfo(lcSnapshots) << "the background refresh failed; the kept lists stay shown";
            emit self.copyStateChanged(section);
            co_return;
        }
        // Normally the first call only gathers and the second completes the pair and starts
        // keep().
        self._take(section, *categories);
        self._take(section, *list);
    }

    // Both lists of the section came from the source: they are compared with the copy shown,
    // replace it on screen when they differ, and are kept on disk.
    template <class T> static Async<void> keep(SnapshotCatalogues& self) {
        constexpr CatalogueSection section = SourceOf<T>::section;
        const int generation = self._generation;
        // Moves the gathered lists out of the section, so nothing else can alter them during the
        // encoding. It is not null here: _keepWhenWhole() needs both flags, and each is set only
        // after _gathering() has made the snapshot.
        const std::shared_ptr<CatalogueSnapshot> snapshot =
            std::exchange(self._section(section).gathered, nullptr);
        snapshot->section = section;
        snapshot->savedAt = self._options.clock();
        if (self._options.keepAddresses) {
            // Addresses go in row by row, empty ones included, so that addresses[5] belongs to
            // items[5]. _copyAddress() relies on that match.
            const auto& items = listOf<T>(*snapshot).items;
            snapshot->addresses.reserve(items.size());
            for (const T& item : items)
                snapshot->addresses.append(SourceOf<T>::address(*self._source, item));
        }
        const bool toDisk = !self._options.copies.folder().isEmpty();
        // Futures are named before they are awaited: GCC 12 frees a temporary inside a
        // co_await expression twice.
        QByteArray encoded;
        if (toDisk) {
            QFuture<QByteArray> encoding = QtConcurrent::run(&encodeOnWorker, snapshot);
            encoded = co_await encoding;
        }
        // Awaited before the new file is written, so the comparison is with the previous copy. If
        // the section's read was already made, this is the same future and no second read.
        SnapshotCatalogues::Snapshot copy = co_await self._copy(section);
        // A restart up to here drops the whole save: nothing is switched over or written. Later
        // restarts do not stop the write.
        if (generation != self._generation)
            co_return;
        // With no old copy or no folder there is nothing to compare, so the lists count as
        // different. The order of the tests also keeps a null copy from being read.
        const bool differs =
            !copy || !toDisk || copy->checksum != CatalogueSnapshotFile::checksumOf(encoded);
        SnapshotCatalogues::Section& now = self._section(section);
        // The source answers from now on: the copy's records are let go, on a worker, since
        // freeing tens of thousands of them takes longer than a frame. (A screen still showing
        // them keeps its own share.)
        now.copy = QtFuture::makeReadyFuture(SnapshotCatalogues::Snapshot());
        // The row numbers belong to the copy just let go. The section now holds a finished future
        // with a null snapshot, not an empty optional, so _copy() will not read the file again.
        now.rowOfId.reset();
        if (copy)
            QThreadPool::globalInstance()->start([copy = std::move(copy)]() mutable {
                CrashGuard::guardThisThread();
                copy.reset();
            });
        // The flags are all set before the signals go out, because a slot may ask again at once
        // and must then reach the source, not the copy.
        const bool wasShown = std::exchange(now.copyShown, false);
        now.fresh = true;
        now.failed = false;
        if (wasShown)
            emit self.copyStateChanged(section);
        // Sent only if something was answered from the copy. On a first run with no copy, differs
        // is true but wasShown is false, so screens that already have the source's lists are not
        // told to ask again.
        if (differs && wasShown)
            emit self.replaced(section);
        if (!toDisk)
            co_return;
        // Written even when nothing changed: its time is when the lists were last confirmed.
        QFuture<bool> writing =
            QtConcurrent::run(&writeOnWorker, self._options.copies, self._options.accountId,
                              section, encoded, self._options.retired);
        const bool ok = co_await writing;
        emit self.copyWritten(section, ok);
    }
};

SnapshotCatalogues::SnapshotCatalogues(std::shared_ptr<CatalogueProvider> source,
                                       SnapshotCataloguesOptions options, QObject* parent)
    : QObject(parent), _source(std::move(source)), _options(std::move(options)) {}

SnapshotCatalogues::~SnapshotCatalogues() = default;

SnapshotCatalogues::Section& SnapshotCatalogues::_section(CatalogueSection section) {
    return _sections[slotOf(section)];
}

const SnapshotCatalogues::Section& SnapshotCatalogues::_section(CatalogueSection section) const {
    return _sections[slotOf(section)];
}

std::optional<SnapshotCatalogues::CopyState>
SnapshotCatalogues::copyState(CatalogueSection section) const {
    const Section& s = _section(section);
    // The order matters: result() waits for an unfinished future, and a finished one may hold no
    // result. A question from the screens must not block on the disk.
    if (!s.copyShown || !s.copy || !s.copy->isFinished() || s.copy->resultCount() == 0)
        return std::nullopt;
    const Snapshot copy = s.copy->result();
    if (!copy)
        return std::nullopt;
    return CopyState{copy->savedAt, s.fetching, s.failed};
}

void SnapshotCatalogues::restart() {
    // Raised before the sections are cleared, so coroutines still waiting find a different number
    // when they resume and leave the new state alone.
    ++_generation;
    for (Section& s : _sections)
        s = Section();
    // Signalled only after all three are cleared, so a slot that looks at another section does not
    // see its old state.
    for (CatalogueSection section :
         {CatalogueSection::Live, CatalogueSection::Movies, CatalogueSection::Series})
        emit copyStateChanged(section);
}

QFuture<SnapshotCatalogues::Snapshot> SnapshotCatalogues::_copy(CatalogueSection section) {
    Section& s = _section(section);
    // The future is stored at once, so questions that arrive during the read share it. It stays
    // until restart() or keep() replaces it.
    if (!s.copy) {
        if (_options.copies.folder().isEmpty() || _options.accountId.isEmpty())
            s.copy = QtFuture::makeReadyFuture(Snapshot());
        else
            s.copy = QtConcurrent::run([copies = _options.copies, id = _options.accountId,
                                        section]() -> Snapshot {
                CrashGuard::guardThisThread();
                // A copy that cannot be read becomes a null snapshot, which answer() treats like
                // having none: the question goes to the source.
                auto read = copies.read(id, section);
                return read ? std::make_shared<const CatalogueSnapshot>(std::move(*read)) : nullptr;
            });
    }
    return *s.copy;
}

void SnapshotCatalogues::_refresh(CatalogueSection section) {
    Section& s = _section(section);
    // kept covers the time when both lists are in but keep() is still encoding, before fresh is
    // set. Without it, a question answered from the copy in that gap would fetch everything again.
    if (s.fetching || s.fresh || s.kept)
        return;
    // Set before the coroutine is started, since that may run on at once and clears the flag when
    // it ends.
    s.fetching = true;
    const bool wasFailed = std::exchange(s.failed, false);
    if (wasFailed)
        emit copyStateChanged(section);
    switch (section) {
    case CatalogueSection::Live:
        SnapshotCataloguesSteps::refresh<LiveStream>(*this);
        break;
    case CatalogueSection::Movies:
        SnapshotCataloguesSteps::refresh<VodStream>(*this);
        break;
    case CatalogueSection::Series:
        SnapshotCataloguesSteps::refresh<Series>(*this);
        break;
    }
}

template <class T, class FromCopy, class FromSource>
QFuture<T> SnapshotCatalogues::_answer(CatalogueSection section, FromCopy fromCopy,
                                       FromSource fromSource) {
    return SnapshotCataloguesSteps::answer<T>(*this, section, std::move(fromCopy),
                                              std::move(fromSource))
        .future();
}

// Callers check kept first: once keep() has taken the snapshot away, this would begin a new one
// that is never saved.
SnapshotCatalogues::Section& SnapshotCatalogues::_gathering(CatalogueSection section) {
    Section& s = _section(section);
    if (!s.gathered)
        s.gathered = std::make_shared<CatalogueSnapshot>();
    return s;
}

// Until the pair is whole, a repeated answer replaces the earlier one; once it is kept, further
// answers are ignored until restart().
void SnapshotCatalogues::_take(CatalogueSection section, const QList<Category>& categories) {
    if (_section(section).kept)
        return;
    Section& s = _gathering(section);
    s.gathered->categories = categories;
    s.hasCategories = true;
    _keepWhenWhole(section);
}

// The section argument is unnamed because the list's type already settles it. It is there so that
// the templates can call _take(section, answer) for categories and lists alike.
void SnapshotCatalogues::_take(CatalogueSection, const LiveCatalogue& list) {
    Section& s = _section(CatalogueSection::Live);
    if (s.kept)
        return;
    _gathering(CatalogueSection::Live).gathered->live = list;
    s.hasList = true;
    _keepWhenWhole(CatalogueSection::Live);
}

void SnapshotCatalogues::_take(CatalogueSection, const VodCatalogue& list) {
    Section& s = _section(CatalogueSection::Movies);
    if (s.kept)
        return;
    _gathering(CatalogueSection::Movies).gathered->movies = list;
    s.hasList = true;
    _keepWhenWhole(CatalogueSection::Movies);
}

void SnapshotCatalogues::_take(CatalogueSection, const SeriesCatalogue& list) {
    Section& s = _section(CatalogueSection::Series);
    if (s.kept)
        return;
    _gathering(CatalogueSection::Series).gathered->series = list;
    s.hasList = true;
    _keepWhenWhole(CatalogueSection::Series);
}

void SnapshotCatalogues::_keepWhenWhole(CatalogueSection section) {
    Section& s = _section(section);
    if (!s.hasCategories || !s.hasList || s.kept)
        return;
    // Set before keep() starts, so each generation saves a section at most once, even if more
    // answers arrive while it is being written.
    s.kept = true;
    switch (section) {
    case CatalogueSection::Live:
        SnapshotCataloguesSteps::keep<LiveStream>(*this);
        break;
    case CatalogueSection::Movies:
        SnapshotCataloguesSteps::keep<VodStream>(*this);
        break;
    case CatalogueSection::Series:
        SnapshotCataloguesSteps::keep<Series>(*this);
        break;
    }
}

QFuture<QList<Category>> SnapshotCatalogues::liveCategories() {
    return _answer<QList<Category>>(
        CatalogueSection::Live, [](const CatalogueSnapshot& s) { return s.categories; },
        [](CatalogueProvider& p) { return p.liveCategories(); });
}

QFuture<QList<Category>> SnapshotCatalogues::vodCategories() {
    return _answer<QList<Category>>(
        CatalogueSection::Movies, [](const CatalogueSnapshot& s) { return s.categories; },
        [](CatalogueProvider& p) { return p.vodCategories(); });
}

QFuture<QList<Category>> SnapshotCatalogues::seriesCategories() {
    return _answer<QList<Category>>(
        CatalogueSection::Series, [](const CatalogueSnapshot& s) { return s.categories; },
        [](CatalogueProvider& p) { return p.seriesCategories(); });
}

// The lambda returns by value although listOf() gives a reference, so the answer does not depend
// on how long the copy lives.
QFuture<LiveCatalogue> SnapshotCatalogues::liveCatalogue() {
    return _answer<LiveCatalogue>(
        CatalogueSection::Live, [](const CatalogueSnapshot& s) { return listOf<LiveStream>(s); },
        [](CatalogueProvider& p) { return p.liveCatalogue(); });
}

QFuture<VodCatalogue> SnapshotCatalogues::vodCatalogue() {
    return _answer<VodCatalogue>(
        CatalogueSection::Movies, [](const CatalogueSnapshot& s) { return listOf<VodStream>(s); },
        [](CatalogueProvider& p) { return p.vodCatalogue(); });
}

QFuture<SeriesCatalogue> SnapshotCatalogues::seriesCatalogue() {
    return _answer<SeriesCatalogue>(
        CatalogueSection::Series, [](const CatalogueSnapshot& s) { return listOf<Series>(s); },
        [](CatalogueProvider& p) { return p.seriesCatalogue(); });
}

// Finds the address the copy holds for an id, or an empty string. Called for live and movies only:
// any section but Live is looked up among the movies. It can fill rowOfId although const, because
// _sections is mutable.
QString SnapshotCatalogues::_copyAddress(CatalogueSection section, const QString& id) const {
    if (!_options.keepAddresses)
        return {};
    Section& s = _sections[slotOf(section)];
    if (!s.copy || !s.copy->isFinished() || s.copy->resultCount() == 0 || !s.copy->result())
        return {};
    const Snapshot copy = s.copy->result();
    if (copy->addresses.isEmpty())
        return {};
    // Built on the first look-up, so later ones need not search the list. It is dropped together
    // with the copy it describes.
    if (!s.rowOfId) {
        QHash<QString, int> rows;
        const auto fill = [&rows](const auto& items) {
            rows.reserve(items.size());
            // When an id occurs twice the later row wins: for ids a, b, a, looking up a gives row
            // 2.
            for (int row = 0; row < int(items.size()); ++row)
                rows.insert(items.at(row).id, row);
        };
        if (section == CatalogueSection::Live)
            fill(copy->live.items);
        else
            fill(copy->movies.items);
        s.rowOfId = std::move(rows);
    }
    // An unknown id gives -1 and so an empty address. value() also gives an empty one if the copy
    // has fewer addresses than items.
    const int row = s.rowOfId->value(id, -1);
    return row >= 0 ? copy->addresses.value(row) : QString();
}

// The source is asked first, so the copy's address serves only while the source has none to give.
// The one from the copy was made with an empty format, so the format asked for has no effect on
// it.
QString SnapshotCatalogues::liveUrl(const QString& streamId, const QString& format) const {
    const QString url = _source->liveUrl(streamId, format);
    return url.isEmpty() ? _copyAddress(CatalogueSection::Live, streamId) : url;
}

QString SnapshotCatalogues::movieUrl(const QString& streamId, const QString& ext) const {
    const QString url = _source->movieUrl(streamId, ext);
    return url.isEmpty() ? _copyAddress(CatalogueSection::Movies, streamId) : url;
}

// No fallback here, since the copy keeps no episode addresses: the result is whatever the source
// gives, even if empty.
QString SnapshotCatalogues::episodeUrl(const QString& episodeId, const QString& ext) const {
    return _source->episodeUrl(episodeId, ext);
}

// Details and programme entries are not part of the copy, so these calls go straight to the source
// and a restart() does not affect them.
QFuture<VodInfo> SnapshotCatalogues::vodInfo(const QString& vodId) {
    return _source->vodInfo(vodId);
}

QFuture<SeriesInfo> SnapshotCatalogues::seriesInfo(const QString& seriesId) {
    return _source->seriesInfo(seriesId);
}

QFuture<QList<EpgEntry>> SnapshotCatalogues::shortEpg(const QString& streamId, int limit) {
    return _source->shortEpg(streamId, limit);
}
