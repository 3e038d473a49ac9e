// The live section on a 20 000-channel catalogue in 400 categories, served by the fake server
// to a real signed-in AppState whose client has already cached the lists (as after the first
// visit):
//
//  - BM_OpenLive: from a new screen controller to a filled channel list (target: under 50 ms),
//    the event loop included, so wall-clock time;
//  - BM_SearchKeystroke: one keystroke in the search field over every visible category, the
//    query growing and shrinking as a viewer types (target: under 2 ms per query, median).

#include "accounts/app_state_fixture.h"
#include "controllers/browse/browse_controller.h"
#include "fakes/catalogue_generator.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int kChannels = 20000;
constexpr int kCategories = 400;

// One signed-in state for every run: the fixture's stores and servers are costly to make.
AppStateFixture& fixture() {
    static AppStateFixture* f = [] {
        auto* made = new AppStateFixture(false);
        FakeXtreamCatalogue catalogue;
        catalogue.liveCategories =
            QJsonDocument::fromJson(CatalogueGenerator::categories(kCategories, "Live")).array();
        catalogue.liveStreams =
            QJsonDocument::fromJson(CatalogueGenerator::liveStreams(kChannels, kCategories))
                .array();
        made->server.setCatalogue(catalogue);
        made->wait(made->state->session()->login(made->account("a1")).future());
        return made;
    }();
    return *f;
}

// A controller started on the shared state, returned once its list is filled.
std::unique_ptr<BrowseController> openLive() {
    auto controller = std::make_unique<BrowseController>();
    controller->setSection(QStringLiteral("live"));
    controller->setSession(fixture().state->session());
    controller->start();
    while (controller->items()->count() == 0 && controller->itemsError().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return controller;
}

void BM_OpenLive(benchmark::State& state) {
    openLive(); // fills the client's cache
    for (auto _ : state) {
        auto controller = openLive();
        if (controller->items()->count() == 0)
            state.SkipWithError("no channels");
        state.PauseTiming();
        controller.reset();
        state.ResumeTiming();
    }
}

void BM_SearchKeystroke(benchmark::State& state) {
    auto controller = openLive();
    const QStringList typed{"a",     "al",   "al ", "al j", "al", "s",    "sp", "spo",
                            "sport", "spor", "1",   "12",   "x",  "news", "ne", "n"};
    qsizetype i = 0;
    for (auto _ : state) {
        controller->search(typed.at(i++ % typed.size()));
        benchmark::DoNotOptimize(controller->items()->count());
    }
}

} // namespace

BENCHMARK(BM_OpenLive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
