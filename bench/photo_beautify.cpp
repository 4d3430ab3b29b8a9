// The beautify screen's image work on a 1080 x 1920 photo, side by side in one run, each anchor
// doing the same work in its own fastest setup:
// - the lookup-table filter (phone::LookupTableFilter, at strength 1.0 and 1.5) against a
//   minimal hand-written loop of the same trilinear lookup and mix, its positions from tables
//   (the practical limit; goal <= 1.1);
// - skin smoothing (ZRPicBeautifyService::smoothRGBA: both orders of the recursive passes,
//   averaged) against a minimal hand-written loop of the same recursion on one float picture,
//   four lanes a step down the columns, the picture transposed for the rows (goal <= 1.1; both
//   give the same bytes, which is checked), on
//   the same team, and beside it OpenCV's recursive edge-preserving filter (edgePreservingFilter,
//   RECURS_FILTER: the same kind of recursion along rows and columns) on its own three-channel
//   picture, its sigma_s and sigma_r those whose output comes nearest ours on a crop of the
//   photo (the difference it reaches is printed; goal: faster than it); CPU time of the whole
//   process for these three, which use threads;
// - the whitening curve against a plain 256-entry table lookup (goal <= 1.1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/photo/ZRPicBeautifyService.h"
#include "bench/AnchoredRatios.h"
#include "phone/media/LookupTableFilter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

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
    // The recursive filter's parameters nearest our smoothing.
    float sigmaS = 0, sigmaR = 0;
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
// per order; a pass down the columns walks the rows in order, every channel of a row a lane of
// its own, four lanes a step (the compiler's vectors), with the forward pass kept in a second
// picture; a pass along the rows is the same on the picture transposed. Stripes of lanes split
// evenly over the team. Single precision with the same exponential as ours (2^n from the exponent bits, e^r a
// polynomial), so that the bytes can be compared.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneBits __attribute__((vector_size(16)));

Lanes loopExp(Lanes a) {
    const Lanes magic = Lanes{} + 12582912.f;
    a = a > -80.f ? a : Lanes{} - 80.f;
    const Lanes shifted = a * 1.44269504f + magic;
    const Lanes n = shifted - magic;
    const Lanes r = (a - n * 0.693359375f) - n * -2.12194440e-4f;
    Lanes p = Lanes{} + 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const Lanes y = p * (r * r) + r + 1.f;
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(y) + ((reinterpret_cast<LaneBits>(shifted) - reinterpret_cast<LaneBits>(magic)) << 23));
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

// The columns of a picture of `rows` rows of `width` floats (a multiple of 4), filtered in place.
void loopColumns(float* px, float* f, int rows, int width, double sigma, double d, int threads) {
    const float g = float(-0.5 / (sigma * sigma)), fd = float(d), q = float(1 / (1 + d)), centre = float((1 - d) / (1 + d)),
                onePlusD = float(1 + d);
    auto step = [&](Lanes x, Lanes prev) {
        const Lanes t = x - onePlusD * prev;
        const Lanes w = loopExp(t * (g * t)) * fd;
        return prev * w + x * (1 - w) * q;
    };
    auto at = [](float* p) { Lanes v; std::memcpy(&v, p, sizeof v); return v; };
    auto put = [](float* p, Lanes v) { std::memcpy(p, &v, sizeof v); };
    // Stripes of 48 lanes down the whole picture, so that a stripe and its forward pass stay in
    // the core's cache between the two passes.
    constexpr int kStripe = 48;
    loopTeam((width + kStripe - 1) / kStripe, threads, [&](int sb, int se) {
        std::vector<float> k(static_cast<size_t>(kStripe));
        for (int s = sb; s < se; ++s) {
            const int b = s * kStripe, e = std::min(width, b + kStripe);
            for (int j = b; j < e; j += 4) put(f + j, at(px + j) * q);
            for (int y = 1; y < rows; ++y) {
                float* row = px + size_t(y) * width;
                float* fr = f + size_t(y) * width;
                for (int j = b; j < e; j += 4) put(fr + j, step(at(row + j), at(fr - width + j)));
            }
            for (int y = rows - 1; y >= 0; --y) {
                float* row = px + size_t(y) * width;
                float* fr = f + size_t(y) * width;
                for (int j = b; j < e; j += 4) {
                    const Lanes x = at(row + j);
                    const Lanes kj = y == rows - 1 ? x * q : step(x, at(&k[size_t(j - b)]));
                    put(&k[size_t(j - b)], kj);
                    put(row + j, kj + (at(fr + j) - x * centre));
                }
            }
        }
    });
}

// pixels (x, y) of a w x h picture to (y, x) of an h x w one, three floats each.
void loopTranspose(const float* from, float* to, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::copy_n(from + (size_t(y) * w + x) * 3, 3, to + (size_t(x) * h + y) * 3);
}

// One order, rows first or columns first, on the bytes in place.
void loopOrder(uint8_t* rgba, bool rowsFirst, int threads) {
    const size_t n = size_t(kW) * kH;
    std::vector<float> px(n * 3), turned(n * 3), f(n * 3);
    for (size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) px[i * 3 + ch] = rgba[i * 4 + ch];
    const double sigma = 30, d = 0.9;
    auto rows = [&] {
        loopTranspose(px.data(), turned.data(), kW, kH);
        loopColumns(turned.data(), f.data(), kW, kH * 3, sigma, d, threads);
        loopTranspose(turned.data(), px.data(), kH, kW);
    };
    auto columns = [&] { loopColumns(px.data(), f.data(), kH, kW * 3, sigma, d, threads); };
    if (rowsFirst) rows(), columns();
    else columns(), rows();
    for (size_t i = 0; i < n; ++i)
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

// OpenCV's recursive edge-preserving filter takes three channels: the photo is given to it as
// RGB, made once outside the timing, and its result is kept in OpenCV's own matrix, reused from
// round to round.
void recursiveFilter(const cv::Mat& rgb, cv::Mat& dst, float sigmaS, float sigmaR) {
    cv::edgePreservingFilter(rgb, dst, cv::RECURS_FILTER, sigmaS, sigmaR);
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
        recursiveFilter(rgb, out, s.sigmaS, s.sigmaR);
        benchmark::DoNotOptimize(out.data);
    }
    state.counters["sigma_s"] = s.sigmaS;
    state.counters["sigma_r"] = s.sigmaR;
}

// The mean difference, in levels of 255, between an RGB matrix and the red, green and blue of
// an RGBA picture of the same size.
double meanDifference(const cv::Mat& rgb, const Pixels& rgba) {
    double sum = 0;
    const size_t n = size_t(rgb.rows) * size_t(rgb.cols);
    const uint8_t* a = rgb.ptr<uint8_t>(0);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i * 3 + c]) - int(rgba[i * 4 + c]));
    return sum / double(n * 3);
}

// The recursive filter's sigma_s and sigma_r whose output on a crop of the photo (its face and a
// hard edge, at the photo's own scale) comes nearest ours: a coarse grid, then finer ones around
// the best so far. Answers the difference reached and, for scale, that of the crop left unsmoothed.
std::pair<double, double> matchRecursiveFilter(Setup& s) {
    const int cx = 270, cy = 380, cw = 540, ch = 960;
    Pixels crop(size_t(cw) * ch * 4);
    for (int y = 0; y < ch; ++y)
        std::copy_n(&s.photo[(size_t(y + cy) * kW + cx) * 4], size_t(cw) * 4, &crop[size_t(y) * cw * 4]);
    const cv::Mat rgb = rgbOf(crop, cw, ch);
    Pixels ours = crop;
    ZRPicBeautifyService::smoothRGBA(ours.data(), cw, ch, 30, 0.1, s.threads);
    cv::Mat out;
    double best = 1e9;
    auto tryOne = [&](float sigmaS, float sigmaR) {
        if (sigmaS <= 0 || sigmaS > 200 || sigmaR <= 0 || sigmaR > 1) return;
        recursiveFilter(rgb, out, sigmaS, sigmaR);
        const double d = meanDifference(out, ours);
        if (d < best) best = d, s.sigmaS = sigmaS, s.sigmaR = sigmaR;
    };
    for (float sigmaS : {3.f, 6.f, 12.f, 25.f, 50.f, 100.f, 200.f})
        for (float sigmaR : {0.03f, 0.06f, 0.12f, 0.25f, 0.5f, 1.f}) tryOne(sigmaS, sigmaR);
    for (const float step : {1.6f, 1.25f, 1.1f}) {
        const float s0 = s.sigmaS, r0 = s.sigmaR;
        for (float ks : {1 / step, 1 / std::sqrt(step), 1.f, std::sqrt(step), step})
            for (float kr : {1 / step, 1 / std::sqrt(step), 1.f, std::sqrt(step), step}) tryOne(s0 * ks, r0 * kr);
    }
    return {best, meanDifference(rgb, ours)};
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
    // The recursive filter set as near our smoothing as it comes; "matches" only when it does.
    {
        cv::setNumThreads(s.threads);
        const auto [reached, untouched] = matchRecursiveFilter(s);
        constexpr double kMatch = 1.0;  // levels of 255: below what the eye tells apart
        std::printf("OpenCV's recursive filter nearest our smoothing: sigma_s %.2f, sigma_r %.3f, a mean difference "
                    "of %.2f levels of 255 (the photo unsmoothed: %.2f); %s\n",
                    double(s.sigmaS), double(s.sigmaR), reached, untouched,
                    reached <= kMatch ? "it matches ours" : "it does not match ours, the ratio compares near work only");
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
        {"SmoothOurs" + team, "SmoothOpenCV" + team, "smoothing / OpenCV recursive edge-preserving filter (goal < 1 by process CPU; the wall ratio sets our threads against its one)"},
    };
    benchmark::RegisterBenchmark(("SmoothOpenCV" + team).c_str(), BM_SmoothOpenCV)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WhitenOurs", BM_WhitenOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WhitenTable", BM_WhitenTable)->Unit(benchmark::kMillisecond);
    return zestrel::bench::runAnchored(argc, argv, "beautify on a 1080 x 1920 photo", std::move(pairs));
}
