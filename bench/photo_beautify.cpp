// The beautify screen's image work on a 1080 x 1920 photo, side by side in one run, each anchor
// doing the same work in its own fastest setup:
// - the lookup-table filter (phone::LookupTableFilter, at strength 1.0 and 1.5) against a
//   minimal hand-written loop of the same trilinear lookup and mix, its positions from tables
//   (the practical limit; goal <= 1.1);
// - skin smoothing (ZRPicBeautifyService::smoothRGBA: both orders of the recursive passes,
//   averaged) against a minimal hand-written loop of the same recursion on one float picture,
//   columns gathered into lines (goal <= 1.1; both give the same bytes, which is checked), on
//   the same team, and beside it OpenCV's bilateralFilter on its own three-channel picture at
//   the smallest diameter that leaves no more noise on a noisy test patch (goal: faster than
//   it); CPU time of the whole process for these three, which use threads;
// - the whitening curve against a plain 256-entry table lookup (goal <= 1.1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/photo/ZRPicBeautifyService.h"
#include "bench/AnchoredRatios.h"
#include "phone/media/LookupTableFilter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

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

// The trilinear lookup written out plainly in its fastest setup: each byte's lower level and
// weight from a 256-entry table made once, eight corners, mix.
void BM_LutLoop(benchmark::State& state) {
    Setup& s = setup();
    Pixels out(s.photo.size());
    const float k = float(state.range(0) / 10.0), keep = 1 - k;
    const uint8_t* cube = s.cubeRgb.data();
    int lower[256];
    float weight[256];
    for (int v = 0; v < 256; ++v) {
        const double pos = v * 63.0 / 255.0;
        lower[v] = std::min(62, int(pos));
        weight[v] = float(pos - lower[v]);
    }
    constexpr size_t G = 64 * 4, B = 64 * 64 * 4;
    for (auto _ : state) {
        const uint8_t* in = s.photo.data();
        uint8_t* o = out.data();
        for (size_t i = 0; i < size_t(kW) * kH; ++i, in += 4, o += 4) {
            const float fr = weight[in[0]], fg = weight[in[1]], fb = weight[in[2]];
            const uint8_t* c = cube + size_t(lower[in[2]]) * B + size_t(lower[in[1]]) * G + size_t(lower[in[0]]) * 4;
            for (int ch = 0; ch < 3; ++ch) {
                const float x00 = c[ch] + (c[4 + ch] - c[ch]) * fr;
                const float x10 = c[G + ch] + (c[G + 4 + ch] - c[G + ch]) * fr;
                const float x01 = c[B + ch] + (c[B + 4 + ch] - c[B + ch]) * fr;
                const float x11 = c[B + G + ch] + (c[B + G + 4 + ch] - c[B + G + ch]) * fr;
                const float y0 = x00 + (x10 - x00) * fg, y1 = x01 + (x11 - x01) * fg;
                const float v = in[ch] * keep + (y0 + (y1 - y0) * fb) * k;
                o[ch] = uint8_t(std::clamp(v, 0.f, 255.f) + 0.5f);
            }
            o[3] = in[3];
        }
        benchmark::DoNotOptimize(out.data());
    }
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

// The recursion written plainly in its fastest setup: one float picture of red, green and blue
// per order, a line filtered in place with its forward and backward copies, the three channels
// stepping together, a column gathered into a contiguous line and put back; rows and columns
// split evenly over the team.
void loopLine(float* line, float* f, float* k, int n, double sigma, double d) {
    const size_t count = size_t(n) * 3;
    std::copy_n(line, count, f);
    std::copy_n(line, count, k);
    const double g = -0.5 / (sigma * sigma), onePlusD = 1 + d, centre = (1 - d) / (1 + d);
    auto step = [&](float* p, const float* from) {
        for (int ch = 0; ch < 3; ++ch) {
            const double x = p[ch], prev = from[ch];
            const double t = x - onePlusD * prev;
            const double w = std::exp(t * (g * t)) * d;
            p[ch] = float(prev * w + x * (1 - w) / onePlusD);
        }
    };
    for (int ch = 0; ch < 3; ++ch) f[ch] = float(f[ch] / onePlusD);
    for (int i = 1; i < n; ++i) step(f + 3 * i, f + 3 * (i - 1));
    for (size_t j = 0; j < count; ++j) line[j] = float(line[j] * centre);
    float* last = k + 3 * (n - 1);
    for (int ch = 0; ch < 3; ++ch) last[ch] = float(last[ch] / onePlusD);
    for (int i = n - 2; i >= 0; --i) step(k + 3 * i, k + 3 * (i + 1));
    for (size_t j = 0; j < count; ++j) line[j] = k[j] + (f[j] - line[j]);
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

// One order, rows first or columns first, on the bytes in place.
void loopOrder(uint8_t* rgba, bool rowsFirst, int threads) {
    std::vector<float> px(size_t(kW) * kH * 3);
    for (size_t i = 0; i < size_t(kW) * kH; ++i)
        for (int ch = 0; ch < 3; ++ch) px[i * 3 + ch] = rgba[i * 4 + ch];
    const double sigma = 30, d = 0.9;
    auto rows = [&] {
        loopTeam(kH, threads, [&](int b, int e) {
            std::vector<float> f(size_t(kW) * 3), k(size_t(kW) * 3);
            for (int y = b; y < e; ++y) loopLine(&px[size_t(y) * kW * 3], f.data(), k.data(), kW, sigma, d);
        });
    };
    auto columns = [&] {
        loopTeam(kW, threads, [&](int b, int e) {
            std::vector<float> line(size_t(kH) * 3), f(line.size()), k(line.size());
            for (int x = b; x < e; ++x) {
                for (int y = 0; y < kH; ++y) std::copy_n(&px[(size_t(y) * kW + x) * 3], 3, &line[size_t(y) * 3]);
                loopLine(line.data(), f.data(), k.data(), kH, sigma, d);
                for (int y = 0; y < kH; ++y) std::copy_n(&line[size_t(y) * 3], 3, &px[(size_t(y) * kW + x) * 3]);
            }
        });
    };
    if (rowsFirst) rows(), columns();
    else columns(), rows();
    for (size_t i = 0; i < size_t(kW) * kH; ++i)
        for (int ch = 0; ch < 3; ++ch) rgba[i * 4 + ch] = uint8_t(px[i * 3 + ch]);
}

Pixels loopSmooth(const Pixels& photo, int threads) {
    Pixels a = photo, b = photo;
    loopOrder(a.data(), true, threads);
    loopOrder(b.data(), false, threads);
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

// OpenCV's bilateral filter takes three channels: the photo is given to it as RGB, made once
// outside the timing, and its result is kept in OpenCV's own matrix, reused from round to round.
void bilateral(const cv::Mat& rgb, cv::Mat& dst, int diameter) {
    cv::bilateralFilter(rgb, dst, diameter, 30, diameter / 2.0);
}

cv::Mat rgbOf(const Pixels& rgba, int w, int h) {
    cv::Mat rgb;
    cv::cvtColor(cv::Mat(h, w, CV_8UC4, const_cast<uint8_t*>(rgba.data())), rgb, cv::COLOR_RGBA2RGB);
    return rgb;
}

void BM_SmoothOpenCV(benchmark::State& state) {
    Setup& s = setup();
    cv::setNumThreads(s.threads);
    const cv::Mat rgb = rgbOf(s.photo, kW, kH);
    cv::Mat out;
    for (auto _ : state) {
        bilateral(rgb, out, s.bilateralDiameter);
        benchmark::DoNotOptimize(out.data);
    }
    state.counters["diameter"] = s.bilateralDiameter;
}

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

}  // namespace

int main(int argc, char** argv) {
    Setup& s = setup();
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

    // The two smoothing sides agree to the byte.
    {
        Pixels mine = s.photo;
        ZRPicBeautifyService::smoothRGBA(mine.data(), kW, kH, 30, 0.1, s.threads);
        if (loopSmooth(s.photo, s.threads) != mine) {
            std::fprintf(stderr, "the hand-written smoothing does not give the same bytes\n");
            return 1;
        }
    }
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
            cv::Mat out;
            bilateral(rgbOf(flat, pw, ph), out, d);
            cv::Mat back;
            cv::cvtColor(out, back, cv::COLOR_RGB2RGBA);
            if (leftoverNoise(Pixels(back.data, back.data + size_t(pw) * ph * 4), pw, ph) <= target)
                s.bilateralDiameter = d;
        }
        if (!s.bilateralDiameter) s.bilateralDiameter = 41;
        std::printf("noise left on a flat patch of sd 16: ours %.2f; bilateral diameter %d matches it\n", target,
                    s.bilateralDiameter);
    }

    const std::string team = "/threads:" + std::to_string(s.threads);
    for (int k : {10, 15}) {
        benchmark::RegisterBenchmark("LutOurs", BM_LutOurs)->Arg(k)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LutLoop", BM_LutLoop)->Arg(k)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("SmoothOurs" + team).c_str(), BM_SmoothOurs)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SmoothLoop" + team).c_str(), BM_SmoothLoop)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    std::vector<zestrel::bench::AnchorPair> pairs = {
        {"LutOurs/10", "LutLoop/10", "filter at 1.0 / hand-written loop (goal <= 1.1)"},
        {"LutOurs/15", "LutLoop/15", "filter at 1.5 / hand-written loop (goal <= 1.1)"},
        {"SmoothOurs" + team, "SmoothLoop" + team, "smoothing / hand-written recursion (goal <= 1.1)"},
        {"WhitenOurs", "WhitenTable", "whitening / 256-entry table (goal <= 1.1)"},
        {"SmoothOurs" + team, "SmoothOpenCV" + team, "smoothing / OpenCV bilateralFilter (goal < 1)"},
    };
    benchmark::RegisterBenchmark(("SmoothOpenCV" + team).c_str(), BM_SmoothOpenCV)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WhitenOurs", BM_WhitenOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WhitenTable", BM_WhitenTable)->Unit(benchmark::kMillisecond);
    return zestrel::bench::runAnchored(argc, argv, "beautify on a 1080 x 1920 photo", std::move(pairs));
}
