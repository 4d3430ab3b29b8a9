// The app's palette compressor against Debian's pngquant, process to process: both are commands
// (ours is programs/pngcompress, the app's compressor behind its own front end), started the same
// way with the same options (speed 3, full dithering, 256 colours) and the same thread policy:
// one thread, and a fixed team of kTeam threads (OMP_NUM_THREADS, OMP_DYNAMIC=false: no sizing
// from the load, so the row does not move with the machine's load) for both; our side deflates on
// no more threads than its team. Three 1080 x 1920 pictures: photo-like, screenshot-like and flat. Printed: wall time and
// the command's CPU time (medians of interleaved repetitions), and the file's size and PSNR
// against the original for both, and the medians of the commands' minor page faults. Goal: no
// slower, a file no larger, the same quality.
// The commands are started with posix_spawn and an argv array (no shell) and only here.
#include <benchmark/benchmark.h>
#include <png.h>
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
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/AnchoredRatios.h"

extern char** environ;

namespace {

const int kWidth = 1080, kHeight = 1920;

using Pixels = std::vector<uint8_t>;  // RGBA, row by row

uint8_t clampByte(float v) { return uint8_t(std::clamp(v, 0.f, 255.f)); }

void put(Pixels& px, int x, int y, float r, float g, float b) {
    uint8_t* p = &px[(size_t(y) * kWidth + x) * 4];
    p[0] = clampByte(r);
    p[1] = clampByte(g);
    p[2] = clampByte(b);
    p[3] = 255;
}

// What photos have: smooth light falloff, large soft shapes, fine texture and sensor noise, so
// the quantiser sees tens of thousands of colours.
Pixels photoPixels() {
    Pixels px(size_t(kWidth) * kHeight * 4);
    std::mt19937 rng(12345);
    std::normal_distribution<float> noise(0.f, 3.f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float fx = float(x) / kWidth, fy = float(y) / kHeight;
            float sky = 1.f - fy;
            float r = 60 + 150 * sky + 40 * std::sin(fx * 6.f + fy * 3.f);
            float g = 90 + 120 * sky * (0.6f + 0.4f * std::cos(fx * 4.f));
            float b = 120 + 120 * sky - 50 * fy;
            float d1 = std::hypot(fx - 0.35f, fy - 0.6f), d2 = std::hypot(fx - 0.7f, fy - 0.3f);
            if (d1 < 0.22f) {
                float k = 1 - d1 / 0.22f;
                r += 80 * k;
                g += 20 * k;
                b -= 40 * k;
            }
            if (d2 < 0.15f) {
                float k = 1 - d2 / 0.15f;
                r -= 30 * k;
                g += 60 * k;
                b += 30 * k;
            }
            float texture = 12 * std::sin(x * 0.21f) * std::sin(y * 0.17f);
            put(px, x, y, r + texture + noise(rng), g + texture + noise(rng), b + texture + noise(rng));
        }
    }
    return px;
}

// What an app's screenshot has: a light background, a coloured bar, cards with shadows, rows of
// anti-aliased "text" strokes, round avatars with gradients and one photo in a card.
Pixels screenshotPixels() {
    Pixels px(size_t(kWidth) * kHeight * 4);
    const Pixels photo = photoPixels();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float r = 242, g = 243, b = 247;
            if (y < 190) {  // bar with a gradient
                r = 40 + y * 0.2f;
                g = 170 - y * 0.1f;
                b = 120;
            }
            const int card = (y - 220) / 330, cy = (y - 220) % 330;
            if (y >= 220 && card < 5 && cy < 300 && x >= 40 && x < kWidth - 40) {
                r = g = b = 255;
                if (cy >= 296) r = g = b = 225;  // the card's shadow
                const float ax = x - 150.f, ay = cy - 110.f;
                const float d = std::sqrt(ax * ax + ay * ay);
                if (d < 70) {  // avatar with a radial gradient and a soft edge
                    const float edge = std::clamp(70 - d, 0.f, 1.f);
                    const float k = d / 70;
                    r = r * (1 - edge) + edge * (250 - 120 * k);
                    g = g * (1 - edge) + edge * (140 + 40 * k + card * 15);
                    b = b * (1 - edge) + edge * (60 + 150 * k);
                }
                // Three lines of text: strokes of varying width with one-pixel anti-aliasing.
                for (int line = 0; line < 3; ++line) {
                    const int top = 60 + line * 60, h = line == 0 ? 34 : 24;
                    if (cy < top || cy >= top + h || x < 260 || x > kWidth - 80 - line * 140) continue;
                    const int glyph = (x - 260) % 22, word = ((x - 260) / 22 + line * 7 + card) % 9;
                    if (word == 0) continue;
                    float ink = glyph < 3 || (glyph > 10 && glyph < 13) || (cy - top) % h < 3 ? 1.f : 0.f;
                    if (glyph == 3 || glyph == 10 || glyph == 13) ink = 0.4f;
                    const float tone = line == 0 ? 30.f : 110.f;
                    r = r * (1 - ink) + tone * ink;
                    g = g * (1 - ink) + tone * ink;
                    b = b * (1 - ink) + (tone + 10) * ink;
                }
                if (card == 2 && cy >= 190 && cy < 290 && x >= 80 && x < kWidth - 80) {  // a photo
                    const uint8_t* p = &photo[(size_t(y) * kWidth + x) * 4];
                    r = p[0];
                    g = p[1];
                    b = p[2];
                }
            }
            put(px, x, y, r, g, b);
        }
    }
    return px;
}

// A flat illustration: a handful of colours in large shapes with hard edges.
Pixels flatPixels() {
    Pixels px(size_t(kWidth) * kHeight * 4);
    const float palette[6][3] = {{250, 230, 200}, {240, 120, 80}, {60, 90, 160}, {30, 40, 60}, {120, 200, 150}, {255, 255, 255}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int c = 0;
            if (y > 1300) c = 2;
            if (y > 1300 + 40 * std::sin(x * 0.01f)) c = 3;
            if (std::hypot(x - 700.f, y - 500.f) < 260) c = 1;
            if (std::abs(x - 300) < 120 && y > 700 && y < 1400) c = 4;
            if ((x / 60 + y / 60) % 11 == 0 && y < 300) c = 5;
            put(px, x, y, palette[c][0], palette[c][1], palette[c][2]);
        }
    }
    return px;
}

// An RGBA PNG with libpng's default compression and filters, and no colour chunks.
void writePlainPng(const std::string& path, const Pixels& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

// The file's pixels as RGBA; empty when it does not read.
Pixels readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    Pixels px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) || image.width != unsigned(kWidth) ||
        image.height != unsigned(kHeight))
        return {};
    return px;
}

// Peak signal-to-noise ratio over the colour and alpha channels, in dB.
double psnr(const Pixels& a, const Pixels& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    const double mse = sum / double(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct Picture {
    std::string name, path;
    Pixels pixels;
};

struct Result {
    size_t bytes = 0;
    double psnr = 0;
};

struct Setup {
    std::string root, ours, pngquant;
    std::vector<Picture> pictures;
    std::map<std::string, Result> results;  // by "<tool>/<picture>"
    // Minor page faults of every run, by "<tool>/<picture>/<threads>": pages touched for the
    // first time, which the kernel's time follows and which, unlike the times, load hardly moves.
    std::map<std::string, std::vector<double>> faults;
};

Setup& setup() {
    static Setup s;
    return s;
}

// Runs the command with OMP_NUM_THREADS set and OMP_DYNAMIC off, and waits for it. False when it
// cannot be started or fails; `cpuSeconds` gets its user and system time, `minorFaults` its minor
// page faults.
bool runCommand(const std::vector<std::string>& args, int threads, double& cpuSeconds, double& minorFaults) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "OMP_NUM_THREADS=", 16) != 0 && std::strncmp(*e, "OMP_DYNAMIC=", 12) != 0) env.push_back(*e);
    env.push_back("OMP_NUM_THREADS=" + std::to_string(threads));
    env.push_back("OMP_DYNAMIC=false");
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
    minorFaults = double(usage.ru_minflt);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Compress(benchmark::State& state, bool ours, size_t picture, int threads) {
    Setup& s = setup();
    const std::string& command = ours ? s.ours : s.pngquant;
    if (command.empty()) {
        state.SkipWithError(ours ? "programs/pngcompress is not built" : "pngquant is not installed");
        return;
    }
    const Picture& pic = s.pictures[picture];
    const std::string tool = ours ? "ours" : "pngquant";
    const std::string out = s.root + "/" + tool + "-" + pic.name + "-" + std::to_string(threads) + ".png";
    double cpu = 0;
    for (auto _ : state) {
        double used = 0, faults = 0;
        const auto t0 = std::chrono::steady_clock::now();
        if (!runCommand({command, "--speed", "3", "--floyd=1", "256", "--force", "--output", out, "--", pic.path}, threads,
                        used, faults)) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        cpu += used;
        s.faults[tool + "/" + pic.name + "/" + std::to_string(threads)].push_back(faults);
    }
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    Result& r = s.results[tool + "/" + pic.name];
    if (r.bytes == 0) {
        std::error_code ec;
        r.bytes = size_t(std::filesystem::file_size(out, ec));
        r.psnr = psnr(readPng(out), pic.pixels);
    }
}

std::string findPngquant() {
    for (const char* candidate : {"/usr/bin/pngquant", "/usr/local/bin/pngquant"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Setup& s = setup();
    s.root = (std::filesystem::temp_directory_path() / ("zr-bench-png-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(s.root);
    const std::string ours = std::string(ZESTREL_BINARY_DIR) + "/programs/pngcompress/pngcompress";
    if (::access(ours.c_str(), X_OK) == 0) s.ours = ours;
    s.pngquant = findPngquant();
    s.pictures = {{"photo", "", photoPixels()}, {"screenshot", "", screenshotPixels()}, {"flat", "", flatPixels()}};
    for (auto& p : s.pictures) {
        p.path = s.root + "/" + p.name + ".png";
        writePlainPng(p.path, p.pixels);
    }

    constexpr int kTeam = 4;
    const int all = std::min(kTeam, int(std::max(1u, std::thread::hardware_concurrency())));
    std::vector<zestrel::bench::AnchorPair> pairs;
    for (size_t i = 0; i < s.pictures.size(); ++i) {
        for (int threads : {1, all}) {
            const std::string suffix = "/" + s.pictures[i].name + "/threads:" + std::to_string(threads);
            for (bool ours : {true, false})
                benchmark::RegisterBenchmark(((ours ? "Ours" : "Pngquant") + suffix).c_str(), BM_Compress, ours, i, threads)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            pairs.push_back({"Ours" + suffix, "Pngquant" + suffix, s.pictures[i].name + ", " + std::to_string(threads) +
                                                                      (threads == 1 ? " thread" : " threads")});
        }
    }
    const int rc = zestrel::bench::runAnchored(argc, argv, "1080x1920 palette compression, ours / pngquant (goal <= 1)",
                                               std::move(pairs));

    if (!s.results.empty()) {
        std::printf("\n  %-12s %14s %14s %10s %12s %12s\n", "picture", "ours bytes", "pngquant bytes", "size ratio",
                    "ours PSNR", "pngquant PSNR");
        for (const auto& p : s.pictures) {
            const Result& a = s.results["ours/" + p.name];
            const Result& b = s.results["pngquant/" + p.name];
            std::printf("  %-12s %14zu %14zu %10.3f %9.2f dB %9.2f dB\n", p.name.c_str(), a.bytes, b.bytes,
                        b.bytes ? double(a.bytes) / double(b.bytes) : 0.0, a.psnr, b.psnr);
        }
    }
    if (!s.faults.empty()) {
        std::printf("\n  %-12s %8s %14s %16s %12s\n", "picture", "threads", "ours faults", "pngquant faults", "ratio");
        for (const auto& p : s.pictures) {
            for (int threads : {1, all}) {
                const std::string key = p.name + "/" + std::to_string(threads);
                if (!s.faults.count("ours/" + key) || !s.faults.count("pngquant/" + key)) continue;  // filtered out
                const double a = zestrel::bench::medianOf(s.faults["ours/" + key]);
                const double b = zestrel::bench::medianOf(s.faults["pngquant/" + key]);
                std::printf("  %-12s %8d %14.0f %16.0f %12.3f\n", p.name.c_str(), threads, a, b, b > 0 ? a / b : 0.0);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(s.root, ec);
    return rc;
}
