// Thumbnails of an album of 12 MP JPEG photos, the photo library's reading (shrink-on-decode by
// DCT scaling, then a scale to the grid's cover size) against libvips' thumbnail command
// (Debian's vipsthumbnail) on the same files, with the same number of threads: ours on T
// threads in this process, vipsthumbnail as T processes of one thread each, every file once per
// iteration. The output is the cover of a 128-pixel-high cell (171 × 128). Also the crop of a
// 4000 × 3000 photo to the 750-pixel square as the crop screens cut it, beside cairo by hand.
//
//   bench_photo_thumbnails [--benchmark_repetitions=N]   ZESTREL_BENCH_PHOTOS=2000 (files)
//
// The files are one encoded photo under many names (hard links), made once in the build folder.
#include <benchmark/benchmark.h>
#include <sched.h>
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

#include <cairo.h>

#include "app/photo/ZRCropSquare.h"
#include "bench/AnchoredRatios.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoImageReader.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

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

// The crop screens' cut of a 4000 × 3000 photo to the 750-pixel square at @2x, on the screens'
// own views (375 × 667 points: the photo view W high under the square at y 148, the masks): the
// cut with the photo's screen copy in place, the photo shown (its copy made) and cut, and the
// whole view drawn from the photo itself and cut, as the screens did before. The anchor is cairo
// by hand: the part of the photo under the square scaled into a 750 × 750 bitmap in one paint.
struct CropScreen {
    std::shared_ptr<phone::View> root;
    std::shared_ptr<phone::ImageView> photoView;
    phone::Rect square;
};

CropScreen cropScreen() {
    const double w = 375, h = 667, y = (h - 60 - w - 64) / 2 + 64;
    CropScreen s;
    s.square = phone::Rect(0, y, w, w);
    s.root = std::make_shared<phone::View>(phone::Rect(0, 0, w, h));
    s.root->setBackgroundColor(phone::Color(0, 0, 0, 1));
    const double shownW = w * kPhotoWidth / kPhotoHeight;
    s.photoView = std::make_shared<phone::ImageView>(phone::Rect((w - shownW) / 2, y, shownW, w));
    s.root->addSubview(s.photoView);
    for (phone::Rect r : {phone::Rect(0, 0, w, y), phone::Rect(0, y + w, w, (h - 60 - w) / 2)}) {
        auto mask = std::make_shared<phone::View>(r);
        mask->setBackgroundColor(phone::Color(0, 0, 0, 0.4));
        s.root->addSubview(mask);
    }
    return s;
}

phone::ImagePtr& cropPhoto() {
    static phone::ImagePtr photo = phone::PhotoImageReader::decode(readBytes(thumbnailSetup().folder + "/base.jpg"));
    return photo;
}

bool cropIsSquare(const phone::ImagePtr& cut) { return cut && cut->pixelWidth() == 750 && cut->pixelHeight() == 750; }

void BM_CropCut(benchmark::State& state) {
    if (!cropPhoto()) return state.SkipWithError("the photo does not decode");
    CropScreen s = cropScreen();
    ZRCropSquare::showPhoto(*s.photoView, cropPhoto(), true);
    for (auto _ : state) {
        phone::ImagePtr cut = ZRCropSquare::renderSquare(*s.root, s.square);
        if (!cropIsSquare(cut)) return state.SkipWithError("no square");
        benchmark::DoNotOptimize(cut);
    }
}

void BM_CropShowAndCut(benchmark::State& state) {
    if (!cropPhoto()) return state.SkipWithError("the photo does not decode");
    CropScreen s = cropScreen();
    for (auto _ : state) {
        ZRCropSquare::showPhoto(*s.photoView, cropPhoto(), true);
        phone::ImagePtr cut = ZRCropSquare::renderSquare(*s.root, s.square);
        if (!cropIsSquare(cut)) return state.SkipWithError("no square");
        benchmark::DoNotOptimize(cut);
    }
}

void BM_CropWholeViewBefore(benchmark::State& state) {
    if (!cropPhoto()) return state.SkipWithError("the photo does not decode");
    CropScreen s = cropScreen();
    s.photoView->setImage(cropPhoto());
    for (auto _ : state) {
        phone::ImagePtr shot = s.root->snapshotImage(2.0, false);
        phone::ImagePtr cut = shot ? shot->cropped(phone::Rect(0, 2 * s.square.minY(), 750, 750)) : nullptr;
        if (!cropIsSquare(cut)) return state.SkipWithError("no square");
        benchmark::DoNotOptimize(cut);
    }
}

// A picture's pixels as a cairo surface.
cairo_surface_t* surfaceOf(const phone::ImagePtr& photo) {
    const int pw = photo->pixelWidth(), ph = photo->pixelHeight();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const phone::Color c = photo->pixelColor(x, y);
            uint32_t* px = reinterpret_cast<uint32_t*>(data + size_t(y) * stride) + x;
            *px = 0xff000000u | (uint32_t(c.red * 255) << 16) | (uint32_t(c.green * 255) << 8) | uint32_t(c.blue * 255);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// The photo's pixels as a cairo surface, made once outside the timing.
cairo_surface_t* cropPhotoSurface() {
    static cairo_surface_t* src = surfaceOf(cropPhoto());
    return src;
}

// cairo by hand: the 3000 × 3000 middle of the photo painted scaled into 750 × 750.
void BM_CairoCropScale(benchmark::State& state) {
    if (!cropPhoto()) return state.SkipWithError("the photo does not decode");
    cairo_surface_t* src = cropPhotoSurface();
    const int pw = cairo_image_surface_get_width(src), ph = cairo_image_surface_get_height(src);
    const double side = std::min(pw, ph), k = 750.0 / side;
    for (auto _ : state) {
        cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 750);
        cairo_t* cr = cairo_create(dst);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, src, -(pw - side) / 2, -(ph - side) / 2);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(dst));
        cairo_surface_destroy(dst);
    }
}

// cairo by hand doing what CropCut does: the screen's copy of the photo, made once before the
// loop as the screen makes it, painted scaled where the view shows it into the 750 x 750 square.
void BM_CairoCropFromCopy(benchmark::State& state) {
    if (!cropPhoto()) return state.SkipWithError("the photo does not decode");
    CropScreen s = cropScreen();
    ZRCropSquare::showPhoto(*s.photoView, cropPhoto(), true);
    const phone::ImagePtr copy = s.photoView->image();
    if (!copy) return state.SkipWithError("no screen copy");
    cairo_surface_t* src = surfaceOf(copy);
    const phone::Rect shown = s.photoView->frame();
    const double kx = 2 * shown.width() / copy->pixelWidth(), ky = 2 * shown.height() / copy->pixelHeight();
    for (auto _ : state) {
        cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 750);
        cairo_t* cr = cairo_create(dst);
        cairo_translate(cr, 2 * (shown.minX() - s.square.minX()), 2 * (shown.minY() - s.square.minY()));
        cairo_scale(cr, kx, ky);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(dst));
        cairo_surface_destroy(dst);
    }
    cairo_surface_destroy(src);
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
    // As many threads as this process may run on (a benchmark pinned to six cores takes six):
    // hardware_concurrency counts the whole machine's.
    cpu_set_t allowed;
    const int all = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                        ? std::max(1, CPU_COUNT(&allowed))
                        : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<zestrel::bench::AnchorPair> pairs;
    for (int threads : {1, all}) {
        benchmark::RegisterBenchmark("OurThumbnails", BM_OurThumbnails)->Arg(threads)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("VipsThumbnails", BM_VipsThumbnails)->Arg(threads)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        pairs.push_back({"OurThumbnails/" + std::to_string(threads), "VipsThumbnails/" + std::to_string(threads),
                         std::to_string(count) + " photos of 12 MP, " + std::to_string(threads) + (threads == 1 ? " thread" : " threads")});
    }
    for (auto [name, fn] : {std::pair{"CropCut", BM_CropCut}, std::pair{"CropShowAndCut", BM_CropShowAndCut},
                            std::pair{"CropWholeViewBefore", BM_CropWholeViewBefore}, std::pair{"CairoCropScale", BM_CairoCropScale},
                            std::pair{"CairoCropFromCopy", BM_CairoCropFromCopy}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
    // Cut from the copy on show, both sides: the copy is made once, before the loop, on each.
    pairs.push_back({"CropCut", "CairoCropFromCopy", "4000 x 3000 photo cut to the 750 square from its screen copy"});
    pairs.push_back({"CropShowAndCut", "CairoCropScale", "the same with the copy made first"});
    pairs.push_back({"CropWholeViewBefore", "CairoCropScale", "the same from the whole view drawn from the photo (before)"});
    const int rc = zestrel::bench::runAnchored(argc, argv, "grid thumbnails of 12 MP photos, ours / vipsthumbnail (goal <= 1); the crop, ours / cairo by hand",
                                               std::move(pairs));
    std::error_code ec;
    fs::remove_all(s.out, ec);
    return rc;
}
