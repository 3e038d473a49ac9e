// Searching the whole catalogue: 20 000 channels, 60 000 movies and 8 000 series (88 000 Arabic
// and Latin names, generated the way real servers write them).
//
//  - BM_SearchIndex: what one search costs on the worker: the three indexes' search keys
//    scanned, hidden categories left out, the hits ranked and cut to 40 per row (target: median
//    under 10 ms, 99th percentile under 20 ms);
//  - BM_PlainContains: the same names scanned with QString::contains(…, Qt::CaseInsensitive),
//    keeping the first 40 per list in server order: no folding, no ranking;
//  - BM_PrepareQuery: what the UI thread pays when the debounce fires (the typed text folded).
// Each iteration is one query of a mixed set (Latin and Arabic, whole words and fragments,
// with and without accents or tashkeel, hits and misses); the counters are per-query times in
// milliseconds, and a summary prints both methods side by side after the runs.

#include "controllers/search/search_job.h"
#include "fakes/catalogue_generator.h"
#include "services/catalogue/catalogue.h"
#include "services/catalogue/catalogue_search.h"
#include "services/xtream/xtream_decoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Lists {
    LiveCatalogue channels;
    VodCatalogue movies;
    SeriesCatalogue series;
    double tableMs = 0; // the first folding, which builds the folding table
};

QByteArray padded(QByteArray body) {
    body.reserve(body.size() + XtreamDecoder::padding());
    return body;
}

const Lists& lists() {
    static const Lists decoded = [] {
        Lists l;
        QElapsedTimer first;
        first.start();
        FoldedNames::searchKey(u"warm-up");
        l.tableMs = double(first.nsecsElapsed()) / 1e6;
        l.channels = LiveCatalogue::of(
            *XtreamDecoder::liveStreams(padded(CatalogueGenerator::liveStreams(20000, 300))));
        l.movies = VodCatalogue::of(
            *XtreamDecoder::vodStreams(padded(CatalogueGenerator::vodStreams(60000, 500))));
        l.series = SeriesCatalogue::of(
            *XtreamDecoder::series(padded(CatalogueGenerator::series(8000, 120))));
        return l;
    }();
    return decoded;
}

// Fragments of real names of each list, and texts as viewers type them.
const QStringList& queries() {
    static const QStringList list = [] {
        const Lists& l = lists();
        QStringList q;
        for (int i = 0; i < 12; ++i) {
            const QString movie = l.movies.items.at(i * 4999).name;
            const QString channel = l.channels.items.at(i * 1601).name;
            const QString show = l.series.items.at(i * 661).name;
            q << movie.left(3 + i % 5).toUpper() << channel.mid(1, 2 + i % 4) << show.mid(2, 4)
              << movie.section(' ', -1);
        }
        q << "the"
          << "ال"
          << "مسلسل"
          << "أفلام"
          << "كرة القدم"
          << "amélie"
          << "spider"
          << "xyzq"
          << "zz"
          << "😀😀"
          << ".*[(" << QString(500, QChar(u'ب'));
        return q;
    }();
    return list;
}

struct Times {
    std::vector<double> ms;
    void add(qint64 nanoseconds) { ms.push_back(double(nanoseconds) / 1e6); }
    double at(double fraction) {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, size_t(fraction * double(ms.size())))];
    }
};

std::map<std::string, std::pair<double, double>> summary; // median and p99 per method

void report(benchmark::State& state, Times& times, const char* name) {
    const double median = times.at(0.5);
    const double p99 = times.at(0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    summary[name] = {median, p99};
}

void BM_SearchIndex(benchmark::State& state) {
    const Lists& l = lists();
    const QStringList& q = queries();
    SearchJob job;
    job.indexes = {l.channels.index, l.movies.index, l.series.index};
    // A few hidden categories, as a viewer has.
    job.hiddenIds[0] = {l.channels.index->categoryIds().at(3),
                        l.channels.index->categoryIds().at(7)};
    job.hiddenIds[1] = {l.movies.index->categoryIds().at(11)};
    Times times;
    qsizetype i = 0;
    size_t hits = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        job.needle = SearchQuery::of(q.at(i++ % q.size())).needle;
        const SearchHits found = runSearchJob(job);
        times.add(timer.nsecsElapsed());
        hits += size_t(found[0].size() + found[1].size() + found[2].size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits_per_query"] = double(hits) / double(state.iterations());
    report(state, times, "index search (folded, ranked)");
}

template <class T> void plainScan(const QList<T>& items, const QString& text, QList<int>& out) {
    for (qsizetype row = 0; row < items.size() && out.size() < CatalogueSearch::kLimit; ++row)
        if (items.at(row).name.contains(text, Qt::CaseInsensitive))
            out.append(int(row));
}

void BM_PlainContains(benchmark::State& state) {
    const Lists& l = lists();
    const QStringList& q = queries();
    Times times;
    qsizetype i = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString text = q.at(i++ % q.size()).trimmed();
        SearchHits found;
        plainScan(l.channels.items, text, found[0]);
        plainScan(l.movies.items, text, found[1]);
        plainScan(l.series.items, text, found[2]);
        times.add(timer.nsecsElapsed());
        benchmark::DoNotOptimize(found);
    }
    report(state, times, "plain QString::contains");
}

void BM_PrepareQuery(benchmark::State& state) {
    const QStringList& q = queries();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchQuery::of(q.at(i++ % q.size())));
}

} // namespace

BENCHMARK(BM_SearchIndex)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_PlainContains)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_PrepareQuery)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    lists();
    std::printf("88 000 names; folding table built in %.1f ms (once per run)\n", lists().tableMs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-32s %10s %10s\n", "per query", "median ms", "p99 ms");
    for (const auto& [name, times] : summary)
        std::printf("%-32s %10.2f %10.2f\n", name.c_str(), times.first, times.second);
    return 0;
}
