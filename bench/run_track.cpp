// A marathon (42.2 km, one fix a second, about 15,000 fixes) through the track filter, the run's
// bookkeeping and its saves every 10 counted seconds into a user database; and the map view
// drawing that track as a speed-coloured polyline at @2x. Goals: a fix handled in under 1 ms
// ("longest_fix_ms"; a save, one database commit, is "longest_save_ms"), the whole marathon in
// under 2 s, the map drawn in under 16 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Services/ZRMaMapRecord.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/MapView.h"

namespace {

// The virtual clock starts at this time and fix number t is stamped kT0 + t, so taking kT0 off a
// timestamp gives the seconds run so far.
constexpr double kT0 = 1778000000;

// A marathon on a 2 km-radius loop at about 5:50 per km (some 14,800 fixes).
std::vector<phone::Location> marathon() {
    std::vector<phone::Location> fixes;
    // The run starts at lat0, lon0, the southernmost point of a circle whose centre lies 2,000 m
    // to the north. x and y below are metres east and north of that start; mLat and mLon, the
    // metres in a degree, turn them into degrees.
    const double lat0 = 40.0, lon0 = 116.0, r = 2000, speed = 1000.0 / 350;
    const double mLat = 111034.6, mLon = 85397.9;
    double s = 0;
    // The pace varies from 0.95 to 1.042 of speed without a random source, so each call gives the
    // same track. At t = 1 the remainder is 2, the factor 0.965 and the step 2.76 m. Thirteen
    // steps in a row use each remainder once and add up to 37 m, which gives 14,826 fixes, the
    // last at about 42,194 m.
    for (int t = 0; s < 42195; ++t, s += speed * (0.95 + 0.1 * ((t * 7919) % 13) / 13.0)) {
        // A lap is 12,566 m, so the track goes round about 3.4 times and later laps lie on the
        // first.
        double a = s / r;
        double x = r * std::sin(a), y = r - r * std::cos(a);
        fixes.emplace_back(phone::Coordinate{lat0 + y / mLat, lon0 + x / mLon}, 50 + 5 * std::sin(a), 5, 5, -1,
                           speed, phone::Date(kT0 + t));
    }
    return fixes;
}

// Gives the process its own data folder and preferences, no log sinks and a virtual clock, so that
// the figures depend neither on existing data nor on log output.
struct RunWorld {
    std::string root;
    RunWorld() {
        root = (std::filesystem::temp_directory_path() / ("zr-bench-run-" + std::to_string(::getpid()))).string();
        // A folder left by an earlier process with the same id would bring its old data along, so
        // it is removed first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        phone::AppFolders::setDataRoot(root);
        phone::UserDefaults::resetStandard(root + "/prefs");
        phone::Logger::shared().removeAllSinks();
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(kT0);
        ZRDataService::sharedService().registerRecordTypes(ZRRunningResult::recordSchemas());
    }
    ~RunWorld() {
        ZRDataService::sharedService().setUser(nullptr);
        // With an error_code a failed removal is ignored; an exception leaving the destructor
        // would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A new account for each n keeps the saves of one iteration apart from those of the next.
    void logInFresh(int n) {
        auto user = std::make_shared<ZRUser>();
        user->accountId = "runner" + std::to_string(n);
        ZRDataService::sharedService().setUser(user);
    }
};

RunWorld& world() {
    static RunWorld w;
    return w;
}

void BM_MarathonThroughFilterSplitsAndSaves(benchmark::State& state) {
    auto& w = world();
    const auto fixes = marathon();
    // Both maxima run over all iterations and are not reset between them, while points keeps the
    // value of the last one.
    double longest = 0, longestSave = 0;
    int run = 0;
    size_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.logInFresh(run++);
        ZRMaMapRecord::resetProcessState();
        ZRMaMapRecord record;
        record.addCoordinates(fixes[0], false);  // the process's first fix, dropped
        ZRRunMaMapData data;
        double lastSave = 0;
        bool saved = false;
        state.ResumeTiming();
        // Starts again at fixes[0], which the recorder has already been given once in the untimed
        // part.
        for (const auto& f : fixes) {
            auto t0 = std::chrono::steady_clock::now();
            double clock = f.timestamp.timeIntervalSince1970() - kT0;
            // Only a fix that the filter accepts reaches the bookkeeping, and it is the recorder's
            // lastLocation that is passed on. Refused fixes count towards the longest time too.
            if (record.addCoordinates(f, false)) data.addDataWithLocation(*record.lastLocation(), clock);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            // Fixes are whole seconds apart, so saves fall at 10, 20 and so on up to 14,820: 1,482
            // in a marathon. They come after the fix has been measured, which keeps commits out of
            // longest.
            if (clock - lastSave >= 10) {
                auto s0 = std::chrono::steady_clock::now();
                lastSave = clock;
                // The first save adds the result to the database; the later ones update it through
                // data.
                if (!saved) {
                    ZRRunService::sharedService().addTempRunningResultToDB(data.getRunResult(true));
                    saved = true;
                } else {
                    data.updateRunResult(true);
                }
                longestSave = std::max(longestSave, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count());
            }
        }
        // The closing update is part of the iteration's time but of neither maximum.
        data.updateRunResult(false);
        points = data.gpsArray.size();
    }
    state.counters["fixes"] = static_cast<double>(fixes.size());
    state.counters["points"] = static_cast<double>(points);
    state.counters["longest_fix_ms"] = longest;       // filter and bookkeeping of one fix
    state.counters["longest_save_ms"] = longestSave;  // one 10 s save (a database commit)
}
BENCHMARK(BM_MarathonThroughFilterSplitsAndSaves)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapDrawsTheMarathonAt2x(benchmark::State& state) {
    const auto fixes = marathon();
    std::vector<phone::Coordinate> line;
    std::vector<size_t> styles;
    for (size_t i = 0; i < fixes.size(); ++i) {
        line.push_back(fixes[i].coordinate);
        if (i % 300 == 0) styles.push_back(i);  // a colour per stretch of five minutes
    }
    phone::MapView map(phone::Rect(0, 0, 375, 667));
    map.setShowsLabels(false);
    // The track spans latitudes 40.000 to 40.036 and longitudes 115.977 to 116.023, so this box
    // holds all of it with a margin.
    auto sw = phone::Coordinate{39.99, 115.97}, ne = phone::Coordinate{40.04, 116.03};
    map.showCoordinateBounds(sw, ne, 20);
    auto overlay = phone::MultiColorPolyline::withCoordinates(line, styles);
    struct Colours : phone::MapViewDelegate {
        size_t count = 0;
        phone::OverlayRendererPtr rendererForOverlay(phone::MapView&, const phone::MapOverlayPtr&) override {
            const phone::Color speeds[] = {phone::Color(0.2, 0.8, 0.3, 1), phone::Color(1, 0.8, 0.1, 1),
                                           phone::Color(0.9, 0.2, 0.2, 1)};
            auto r = std::make_shared<phone::OverlayRenderer>();
            r->lineWidth = 5;
            // One colour for each entry in styles, repeating after three: stretch 3 is green like
            // stretch 0.
            for (size_t k = 0; k < count; ++k) r->strokeColors.push_back(speeds[k % 3]);
            r->gradient = true;
            return r;
        }
    } colours;
    // Set before the overlay is added, since a renderer made while count is 0 would have no stroke
    // colours. With 14,826 fixes the stretches start at 0, 300 and so on to 14,700, which makes
    // 50.
    colours.count = styles.size();
    map.setDelegate(&colours);
    map.addOverlay(overlay);
    phone::GraphicsContext ctx(phone::Size(375, 667), 2, true);
    for (auto _ : state) {
        map.draw(ctx, map.bounds());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(line.size());
}
BENCHMARK(BM_MapDrawsTheMarathonAt2x)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
