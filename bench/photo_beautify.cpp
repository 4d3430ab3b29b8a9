// The beautify screen's image work on a 1080 x 1920 photo, side by side in one run:
// - the lookup-table filter (phone::LookupTableFilter, at strength 1.0 and 1.5) against a
//   minimal hand-written loop of the same trilinear lookup and mix (the practical limit; goal
//   <= 1.1) and against ImageMagick's -hald-clut on the same cube (the command, as a user would
//   run it: one thread, the photo as PPM, the result discarded; goal well under 1);
// - skin smoothing (ZRPicBeautifyService::smoothRGBA: both orders of the recursive passes,
//   averaged) against a minimal hand-written loop of the same recursion on the same buffers,
//   walking columns in place instead of transposing (goal <= 1.1; both give the same bytes,
//   which is checked), on the same team, and beside it OpenCV's bilateralFilter at the smallest
//   diameter that leaves no more noise on a noisy test patch (goal: faster than it); CPU time of
//   the whole process for these three, which use threads;
// - the whitening curve against a plain 256-entry table lookup (goal <= 1.1).
// The commands are started with posix_spawn and an argv array (no shell) and only here.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/photo/ZRPicBeautifyService.h"
#include "bench/AnchoredRatios.h"
#include "phone/media/LookupTableFilter.h"

#ifdef ZESTREL_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

extern char** environ;

namespace {

const int kW = 1080, kH = 1920;
using Pixels = std::vector<uint8_t>;

// A portrait-like photo: smooth light, a large skin-toned face with fine texture, hard edges
// of clothes and background, and sensor noise.
Pixels beautifyBenchPhoto() {
    Pixels px(size_t(kW) * kH * 4);
    std::mt19937 rng(99);
    std::normal_distribution<float> noise(0.f, 6.f);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float fx = float(x) / kW, fy = float(y) / kH;
            float r = 90 + 100 * (1 - fy), g = 110 + 80 * (1 - fy), b = 150 + 60 * (1 - fy);
            if (std::hypot((fx - 0.5f) * 1.2f, fy - 0.38f) < 0.26f) {
                r = 225 - 30 * fy;
                g = 180 - 30 * fy;
                b = 155 - 30 * fy;
            }
            if (fy > 0.7f && std::fabs(fx - 0.5f) < 0.4f) r = 40, g = 50, b = 90;
            const float texture = 5 * std::sin(x * 0.9f) * std::sin(y * 1.1f);
            uint8_t* p = &px[(size_t(y) * kW + x) * 4];
            p[0] = uint8_t(std::clamp(r + texture + noise(rng), 0.f, 255.f));
            p[1] = uint8_t(std::clamp(g + texture + noise(rng), 0.f, 255.f));
            p[2] = uint8_t(std::clamp(b + texture + noise(rng), 0.f, 255.f));
            p[3] = 255;
        }
    return px;
}

struct Setup {
    std::string root, convert, photoPpm, haldPng;
    Pixels photo;
    std::shared_ptr<const phone::LookupTableFilter> filter;
    std::vector<uint8_t> cubeRgb;  // 64^3 x (r, g, b, unused), red fastest
    int threads = 1;
    int bilateralDiameter = 0;
};

Setup& setup() {
    static Setup s;
    return s;
}

// --- lookup table ---------------------------------------------------------------------------

void BM_LutOurs(benchmark::State& state) {
    Setup& s = setup();
    Pixels out(s.photo.size());
    const double k = state.range(0) / 10.0;
    for (auto _ : state) {
        s.filter->apply(s.photo.data(), out.data(), size_t(kW) * kH, k);
        benchmark::DoNotOptimize(out.data());
    }
}

// The trilinear lookup written out plainly: positions from the bytes, eight corners, mix.
void BM_LutLoop(benchmark::State& state) {
    Setup& s = setup();
    Pixels out(s.photo.size());
    const float k = float(state.range(0) / 10.0), keep = 1 - k;
    const uint8_t* cube = s.cubeRgb.data();
    for (auto _ : state) {
        const uint8_t* in = s.photo.data();
        uint8_t* o = out.data();
        for (size_t i = 0; i < size_t(kW) * kH; ++i, in += 4, o += 4) {
            float pos[3];
            int lo[3];
            for (int c = 0; c < 3; ++c) {
                const float v = in[c] * (63.f / 255.f);
                lo[c] = std::min(62, int(v));
                pos[c] = v - lo[c];
            }
            const size_t base = ((size_t(lo[2]) * 64 + lo[1]) * 64 + lo[0]) * 4;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int dr, int dg, int db) { return float(cube[base + ((db * 64 + dg) * 64 + dr) * 4 + c]); };
                const float x00 = at(0, 0, 0) + (at(1, 0, 0) - at(0, 0, 0)) * pos[0];
                const float x10 = at(0, 1, 0) + (at(1, 1, 0) - at(0, 1, 0)) * pos[0];
                const float x01 = at(0, 0, 1) + (at(1, 0, 1) - at(0, 0, 1)) * pos[0];
                const float x11 = at(0, 1, 1) + (at(1, 1, 1) - at(0, 1, 1)) * pos[0];
                const float y0 = x00 + (x10 - x00) * pos[1], y1 = x01 + (x11 - x01) * pos[1];
                const float v = in[c] * keep + (y0 + (y1 - y0) * pos[2]) * k;
                o[c] = uint8_t(std::clamp(v, 0.f, 255.f) + 0.5f);
            }
            o[3] = in[3];
        }
        benchmark::DoNotOptimize(out.data());
    }
}

bool runCommand(const std::vector<std::string>& args, double& cpuSeconds) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "OMP_NUM_THREADS=", 16) != 0 && std::strncmp(*e, "MAGICK_THREAD_LIMIT=", 20) != 0)
            env.push_back(*e);
    env.push_back("OMP_NUM_THREADS=1");
    env.push_back("MAGICK_THREAD_LIMIT=1");
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LutImageMagick(benchmark::State& state) {
    Setup& s = setup();
    if (s.convert.empty()) {
        state.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        double used = 0;
        const auto t0 = std::chrono::steady_clock::now();
        if (!runCommand({s.convert, s.photoPpm, s.haldPng, "-hald-clut", "null:"}, used)) {
            state.SkipWithError("convert failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        cpu += used;
    }
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// --- smoothing --------------------------------------------------------------------------------

void BM_SmoothOurs(benchmark::State& state) {
    Setup& s = setup();
    Pixels buf;
    for (auto _ : state) {
        buf = s.photo;
        ZRPicBeautifyService::smoothRGBA(buf.data(), kW, kH, 30, 0.1, s.threads);
        benchmark::DoNotOptimize(buf.data());
    }
}

// One line of the recursion, `stride` floats between pixels, on three copies f, c, k.
void loopLine(float* f, float* c, float* k, int n, size_t stride, double sigma, double d) {
    const double g = -0.5 / (sigma * sigma);
    for (int ch = 0; ch < 3; ++ch) {
        f[ch] = float(f[ch] / (1 + d));
        for (int i = 1; i < n; ++i) {
            const double x = f[i * stride + ch], prev = f[(i - 1) * stride + ch];
            const double t = x - (1 + d) * prev;
            const double w = std::exp(t * (g * t)) * d;
            f[i * stride + ch] = float(prev * w + x * (1 - w) / (1 + d));
        }
        for (int i = 0; i < n; ++i) c[i * stride + ch] = float(c[i * stride + ch] * (1 - d) / (1 + d));
        k[(n - 1) * stride + ch] = float(k[(n - 1) * stride + ch] / (1 + d));
        for (int i = n - 2; i >= 0; --i) {
            const double x = k[i * stride + ch], next = k[(i + 1) * stride + ch];
            const double t = x - (1 + d) * next;
            const double w = std::exp(t * (g * t)) * d;
            k[i * stride + ch] = float(next * w + x * (1 - w) / (1 + d));
        }
    }
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) k[i * stride + ch] = k[i * stride + ch] + (f[i * stride + ch] - c[i * stride + ch]);
}

template <class Fn>
void loopTeam(int count, int threads, Fn fn) {
    std::vector<std::thread> team;
    const int chunk = (count + threads - 1) / threads;
    for (int t = 1; t < threads; ++t)
        if (t * chunk < count) team.emplace_back([=] { fn(t * chunk, std::min(count, (t + 1) * chunk)); });
    fn(0, std::min(count, chunk));
    for (auto& th : team) th.join();
}

// One order, rows first or columns first, on its own float buffers, into `out`.
void loopOrder(const Pixels& in, Pixels& out, bool rowsFirst, int threads) {
    const size_t n = size_t(kW) * kH * 4;
    std::vector<float> c(in.begin(), in.end()), f(n), k(n);
    f = c;
    k = c;
    const double sigma = 30, d = 0.9;
    auto rows = [&] {
        loopTeam(kH, threads, [&](int b, int e) {
            for (int y = b; y < e; ++y) {
                const size_t at = size_t(y) * kW * 4;
                loopLine(&f[at], &c[at], &k[at], kW, 4, sigma, d);
            }
        });
    };
    auto columns = [&] {
        loopTeam(kW, threads, [&](int b, int e) {
            for (int x = b; x < e; ++x) loopLine(&f[x * 4], &c[x * 4], &k[x * 4], kH, size_t(kW) * 4, sigma, d);
        });
    };
    if (rowsFirst) rows(); else columns();
    c = k;
    f = k;
    if (rowsFirst) columns(); else rows();
    out = in;
    for (size_t i = 0; i < n; ++i)
        if (i % 4 != 3) out[i] = uint8_t(k[i]);
}

Pixels loopSmooth(const Pixels& photo, int threads) {
    Pixels a, b;
    const int half = std::max(1, threads / 2);
    std::thread other([&] { loopOrder(photo, b, false, std::max(1, threads - half)); });
    loopOrder(photo, a, true, half);
    other.join();
    for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t((a[i] + b[i]) >> 1);
    return a;
}

void BM_SmoothLoop(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        Pixels out = loopSmooth(s.photo, s.threads);
        benchmark::DoNotOptimize(out.data());
    }
}

#ifdef ZESTREL_BENCH_OPENCV
void bilateral(const Pixels& in, Pixels& out, int w, int h, int diameter) {
    cv::Mat src(h, w, CV_8UC4, const_cast<uint8_t*>(in.data())), rgb, dst;
    cv::cvtColor(src, rgb, cv::COLOR_RGBA2RGB);
    cv::bilateralFilter(rgb, dst, diameter, 30, diameter / 2.0);
    cv::Mat back;
    cv::cvtColor(dst, back, cv::COLOR_RGB2RGBA);
    out.assign(back.data, back.data + size_t(w) * h * 4);
}

void BM_SmoothOpenCV(benchmark::State& state) {
    Setup& s = setup();
    cv::setNumThreads(s.threads);
    Pixels out;
    for (auto _ : state) {
        bilateral(s.photo, out, kW, kH, s.bilateralDiameter);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["diameter"] = s.bilateralDiameter;
}
#endif

// --- whitening --------------------------------------------------------------------------------

void BM_WhitenOurs(benchmark::State& state) {
    Setup& s = setup();
    Pixels buf = s.photo;
    for (auto _ : state) {
        ZRPicBeautifyService::whitenRGBA(buf.data(), size_t(kW) * kH, 7.0f);
        benchmark::DoNotOptimize(buf.data());
    }
}

void BM_WhitenTable(benchmark::State& state) {
    Setup& s = setup();
    Pixels buf = s.photo;
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(std::min(255, int(std::log(1 + v / 255.0 * 6) / std::log(7.0) * 255)));
    for (auto _ : state) {
        uint8_t* p = buf.data();
        for (size_t i = 0; i < size_t(kW) * kH; ++i, p += 4) {
            p[0] = table[p[0]];
            p[1] = table[p[1]];
            p[2] = table[p[2]];
        }
        benchmark::DoNotOptimize(buf.data());
    }
}

#ifdef ZESTREL_BENCH_OPENCV
// Noise left on a flat noisy patch: the standard deviation of its red channel.
double leftoverNoise(const Pixels& px, int w, int h) {
    double sum = 0, sq = 0;
    for (int i = 0; i < w * h; ++i) {
        sum += px[size_t(i) * 4];
        sq += double(px[size_t(i) * 4]) * px[size_t(i) * 4];
    }
    const double mean = sum / (w * h);
    return std::sqrt(sq / (w * h) - mean * mean);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Setup& s = setup();
    s.root = (std::filesystem::temp_directory_path() / ("zr-bench-beautify-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(s.root);
    s.photo = beautifyBenchPhoto();
    s.threads = ZRPicBeautifyService::defaultThreads();

    auto table = phone::Image::fromFile(std::string(ZESTREL_BINARY_DIR) + "/resources/images/lookup_warm.png");
    s.filter = table ? phone::LookupTableFilter::fromImage(*table) : nullptr;
    if (!s.filter) {
        std::fprintf(stderr, "the lookup table lookup_warm.png is not built\n");
        return 1;
    }
    s.cubeRgb.resize(64 * 64 * 64 * 4);
    for (size_t i = 0; i < s.filter->cube().size(); ++i)
        for (int c = 0; c < 3; ++c) s.cubeRgb[i * 4 + c] = uint8_t(s.filter->cube()[i] >> (8 * c));
    // The same cube in ImageMagick's layout (a level-8 Hald image: red fastest, then green, then
    // blue, row by row over 512 x 512), and the photo as PPM.
    {
        Pixels hald(512 * 512 * 4);
        for (size_t i = 0; i < s.filter->cube().size(); ++i) {
            for (int c = 0; c < 3; ++c) hald[i * 4 + c] = s.cubeRgb[i * 4 + c];
            hald[i * 4 + 3] = 255;
        }
        s.haldPng = s.root + "/hald.png";
        phone::Image::fromRGBA(512, 512, hald.data())->writeToFile(s.haldPng);
        s.photoPpm = s.root + "/photo.ppm";
        std::ofstream ppm(s.photoPpm, std::ios::binary);
        ppm << "P6\n" << kW << " " << kH << "\n255\n";
        for (size_t i = 0; i < size_t(kW) * kH; ++i) ppm.write(reinterpret_cast<const char*>(&s.photo[i * 4]), 3);
    }
    for (const char* candidate : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
        if (::access(candidate, X_OK) == 0) {
            s.convert = candidate;
            break;
        }

    // The two smoothing sides agree to the byte.
    {
        Pixels mine = s.photo;
        ZRPicBeautifyService::smoothRGBA(mine.data(), kW, kH, 30, 0.1, s.threads);
        if (loopSmooth(s.photo, s.threads) != mine) {
            std::fprintf(stderr, "the hand-written smoothing does not give the same bytes\n");
            return 1;
        }
    }
#ifdef ZESTREL_BENCH_OPENCV
    // A flat noisy patch: the smallest diameter whose noise is no more than ours.
    {
        const int pw = 200, ph = 200;
        Pixels flat(size_t(pw) * ph * 4);
        std::mt19937 rng(3);
        std::normal_distribution<float> noise(0.f, 16.f);
        for (size_t i = 0; i < flat.size(); ++i) flat[i] = i % 4 == 3 ? 255 : uint8_t(std::clamp(128.f + noise(rng), 0.f, 255.f));
        Pixels ours = flat;
        ZRPicBeautifyService::smoothRGBA(ours.data(), pw, ph, 30, 0.1, 1);
        const double target = leftoverNoise(ours, pw, ph);
        for (int d = 3; d <= 41 && !s.bilateralDiameter; d += 2) {
            Pixels out;
            bilateral(flat, out, pw, ph, d);
            if (leftoverNoise(out, pw, ph) <= target) s.bilateralDiameter = d;
        }
        if (!s.bilateralDiameter) s.bilateralDiameter = 41;
        std::printf("noise left on a flat patch of sd 16: ours %.2f; bilateral diameter %d matches it\n", target,
                    s.bilateralDiameter);
    }
#endif

    const std::string team = "/threads:" + std::to_string(s.threads);
    for (int k : {10, 15}) {
        benchmark::RegisterBenchmark("LutOurs", BM_LutOurs)->Arg(k)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LutLoop", BM_LutLoop)->Arg(k)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("LutImageMagick", BM_LutImageMagick)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SmoothOurs" + team).c_str(), BM_SmoothOurs)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SmoothLoop" + team).c_str(), BM_SmoothLoop)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    std::vector<zestrel::bench::AnchorPair> pairs = {
        {"LutOurs/10", "LutLoop/10", "filter at 1.0 / hand-written loop (goal <= 1.1)"},
        {"LutOurs/15", "LutLoop/15", "filter at 1.5 / hand-written loop (goal <= 1.1)"},
        {"LutOurs/10", "LutImageMagick", "filter at 1.0 / ImageMagick -hald-clut, 1 thread (goal well under 1)"},
        {"SmoothOurs" + team, "SmoothLoop" + team, "smoothing / hand-written recursion (goal <= 1.1)"},
        {"WhitenOurs", "WhitenTable", "whitening / 256-entry table (goal <= 1.1)"},
    };
#ifdef ZESTREL_BENCH_OPENCV
    benchmark::RegisterBenchmark(("SmoothOpenCV" + team).c_str(), BM_SmoothOpenCV)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    pairs.push_back({"SmoothOurs" + team, "SmoothOpenCV" + team, "smoothing / OpenCV bilateralFilter (goal < 1)"});
#endif
    benchmark::RegisterBenchmark("WhitenOurs", BM_WhitenOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WhitenTable", BM_WhitenTable)->Unit(benchmark::kMillisecond);
    const int rc = zestrel::bench::runAnchored(argc, argv, "beautify on a 1080 x 1920 photo", std::move(pairs));
    std::error_code ec;
    std::filesystem::remove_all(s.root, ec);
    return rc;
}
