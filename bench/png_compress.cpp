// compressPNGImage against Debian's pngquant command on the same 1080x1920 photo-like picture,
// at the same settings (speed 3, full dithering, 256 colours). Goal: no slower, and a file no
// larger. The command is started with posix_spawn and an argv array (no shell) and only here.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <png.h>

#include "app/Category/PNGCompression.h"
#include "app/pngcompress/pngcompress.h"
#include "phone/foundation/AppFolders.h"

extern char** environ;

namespace {

const int kWidth = 1080, kHeight = 1920;

struct Shared {
    std::string root;
    std::string inputPath;
    phone::ImagePtr picture;
    std::vector<double> oursSeconds, toolSeconds;
    size_t oursBytes = 0, toolBytes = 0;
    std::string pngquant;
};

Shared& shared() {
    static Shared s;
    return s;
}

// A picture with what photos have: smooth light falloff, large soft shapes, fine texture and
// sensor noise, so the quantiser sees tens of thousands of colours.
std::vector<uint8_t> photoPixels() {
    std::vector<uint8_t> px(size_t(kWidth) * kHeight * 4);
    std::mt19937 rng(12345);
    std::normal_distribution<float> noise(0.f, 3.f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float fx = float(x) / kWidth, fy = float(y) / kHeight;
            float sky = 1.f - fy;
            float r = 60 + 150 * sky + 40 * std::sin(fx * 6.f + fy * 3.f);
            float g = 90 + 120 * sky * (0.6f + 0.4f * std::cos(fx * 4.f));
            float b = 120 + 120 * sky - 50 * fy;
            // Two soft "objects".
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
            r += texture + noise(rng);
            g += texture + noise(rng);
            b += texture + noise(rng);
            uint8_t* p = &px[(size_t(y) * kWidth + x) * 4];
            p[0] = uint8_t(std::clamp(r, 0.f, 255.f));
            p[1] = uint8_t(std::clamp(g, 0.f, 255.f));
            p[2] = uint8_t(std::clamp(b, 0.f, 255.f));
            p[3] = 255;
        }
    }
    return px;
}

// An RGBA PNG with libpng's default compression and filters, and no colour chunks.
void writePlainPng(const std::string& path, const std::vector<uint8_t>& pixels) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) {
        png_write_row(png, const_cast<png_bytep>(&pixels[size_t(y) * kWidth * 4]));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

std::string findPngquant() {
    for (const char* candidate : {"/usr/bin/pngquant", "/usr/local/bin/pngquant"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

// Runs the command and waits for it; false when it cannot be started or fails.
bool runCommand(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void setUp() {
    Shared& s = shared();
    if (s.picture) return;
    s.root = (std::filesystem::temp_directory_path() / ("zr-bench-png-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(s.root);
    phone::AppFolders::setDataRoot(s.root);
    auto pixels = photoPixels();
    s.inputPath = s.root + "/photo.png";
    writePlainPng(s.inputPath, pixels);
    // Both sides start from the same file.
    s.picture = phone::Image::fromFile(s.inputPath, 1.0);
    s.pngquant = findPngquant();
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

bool runPngquant(const Shared& s, const std::string& out) {
    return runCommand({s.pngquant, "--speed", "3", "--floyd=1", "256", "--force", "--output", out, "--", s.inputPath});
}

// Both sides in every iteration, in alternating order, so that the load of a shared machine
// falls on both alike. The reported time is the pair's.
void BM_compressPNGImageVsPngquant(benchmark::State& state) {
    setUp();
    Shared& s = shared();
    if (s.pngquant.empty()) {
        state.SkipWithError("pngquant is not installed");
        return;
    }
    const std::string toolOut = s.root + "/tool.png";
    bool oursFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            bool ours = (side == 0) == oursFirst;
            auto t0 = std::chrono::steady_clock::now();
            if (ours) {
                phone::ImagePtr out = compressPNGImage(*s.picture);
                if (!out) {
                    state.SkipWithError("compressPNGImage gave no image");
                    return;
                }
                benchmark::DoNotOptimize(out);
                s.oursSeconds.push_back(seconds(t0, std::chrono::steady_clock::now()));
            } else {
                if (!runPngquant(s, toolOut)) {
                    state.SkipWithError("pngquant failed");
                    return;
                }
                s.toolSeconds.push_back(seconds(t0, std::chrono::steady_clock::now()));
            }
        }
        oursFirst = !oursFirst;
    }
    // compressPNGImage deletes its output before it returns; its file is the one the same
    // in-process run makes from the same pixels (the input file has no colour chunks, like the
    // temporary file it writes), so keep that one.
    std::string copy = s.root + "/ours.png";
    std::filesystem::copy_file(s.inputPath, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(s.root + "/ours-fs8.png");
    pngcompress_path(copy.c_str());
    std::error_code ec;
    s.oursBytes = std::filesystem::file_size(s.root + "/ours-fs8.png", ec);
    s.toolBytes = std::filesystem::file_size(toolOut, ec);
    state.counters["ours_bytes"] = double(s.oursBytes);
    state.counters["pngquant_bytes"] = double(s.toolBytes);
}

BENCHMARK(BM_compressPNGImageVsPngquant)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Shared& s = shared();
    if (!s.oursSeconds.empty() && !s.toolSeconds.empty()) {
        double ours = median(s.oursSeconds), tool = median(s.toolSeconds);
        std::printf("\n1080x1920 photo-like picture (%zu byte input file)\n",
                    size_t(std::filesystem::file_size(s.inputPath)));
        std::printf("  compressPNGImage : %8.1f ms  %9zu bytes\n", ours * 1000, s.oursBytes);
        std::printf("  pngquant command : %8.1f ms  %9zu bytes\n", tool * 1000, s.toolBytes);
        std::printf("  time ratio (ours / pngquant): %.3f   size ratio (ours / pngquant): %.3f\n", ours / tool,
                    double(s.oursBytes) / double(s.toolBytes));
        std::printf("  goal: time ratio <= 1 and size ratio <= 1: %s\n",
                    ours <= tool && s.oursBytes <= s.toolBytes ? "met" : "NOT met");
    }
    std::error_code ec;
    if (!s.root.empty()) std::filesystem::remove_all(s.root, ec);
    return 0;
}
