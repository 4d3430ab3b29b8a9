// Thumbnails of an album of 12 MP JPEG photos, the photo library's reading (shrink-on-decode by
// DCT scaling, then a scale to the grid's cover size) against libvips' thumbnail command
// (Debian's vipsthumbnail) on the same files, with the same number of threads: ours on T
// threads in this process, vipsthumbnail as T processes of one thread each, every file once per
// iteration. The output is the cover of a 128-pixel-high cell (171 × 128). Also the crop of a
// 4000 × 3000 photo to the 750-pixel square as the album-and-crop screen cuts it (no anchor).
//
//   bench_photo_thumbnails [--benchmark_repetitions=N]   ZESTREL_BENCH_PHOTOS=2000 (files)
//
// The files are one encoded photo under many names (hard links), made once in the build folder.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/AnchoredRatios.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoImageReader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;
constexpr double kCellHeight = 128;

struct ThumbnailSetup {
    std::string folder, out, vips;
    std::vector<std::string> files;
};

ThumbnailSetup& thumbnailSetup() {
    static ThumbnailSetup s;
    return s;
}

// A photo-like 12 MP picture: gradients, discs and noise, so that the DCT has real work.
std::string photoJpeg() {
    phone::GraphicsContext ctx(phone::Size(kPhotoWidth, kPhotoHeight), 1, true);
    ctx.setFillColor(phone::Color(0.45, 0.65, 0.9, 1));
    ctx.fillRect(phone::Rect(0, 0, kPhotoWidth, kPhotoHeight));
    ctx.setFillColor(phone::Color(0.3, 0.55, 0.25, 1));
    ctx.fillRect(phone::Rect(0, kPhotoHeight * 0.6, kPhotoWidth, kPhotoHeight * 0.4));
    unsigned seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        double x = (seed >> 8) % kPhotoWidth, y = (seed >> 4) % kPhotoHeight, r = 10 + (seed % 120);
        ctx.setFillColor(phone::Color(((seed >> 3) % 255) / 255.0, ((seed >> 11) % 255) / 255.0, ((seed >> 19) % 255) / 255.0, 0.7));
        ctx.fillEllipse(phone::Rect(x - r, y - r, 2 * r, 2 * r));
    }
    return ctx.makeImage()->jpegData(0.9);
}

bool prepareFiles(ThumbnailSetup& s, int count) {
    s.folder = std::string(ZESTREL_BINARY_DIR) + "/bench-photos";
    fs::create_directories(s.folder);
    const std::string base = s.folder + "/base.jpg";
    std::error_code ec;
    if (!fs::exists(base, ec)) {
        std::ofstream(base, std::ios::binary) << photoJpeg();
    }
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%05d.jpg", i);
        std::string path = s.folder + name;
        if (!fs::exists(path, ec)) fs::create_hard_link(base, path, ec);
        if (ec) return false;
        s.files.push_back(path);
    }
    s.out = (fs::temp_directory_path() / ("zr-bench-thumbs-" + std::to_string(::getpid()))).string();
    fs::create_directories(s.out);
    return true;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What the library does for a grid cell: read, shrink while decoding, scale to the cover size.
bool ourThumbnail(const std::string& path) {
    const std::string bytes = readBytes(path);
    auto info = phone::PhotoImageReader::readInfo(bytes);
    if (!info) return false;
    const double f = kCellHeight / info->pixelHeight;
    const phone::Size target(std::ceil(info->pixelWidth * f), kCellHeight);
    phone::ImagePtr decoded = phone::PhotoImageReader::decode(bytes, target);
    if (!decoded) return false;
    phone::ImagePtr thumb = decoded->scaledTo(target, 1.0);
    return thumb && thumb->pixelHeight() == int(kCellHeight);
}

double processCpuSeconds(int who) {
    struct rusage u;
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_OurThumbnails(benchmark::State& state) {
    ThumbnailSetup& s = thumbnailSetup();
    const int threads = int(state.range(0));
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = processCpuSeconds(RUSAGE_SELF);
        const auto t0 = std::chrono::steady_clock::now();
        std::atomic<size_t> next{0};
        std::atomic<bool> ok{true};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (size_t i = next++; i < s.files.size(); i = next++)
                    if (!ourThumbnail(s.files[i])) ok = false;
            });
        for (auto& th : pool) th.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        cpu += processCpuSeconds(RUSAGE_SELF) - c0;
        if (!ok) {
            state.SkipWithError("a thumbnail failed");
            return;
        }
    }
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["per_thumb_ms"] = benchmark::Counter(double(s.files.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_VipsThumbnails(benchmark::State& state) {
    ThumbnailSetup& s = thumbnailSetup();
    if (s.vips.empty()) {
        state.SkipWithError("vipsthumbnail is not installed (libvips-tools)");
        return;
    }
    const int threads = int(state.range(0));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VIPS_CONCURRENCY=", 17) != 0) env.push_back(*e);
    env.push_back("VIPS_CONCURRENCY=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    double cpu = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<pid_t> pids;
        std::vector<std::vector<std::string>> args(static_cast<size_t>(threads));
        for (int t = 0; t < threads; ++t) {
            args[size_t(t)] = {s.vips, "--size", "x128", "-o", s.out + "/%s-vips.jpg"};
            for (size_t i = size_t(t); i < s.files.size(); i += size_t(threads)) args[size_t(t)].push_back(s.files[i]);
        }
        for (int t = 0; t < threads; ++t) {
            std::vector<char*> argv;
            for (auto& a : args[size_t(t)]) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0) pids.push_back(pid);
        }
        bool ok = int(pids.size()) == threads;
        for (pid_t pid : pids) {
            int status = 0;
            struct rusage u;
            if (wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
            cpu += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!ok) {
            state.SkipWithError("vipsthumbnail failed");
            return;
        }
    }
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["per_thumb_ms"] = benchmark::Counter(double(s.files.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The album-and-crop screen's cut: the 4000 × 3000 photo drawn W high into the 375 × 667 screen
// at @2x, and the 750-pixel square taken out of it.
void BM_CropSquare(benchmark::State& state) {
    ThumbnailSetup& s = thumbnailSetup();
    phone::ImagePtr photo = phone::PhotoImageReader::decode(readBytes(s.folder + "/base.jpg"));
    if (!photo) {
        state.SkipWithError("the photo does not decode");
        return;
    }
    const double w = 375, h = 667;
    const double shownW = w * kPhotoWidth / kPhotoHeight;
    for (auto _ : state) {
        phone::GraphicsContext ctx(phone::Size(w, h), 2, false);
        ctx.drawImage(*photo, phone::Rect((w - shownW) / 2, 60, shownW, w));
        phone::ImagePtr cut = ctx.makeImage()->cropped(phone::Rect(0, 120, 2 * w, 2 * w));
        if (!cut || cut->pixelWidth() != 750) {
            state.SkipWithError("no square");
            return;
        }
        benchmark::DoNotOptimize(cut);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ThumbnailSetup& s = thumbnailSetup();
    int count = 2000;
    if (const char* n = std::getenv("ZESTREL_BENCH_PHOTOS")) count = std::max(1, std::atoi(n));
    if (!prepareFiles(s, count)) {
        std::fprintf(stderr, "cannot make the photos in %s\n", s.folder.c_str());
        return 1;
    }
    for (const char* candidate : {"/usr/bin/vipsthumbnail", "/usr/local/bin/vipsthumbnail"})
        if (::access(candidate, X_OK) == 0) s.vips = candidate;
    const int all = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<zestrel::bench::AnchorPair> pairs;
    for (int threads : {1, all}) {
        benchmark::RegisterBenchmark("OurThumbnails", BM_OurThumbnails)->Arg(threads)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("VipsThumbnails", BM_VipsThumbnails)->Arg(threads)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        pairs.push_back({"OurThumbnails/" + std::to_string(threads), "VipsThumbnails/" + std::to_string(threads),
                         std::to_string(count) + " photos of 12 MP, " + std::to_string(threads) + (threads == 1 ? " thread" : " threads")});
    }
    benchmark::RegisterBenchmark("CropSquare4000x3000", BM_CropSquare)->Unit(benchmark::kMillisecond);
    const int rc = zestrel::bench::runAnchored(argc, argv, "grid thumbnails of 12 MP photos, ours / vipsthumbnail (goal <= 1)",
                                               std::move(pairs));
    std::error_code ec;
    fs::remove_all(s.out, ec);
    return rc;
}
