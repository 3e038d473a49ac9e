// Reading a 200 000-entry M3U playlist (about 50 MB, written like a large provider's
// m3u_plus list: live channels, movies and series episodes in a few hundred groups) into
// catalogue records.
//
//  - BM_ReadPlaylist: bytes, fed in 64 KiB chunks as they would arrive, to entries with their
//    ids and kinds (target with the next: under 0.3 s);
//  - BM_Records: those entries to the live, movie and series records and categories;
//  - BM_Indexes: the three lists' catalogue indexes, as the catalogue builds them after.

#include "services/catalogue/folded_names.h"
#include "services/playlist/m3u_reader.h"
#include "services/playlist/playlist_catalogue.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEntries = 200000;
constexpr qsizetype kChunk = 64 * 1024;

const QByteArray& playlist() {
    static const QByteArray text = [] {
        QByteArray out;
        out.reserve(52 * 1024 * 1024);
        out += "#EXTM3U x-tvg-url=\"http://epg.example.com/guide.xml.gz\" tvg-shift=\"0\"\r\n";
        for (int i = 0; i < kEntries; ++i) {
            const int kind = i % 10; // 6 live, 3 movies, 1 episode in ten
            const QByteArray n = QByteArray::number(i);
            const QByteArray group = QByteArray::number(i % 300);
            if (kind < 6) {
                out += "#EXTINF:-1 tvg-id=\"channel" + n + ".example\" tvg-name=\"UK: Channel " +
                       n + " HD\" tvg-logo=\"http://logos.example.com/picons/channel" + n +
                       ".png\" group-title=\"UK | Entertainment " + group +
                       "\" catchup=\"default\" catchup-days=\"7\",UK: Channel " + n + " HD\r\n";
                out +=
                    "http://provider.example.com:8080/live/someuser/somepassword/" + n + ".ts\r\n";
            } else if (kind < 9) {
                out += "#EXTINF:-1 tvg-id=\"\" tvg-name=\"Film number " + n +
                       " (2019)\" tvg-logo=\"http://images.example.com/t/p/w600/poster" + n +
                       ".jpg\" group-title=\"VOD | Movies " + group + "\",Film number " + n +
                       " (2019)\r\n";
                out += "http://provider.example.com:8080/movie/someuser/somepassword/" + n +
                       ".mkv\r\n";
            } else {
                const QByteArray show = QByteArray::number(i / 200);
                const QByteArray episode =
                    QByteArray::number(i / 10 % 20 + 1).rightJustified(2, '0');
                out += "#EXTINF:-1 tvg-id=\"\" tvg-name=\"Show " + show + " S01 E" + episode +
                       "\" tvg-logo=\"http://images.example.com/t/p/w600/show" + show +
                       ".jpg\" group-title=\"Series | Drama " + group + "\",Show " + show +
                       " S01 E" + episode + "\r\n";
                out += "http://provider.example.com:8080/series/someuser/somepassword/" + n +
                       ".mp4\r\n";
            }
        }
        return out;
    }();
    return text;
}

M3uPlaylist readAll() {
    const QByteArray& text = playlist();
    // The length the server announced, as a download knows it.
    M3uReader reader(QUrl(QStringLiteral("http://provider.example.com:8080/get.php")), text.size());
    for (qsizetype at = 0; at < text.size(); at += kChunk)
        reader.feed(QByteArrayView(text).sliced(at, qMin(kChunk, text.size() - at)));
    return reader.finish();
}

const M3uPlaylist& readOnce() {
    static const M3uPlaylist read = readAll();
    return read;
}

// Each iteration's time: the first one meets a heap that has never held such a list (the page
// faults of a first read), the others reuse its memory.
struct Times {
    std::vector<double> ms;
    double first() const { return ms.empty() ? 0 : ms.front(); }
    double median() const {
        std::vector<double> sorted(ms.begin() + (ms.size() > 1 ? 1 : 0), ms.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};
Times readTimes, recordTimes;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_ReadPlaylist(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        M3uPlaylist p = readAll();
        readTimes.ms.push_back(msSince(start));
        if (p.entries.size() != kEntries)
            state.SkipWithError("entries missing");
        state.PauseTiming();
        p = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * playlist().size());
    state.counters["MB"] = double(playlist().size()) / 1e6;
}

void BM_Records(benchmark::State& state) {
    (void)readOnce(); // the entries, read before the clock starts
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PlaylistCatalogue c = PlaylistCatalogue::of(readOnce().entries);
        recordTimes.ms.push_back(msSince(start));
        if (c.live.size() + c.movies.size() + c.seriesDetails.size() == 0)
            state.SkipWithError("no records");
        state.PauseTiming();
        c = {};
        state.ResumeTiming();
    }
}

void BM_Indexes(benchmark::State& state) {
    static const PlaylistCatalogue c = PlaylistCatalogue::of(readOnce().entries);
    for (auto _ : state) {
        auto live = c.liveCatalogue();
        auto movies = c.movieCatalogue();
        auto series = c.seriesCatalogue();
        benchmark::DoNotOptimize(live.index);
        benchmark::DoNotOptimize(movies.index);
        benchmark::DoNotOptimize(series.index);
    }
}

BENCHMARK(BM_ReadPlaylist)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_Records)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_Indexes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the read-to-records total against the target after the runs.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const PlaylistCatalogue c = PlaylistCatalogue::of(readOnce().entries);
        std::printf("\n%d entries, %.1f MB: %lld live, %lld movies, %lld series (%lld "
                    "episodes)\n",
                    kEntries, double(playlist().size()) / 1e6, qlonglong(c.live.size()),
                    qlonglong(c.movies.size()), qlonglong(c.series.size()),
                    qlonglong(kEntries - c.live.size() - c.movies.size()));
        std::printf("first read %.0f ms + records %.0f ms = %.0f ms\n", readTimes.first(),
                    recordTimes.first(), readTimes.first() + recordTimes.first());
        std::printf("then (median) read %.0f ms + records %.0f ms = %.0f ms (target < 300 ms)\n",
                    readTimes.median(), recordTimes.median(),
                    readTimes.median() + recordTimes.median());
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The search folding's table is built once per process, by whichever comes first (the
    // catalogue's index of any account does it too): timed here on its own, not in a read.
    const auto tableStart = std::chrono::steady_clock::now();
    (void)FoldedNames::searchKey(u"warm");
    std::printf("search folding table: %.0f ms, once per process\n", msSince(tableStart));
    (void)playlist();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
