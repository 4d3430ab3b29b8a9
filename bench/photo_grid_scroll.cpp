// The picker's photo grid scrolled end to end at @2x over a camera roll of 2,000 JPEG photos of
// 12 MP, at 60 frames a second of wall time (each frame waits out its 1/60 s, so that the
// thumbnails decoded on other threads arrive as they would on a device): the main thread's CPU
// time per frame (goal: every frame under 16 ms), and the frames shown without their pictures.
// The anchor does the same by hand: libjpeg-turbo shrinking each photo by 8 while it decodes on a
// pool of threads, cairo scaling it to the cell's pixels, and the main thread painting the visible
// cells (or grey ones) into a 750 x 1334 bitmap each frame. A pool that delivers fewer pictures
// paints fewer and so spends less of the main thread: the pool sizes are compared at equal
// pictures delivered ("pictures", the cells shown with their picture over all frames), the
// fastest of those that show at least as many as ours counting.
//
//   bench_photo_grid_scroll [--benchmark_repetitions=N]   ZESTREL_BENCH_PHOTOS=2000 (photos)
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/photo/TZAssetCell.h"
#include "app/photo/TZImagePickerController.h"
#include "app/photo/TZPhotoPickerController.h"
#include "bench/AnchoredRatios.h"
#include "bench/AppScreenBench.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoImageManager.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/CollectionView.h"

namespace fs = std::filesystem;

namespace {

// Both scrolls read their sizes and their step from here, in points, and run the same loop: start
// at the bottom offset, paint one frame, tally its CPU time and its pictures, wait out the frame,
// and move up until offset 0 has been painted. Changing a value changes both sides together, which
// keeps their ratio meaningful. At @2x the 375 x 667 points are the 750 x 1334 pixels of the
// anchor's bitmap.
constexpr int kGridPhotoW = 4000, kGridPhotoH = 3000;
constexpr double kScreenW = 375, kScreenH = 667, kFrame = 1.0 / 60;
// A quick flick: 60 points a frame.
constexpr double kStep = 60;

// Counts the calling thread only, so decoding on other threads and the sleep between frames add
// nothing. Only the difference of two readings taken on the same thread means anything.
double gridThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// Filled once by main before a benchmark runs and only read afterwards. The picker reaches the
// photos through `root`, the anchor through `files`, where the position is the cell's index.
struct GridLibrary {
    std::string root;
    std::vector<std::string> files;
};

GridLibrary& gridLibrary() {
    static GridLibrary g;
    return g;
}

// One photo-like 12 MP JPEG under many names (hard links) in an album folder "Camera Roll".
bool makeGridLibrary(int count) {
    GridLibrary& g = gridLibrary();
    g.root = std::string(ZESTREL_BINARY_DIR) + "/bench-grid-photos";
    const fs::path roll = fs::path(g.root) / "Camera Roll";
    fs::create_directories(roll);
    const fs::path base = fs::path(g.root) / "base.jpg";
    std::error_code ec;
    // The picture is drawn once and kept between runs, so a change to the drawing or its size
    // shows only after base.jpg is deleted. It lies beside the album folder and not in it, so it
    // is no extra file among the album's links.
    if (!fs::exists(base, ec)) {
        phone::GraphicsContext ctx(phone::Size(kGridPhotoW, kGridPhotoH), 1, true);
        ctx.setFillColor(phone::Color(0.45, 0.65, 0.9, 1));
        ctx.fillRect(phone::Rect(0, 0, kGridPhotoW, kGridPhotoH));
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same circles
        // on every machine. The radius runs from 10 to 159 pixels, and circles may hang over the
        // edges.
        unsigned seed = 11;
        for (int i = 0; i < 300; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double x = (seed >> 8) % kGridPhotoW, y = (seed >> 4) % kGridPhotoH, r = 10 + (seed % 150);
            ctx.setFillColor(phone::Color(((seed >> 3) % 255) / 255.0, ((seed >> 11) % 255) / 255.0, ((seed >> 19) % 255) / 255.0, 0.8));
            ctx.fillEllipse(phone::Rect(x - r, y - r, 2 * r, 2 * r));
        }
        std::ofstream(base, std::ios::binary) << ctx.makeImage()->jpegData(0.9);
    }
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%05d.JPG", i);
        const fs::path p = roll / name;
        // A name left by an earlier run is kept. A missing one is no error to `exists`, which
        // leaves `ec` clear, so `ec` is set below only when the look-up or the link really failed,
        // for example on a file system without hard links.
        if (!fs::exists(p, ec)) fs::create_hard_link(base, p, ec);
        if (ec) return false;
        g.files.push_back(p.string());
    }
    return true;
}

// Sums frames over all iterations of one benchmark, in milliseconds. Frames of 4, 18 and 5 ms give
// a worst of 18, a mean of 9 and one slow frame. A frame is bare when even one of its cells lacks
// a picture, while `pictures` counts the single cells that have theirs.
struct FrameTally {
    double worstCpu = 0, totalCpu = 0;
    int64_t frames = 0, slow = 0, bare = 0, pictures = 0;
    void add(double cpu, bool allShown, int shown) {
        worstCpu = std::max(worstCpu, cpu);
        totalCpu += cpu;
        ++frames;
        slow += cpu > 16 ? 1 : 0;
        bare += allShown ? 0 : 1;
        pictures += shown;
    }
    void report(benchmark::State& state, int iterations) const {
        // The total is divided by 1000 to give seconds, unlike the frame figures below, which stay
        // in milliseconds. The maximum with 1 keeps a run that was skipped or had no iterations
        // from dividing by zero.
        state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(totalCpu / 1000 / std::max(1, iterations));
        state.counters["frames"] = double(frames) / std::max(1, iterations);
        state.counters["frame_cpu_ms_mean"] = totalCpu / double(std::max<int64_t>(1, frames));
        state.counters["frame_cpu_ms_max"] = worstCpu;
        state.counters["frames_over_16ms_cpu"] = double(slow);
        state.counters["frames_missing_pictures"] = double(bare);
        state.counters["pictures"] = double(pictures) / std::max(1, iterations);
    }
};

// Waits out the rest of the frame's 1/60 s of wall time.
void gridPace(std::chrono::steady_clock::time_point start) {
    // The wait ends 16,666 microseconds after the frame's own start. A frame that took longer goes
    // on at once, and the next counts from its own start, so lost time is not caught up by shorter
    // frames.
    std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(kFrame * 1e6)));
}

void BM_PickerGridScroll(benchmark::State& state) {
    zestrel::bench::AppScreenWorld world("photo-grid");
    auto& library = phone::PhotoLibrary::shared();
    library.reset();
    library.setLibraryRoot(gridLibrary().root);
    library.setAuthorizationStatus(phone::PhotoAuthorizationStatus::Authorized);
    auto home = world.openWindowOnWhiteHome();
    auto picker = std::make_shared<TZImagePickerController>(1, nullptr);
    home->presentViewController(picker, false);
    world.window->layoutIfNeeded();
    auto* grid = dynamic_cast<TZPhotoPickerController*>(picker->topViewController());
    // The cast gives null when another screen is on top, and that is tested before the models are
    // read. The counts must agree as well, or the picker and the anchor would scroll grids of
    // different lengths.
    if (!grid || grid->models.size() != gridLibrary().files.size()) return state.SkipWithError("the grid did not open");
    phone::CollectionView& cv = *grid->collectionView();
    FrameTally tally;
    int iterations = 0;
    for (auto _ : state) {
        const double bottom = std::max(0.0, cv.contentSize().height - cv.bounds().height());
        cv.setContentOffset(phone::Point(0, bottom));
        // Requests still pending from opening the grid or from the jump to the bottom are waited
        // for before `t0`, so that their work does not fall into the first frames.
        phone::RunLoop::main().runUntil([] { return phone::PhotoImageManager::defaultManager().pendingRequests() == 0; }, 30);
        const auto t0 = std::chrono::steady_clock::now();
        // From the newest photos at the bottom up to the oldest, as the user looks back.
        for (double y = bottom;; y = std::max(0.0, y - kStep)) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu0 = gridThreadCpuMs();
            cv.setContentOffset(phone::Point(0, y));
            zestrel::bench::AppScreenWorld::frame(kFrame);
            benchmark::DoNotOptimize(phone::Window::renderScreen(2));
            bool allShown = true;
            int shown = 0;
            for (auto& c : cv.visibleCells())
                if (auto* cell = dynamic_cast<TZAssetCell*>(c.get())) {
                    const bool has = cell->imageView()->image() != nullptr;
                    allShown = allShown && has;
                    shown += has ? 1 : 0;
                }
            // The reading is taken before the wait and covers the scroll, the frame's work, the
            // rendering and the count above.
            tally.add(gridThreadCpuMs() - cpu0, allShown, shown);
            gridPace(start);
            if (y <= 0) break;
        }
        // This wall time includes the waits, so it mostly follows the number of frames. The cost
        // of the work is in the CPU counters.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++iterations;
    }
    tally.report(state, iterations);
    state.counters["photos"] = double(grid->models.size());
    // Pending requests are given time to finish before the library they read from is reset.
    phone::RunLoop::main().runUntil([] { return phone::PhotoImageManager::defaultManager().pendingRequests() == 0; }, 30);
    library.reset();
}

// --- the anchor: a grid by hand ---

// A photo shrunk by 8 while libjpeg-turbo decodes it, then scaled by cairo to cover `px` square.
cairo_surface_t* anchorThumbnail(const std::string& path, int px) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // libjpeg's standard handler ends the process on a fatal error, so there is no failure result
    // for the caller to check.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    // The decoder reads straight from `bytes` without copying, so the string has to live until the
    // decoding is finished.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // These settings belong between reading the header, which fills in defaults, and starting the
    // decoder, which fixes the output size. A 4000 x 3000 photo comes out as 500 x 375.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    // Blue, green, red and an unused byte is how cairo's RGB24 lies in memory on a little-endian
    // machine, so rows are decoded straight into the surface without a conversion.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const int w = int(cinfo.output_width), h = int(cinfo.output_height);
    cairo_surface_t* decoded = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(decoded);
    const int stride = cairo_image_surface_get_stride(decoded);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Rows are placed by cairo's stride, which may be larger than the width times four.
        JSAMPROW row = data + size_t(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // cairo has to be told that the pixels were written behind its back before it uses the surface
    // as a source.
    cairo_surface_mark_dirty(decoded);
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, px, px);
    cairo_t* cr = cairo_create(thumb);
    // The shorter side fills the square and the longer one is cropped evenly. With 500 x 375 and
    // `px` 185 the scale is about 0.493, and the source moves left by 62.5. That shift is in
    // decoded pixels because the scale is set first.
    const double k = double(px) / std::min(w, h);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, decoded, -(w - std::min(w, h)) / 2.0, -(h - std::min(w, h)) / 2.0);
    // The filter belongs to the current source pattern, so it must be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(decoded);
    // The caller owns the returned surface and has to destroy it.
    return thumb;
}

// Decodes queued cells on `threads` workers; a cell gone from view when its turn comes is skipped.
class AnchorPool {
public:
    AnchorPool(int threads, int px) : px_(px) {
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    }
    ~AnchorPool() {
        {
            // The flag is set under the mutex so that a worker between testing its condition and
            // falling asleep cannot miss the wake-up. Workers finish the decode in hand and leave
            // the rest of the queue. The surfaces are destroyed only after the joins, when no
            // worker can add another.
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto& t : workers_) t.join();
        for (auto& [i, s] : done_) cairo_surface_destroy(s);
    }
    // The painting loop asks again in each frame for a visible cell without a picture, so an index
    // already waiting or done is ignored here.
    void want(int index, const std::string& path) {
        std::lock_guard<std::mutex> lock(m_);
        if (done_.count(index) || queued_.count(index)) return;
        queued_[index] = path;
        order_.push_back(index);
        cv_.notify_one();
    }
    void setVisible(int first, int last) {
        std::lock_guard<std::mutex> lock(m_);
        first_ = first;
        last_ = last;
    }
    // The surface is lent, not handed over: the pool still owns it, and it is valid until
    // `forgetOutside` drops the index or the pool is destroyed.
    cairo_surface_t* take(int index) {
        std::lock_guard<std::mutex> lock(m_);
        auto it = done_.find(index);
        return it == done_.end() ? nullptr : it->second;
    }
    // Thumbnails of cells far from view go, as a reusing grid lets them go.
    void forgetOutside(int first, int last) {
        std::lock_guard<std::mutex> lock(m_);
        for (auto it = done_.begin(); it != done_.end();) {
            if (it->first < first || it->first > last) {
                cairo_surface_destroy(it->second);
                it = done_.erase(it);
            } else {
                ++it;
            }
        }
    }
    int pending() {
        std::lock_guard<std::mutex> lock(m_);
        return int(queued_.size()) + busy_;
    }

private:
    void work() {
        while (true) {
            std::string path;
            int index = -1;
            {
                std::unique_lock<std::mutex> lock(m_);
                // The condition is tested again after each wake-up, so a spurious one does no
                // harm, and `stop_` is looked at first, so a full queue does not delay the end.
                cv_.wait(lock, [&] { return stop_ || !order_.empty(); });
                if (stop_) return;
                index = order_.front();
                order_.pop_front();
                path = queued_[index];
                queued_.erase(index);
                // The index has already left `queued_`, so a cell that scrolls back into view can
                // be asked for again. Leaving the block releases the lock.
                if (index < first_ || index > last_) continue;  // scrolled away: cancelled
                ++busy_;
            }
            // Decoding runs without the lock. Holding it would let one worker decode at a time and
            // make the painting thread wait in `take`.
            cairo_surface_t* thumb = anchorThumbnail(path, px_);
            std::lock_guard<std::mutex> lock(m_);
            --busy_;
            done_[index] = thumb;
        }
    }
    int px_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<int> order_;
    std::unordered_map<int, std::string> queued_;
    std::unordered_map<int, cairo_surface_t*> done_;
    // The range starts empty, so a cell taken from the queue before the first `setVisible` would
    // be skipped.
    int first_ = 0, last_ = -1, busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

void BM_AnchorGridScroll(benchmark::State& state) {
    const auto& files = gridLibrary().files;
    const int n = int(files.size());
    // Four cells across: `edge` is 92.25 points, rows are 93.25 apart and columns about 93.58, so
    // the last column starts at 281.75 and ends at 374, one point from the screen's right side.
    const double edge = (kScreenW - 2) * 0.25 - 1, top = 65, viewH = kScreenH - 1 - top;
    const double step = edge + 1 + 1.0 / 3;
    // 92.25 points are 184.5 pixels at @2x, rounded up to 185 so that the thumbnail covers the
    // whole cell.
    const int px = int(std::ceil(edge * 2));
    // Leaves room for one cell more than there are photos: 2,000 photos give 501 rows, the last
    // without a photo, and about 770 frames from bottom to top.
    const int rows = (n + 4) / 4;
    const double contentH = rows * (edge + 1) - 1;
    FrameTally tally;
    int iterations = 0;
    for (auto _ : state) {
        // Each iteration starts with a new, empty pool, so the first frame paints only grey cells.
        AnchorPool pool(int(state.range(0)), px);
        cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kScreenW * 2), int(kScreenH * 2));
        const double bottom = std::max(0.0, contentH - viewH);
        const auto t0 = std::chrono::steady_clock::now();
        for (double y = bottom;; y = std::max(0.0, y - kStep)) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu0 = gridThreadCpuMs();
            // At offset 0 the rows are 0 to 6, cells 0 to 27. At the bottom of 2,000 photos they
            // are 494 to 500, and the last cell is cut back from 2003 to 1999, the last index in
            // `files`.
            const int firstRow = int(y / (edge + 1)), lastRow = int((y + viewH) / (edge + 1));
            const int first = firstRow * 4, last = std::min(n - 1, lastRow * 4 + 3);
            // The range has to be set before this frame's requests. A worker could otherwise judge
            // a newly visible row by the previous range and skip it.
            pool.setVisible(first, last);
            // Two rows beyond each side of the view are kept.
            pool.forgetOutside(first - 8, last + 8);
            cairo_t* cr = cairo_create(screen);
            cairo_scale(cr, 2, 2);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            bool allShown = true;
            int shown = 0;
            for (int i = first; i <= last; ++i) {
                const double x = 1 + (i % 4) * step, cy = top + (i / 4) * (edge + 1) - y;
                cairo_surface_t* thumb = pool.take(i);
                if (!thumb) {
                    pool.want(i, files[size_t(i)]);
                    allShown = false;
                    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
                    cairo_rectangle(cr, x, cy, edge, edge);
                    cairo_fill(cr);
                    continue;
                }
                ++shown;
                cairo_save(cr);
                cairo_translate(cr, x, cy);
                // Undoes the @2x scale, so that one thumbnail pixel lands on one screen pixel.
                cairo_scale(cr, 0.5, 0.5);
                cairo_set_source_surface(cr, thumb, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            // The bar over the grid.
            cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
            // Painted last, because a row partly scrolled out reaches above the grid's top at 65
            // and has to be covered.
            cairo_rectangle(cr, 0, 0, kScreenW, 64);
            cairo_fill(cr);
            cairo_destroy(cr);
            // Any drawing cairo still holds back is finished here, inside the measured time.
            cairo_surface_flush(screen);
            tally.add(gridThreadCpuMs() - cpu0, allShown, shown);
            gridPace(start);
            if (y <= 0) break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        cairo_surface_destroy(screen);
        ++iterations;
    }
    tally.report(state, iterations);
    state.counters["photos"] = double(n);
}

}  // namespace

int main(int argc, char** argv) {
    int count = 2000;
    // Text that is not a number reads as 0 and becomes 1, so there is always at least one photo.
    if (const char* n = std::getenv("ZESTREL_BENCH_PHOTOS")) count = std::max(1, std::atoi(n));
    if (!makeGridLibrary(count)) {
        std::fprintf(stderr, "cannot make the photos in %s\n", gridLibrary().root.c_str());
        return 1;
    }
    // One iteration is one whole scroll, and its time is the one handed to `SetIterationTime`.
    benchmark::RegisterBenchmark("PickerGridScroll", BM_PickerGridScroll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    std::string anchors;
    for (int threads : {2, 4, 8}) {
        benchmark::RegisterBenchmark("AnchorGridScroll", BM_AnchorGridScroll)->Arg(threads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        // Builds "AnchorGridScroll/2|AnchorGridScroll/4|AnchorGridScroll/8", the pool sizes
        // offered as alternatives for the one anchor. The final "pictures" in the call below is
        // the counter name that `FrameTally::report` writes, so the two must change together.
        anchors += (anchors.empty() ? "" : "|") + std::string("AnchorGridScroll/") + std::to_string(threads);
    }
    return zestrel::bench::runAnchored(argc, argv, "the picker grid scrolled end to end at @2x, main-thread CPU, ours / by hand",
                                       {{"PickerGridScroll", anchors, std::to_string(count) + " photos of 12 MP, 60 points a frame", "pictures"}});
}
