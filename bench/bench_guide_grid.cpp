// The guide grid over a generated store of 2 000 channels and 7 days of 45-minute programmes
// (about 450 000):
//
//  - BM_FillGrid: the 2 000 channels put into the grid model with their guide ids (nothing is
//    queried until a row is asked for);
//  - BM_FirstRows: the first screen, twelve rows of a three-hour window, from the store
//    (target: under 50 ms);
//  - BM_NextWindow: the same rows for the window moved half an hour on, as a key press past the
//    window's end does.

#include "controllers/guide/guide_grid_model.h"
#include "controllers/guide/guide_navigator.h"
#include "services/guide/guide_store.h"
#include "services/guide/guide_writer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kChannels = 2000;
constexpr int kRows = 12;
constexpr qint64 kFirstStart = 1799020800; // 2027-01-04 00:00 UTC
constexpr qint64 kLength = 45 * 60;
constexpr qint64 kDays = 7;

struct Store {
    QTemporaryDir dir;
    std::unique_ptr<GuideStore> store;
    QList<LiveStream> channels;
    QStringList ids;

    Store() {
        {
            GuideWriter writer(dir.path());
            for (int c = 0; c < kChannels; ++c) {
                const QString id = QStringLiteral("ch%1").arg(c);
                writer.add(GuideChannel{id, {QStringLiteral("Channel %1").arg(c)}, {}});
                for (qint64 t = kFirstStart; t < kFirstStart + kDays * 86400; t += kLength) {
                    GuideProgramme p;
                    p.channelId = id;
                    p.start = t;
                    p.stop = t + kLength;
                    p.title = QStringLiteral("Programme %1").arg(t);
                    writer.add(p);
                }
                LiveStream s;
                s.id = QString::number(c + 1);
                s.name = QStringLiteral("Channel %1").arg(c);
                s.num = c + 1;
                s.archiveDays = c % 3 == 0 ? 3 : 0;
                channels.append(s);
                ids.append(id);
            }
            writer.commit();
        }
        store = std::make_unique<GuideStore>(dir.path());
    }
};

Store& store() {
    static Store s;
    return s;
}

void waitRows(GuideGridModel& model) {
    for (;;) {
        bool all = true;
        for (int r = 0; r < kRows; ++r)
            all = all && model.isLoaded(r);
        if (all)
            return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

void prepare(GuideGridModel& model) {
    Store& s = store();
    model.setSource([&s](const QString& id, qint64 from, qint64 to) {
        return s.store->programmes(id, from, to);
    });
    const qint64 now = kFirstStart + 3 * 86400 + 1234;
    model.setNow(now);
    model.setWindow(GuideNavigator::windowFor(now), 180);
}

void BM_FillGrid(benchmark::State& state) {
    Store& s = store();
    GuideGridModel model;
    prepare(model);
    for (auto _ : state)
        model.setChannels(s.channels, s.ids);
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

void BM_FirstRows(benchmark::State& state) {
    Store& s = store();
    GuideGridModel model;
    prepare(model);
    for (auto _ : state) {
        model.setChannels(s.channels, s.ids);
        for (int r = 0; r < kRows; ++r)
            model.load(r);
        waitRows(model);
    }
}
BENCHMARK(BM_FirstRows)->Unit(benchmark::kMillisecond);

void BM_NextWindow(benchmark::State& state) {
    Store& s = store();
    GuideGridModel model;
    prepare(model);
    model.setChannels(s.channels, s.ids);
    for (auto _ : state) {
        model.setWindow(model.windowStart() + GuideNavigator::kStep, model.windowMinutes());
        for (int r = 0; r < kRows; ++r)
            model.load(r);
        waitRows(model);
    }
}
BENCHMARK(BM_NextWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    store();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
