// The catalogue index and the list model on a 60 000-movie list in 500 categories, generated
// the way real servers write it.
//
//  - BM_DecodeMovies: bytes to records, as the decoding worker does;
//  - BM_IndexMovies: the index built right after, on the same worker (target: at most 25 % of
//    the decoding time);
//  - BM_SwitchCategory / BM_SwitchSort / BM_SwitchAll / BM_Filter: what the UI thread pays in
//    CatalogueModel when the viewer picks another category, another sort mode, "all" over
//    every visible category, or types a filter (target: under 4 ms for a switch).
// After the runs a summary prints the ratios, from CPU times.

#include "controllers/browse/catalogue_model.h"
#include "fakes/catalogue_generator.h"
#include "services/catalogue/catalogue.h"
#include "services/xtream/xtream_decoder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kMovies = 60000;
constexpr int kCategories = 500;

const QByteArray& body() {
    static const QByteArray bytes = [] {
        QByteArray b = CatalogueGenerator::vodStreams(kMovies, kCategories);
        b.reserve(b.size() + XtreamDecoder::padding());
        return b;
    }();
    return bytes;
}

const VodCatalogue& catalogue() {
    static const VodCatalogue decoded = VodCatalogue::of(*XtreamDecoder::vodStreams(body()));
    return decoded;
}

void BM_DecodeMovies(benchmark::State& state) {
    for (auto _ : state) {
        auto list = XtreamDecoder::vodStreams(body());
        if (!list || list->size() != kMovies)
            state.SkipWithError("decoding failed");
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMovies);
}

void BM_IndexMovies(benchmark::State& state) {
    const QList<VodStream>& movies = catalogue().items;
    for (auto _ : state) {
        auto index = CatalogueIndex::of(movies);
        if (index->size() != kMovies || index->categoryIds().size() != kCategories)
            state.SkipWithError("index incomplete");
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMovies);
}

struct ModelFixture {
    CatalogueModel model;
    QStringList ids;
    ModelFixture() {
        model.setCatalogue(catalogue());
        ids = catalogue().index->categoryIds();
    }
};

void BM_SwitchCategory(benchmark::State& state) {
    ModelFixture f;
    qsizetype i = 0;
    for (auto _ : state) {
        f.model.select(f.ids.at(i++ % f.ids.size()), QStringLiteral("az"));
        benchmark::DoNotOptimize(f.model.count());
    }
}

void BM_SwitchSort(benchmark::State& state) {
    ModelFixture f;
    const QStringList modes = sortModes();
    qsizetype i = 0;
    for (auto _ : state) {
        f.model.select(f.ids.first(), modes.at(i++ % modes.size()));
        benchmark::DoNotOptimize(f.model.count());
    }
}

// "All" over the visible categories: every category but a few hidden ones, in a new mode each
// time, so every row is walked.
void BM_SwitchAll(benchmark::State& state) {
    ModelFixture f;
    const QStringList visible = f.ids.mid(3);
    const QStringList modes = sortModes();
    qsizetype i = 0;
    for (auto _ : state) {
        f.model.select(visible, modes.at(i++ % modes.size()));
        if (f.model.count() <= kMovies / 2)
            state.SkipWithError("selection too small");
    }
}

void BM_Filter(benchmark::State& state) {
    ModelFixture f;
    f.model.select(f.ids, QStringLiteral("az"));
    const QStringList needles{QStringLiteral("the"), QStringLiteral("ma"), QStringLiteral("x")};
    qsizetype i = 0;
    for (auto _ : state) {
        f.model.setFilter(needles.at(i++ % needles.size()));
        benchmark::DoNotOptimize(f.model.count());
    }
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Iterations, or the median when the runs are repeated.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred)
                _ms[run.run_name.function_name] = run.GetAdjustedCPUTime() /
                                                  benchmark::GetTimeUnitMultiplier(run.time_unit) *
                                                  1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double decode = _ms["BM_DecodeMovies"];
        const double index = _ms["BM_IndexMovies"];
        std::printf("\nSummary (CPU times, %d movies in %d categories)\n", kMovies, kCategories);
        if (decode > 0)
            std::printf("  decode %.1f ms, index %.1f ms: the index takes %.0f %% of the decoding "
                        "time (target <= 25 %%)\n",
                        decode, index, 100.0 * index / decode);
        std::printf("  on the UI thread: category switch %.4f ms, sort switch %.4f ms, \"all\" "
                    "over %d categories %.3f ms (target < 4 ms); filter %.3f ms\n",
                    _ms["BM_SwitchCategory"], _ms["BM_SwitchSort"], kCategories - 3,
                    _ms["BM_SwitchAll"], _ms["BM_Filter"]);
    }

private:
    std::map<std::string, double> _ms;
};

} // namespace

BENCHMARK(BM_DecodeMovies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexMovies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchCategory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Filter)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
