// Writes the beautify screen's colour filters from their text source (filters/filters.txt):
// for each filter its lookup table images/lookup_NAME.png (512 x 512: 8 x 8 tiles of 64 x 64,
// tile k for blue level k of 63, red rising left to right and green top to bottom) and its tile
// images/filter_preview_NAME@2x.png / @3x.png (a small sample scene with the filter applied).
//
//   make_lookup_tables FILTERS.txt OUTPUT_FOLDER
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each filter line gives a name and steps separated by semicolons; parseStep turns a step into a
// function from colour to colour, and main chains these functions in the order written. The same
// chain then runs over a grid of 64 levels per channel for the lookup table and over previewScene
// for the two tiles, so a tile shows the effect that the table stores. Channels are doubles around
// 0..1; some steps may leave that range, and the end of the chain clamps them before they become
// bytes. The first bad step or failed write ends the run, with the images of earlier filters
// already written.
struct Rgb {
    double r, g, b;
};
using Step = std::function<Rgb(Rgb)>;

// A NaN, which std::pow makes of a negative channel and a fractional exponent, comes out as 0,
// because std::max keeps its first argument when the comparison fails.
double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }
// The weights add up to 1, so a grey keeps its value.
double luminance(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// A piecewise-linear curve through (x, y) points sorted by x.
double curveAt(const std::vector<std::pair<double, double>>& pts, double x) {
    // Without points the curve changes nothing.
    if (pts.empty()) return x;
    // Outside the points the nearest end value holds; the line is not extended.
    if (x <= pts.front().first) return pts.front().second;
    for (size_t i = 1; i < pts.size(); ++i)
        if (x <= pts[i].first) {
            // With points 0:0.1 and 0.5:0.6, x = 0.25 gives t = 0.5 and the result 0.35. Where two
            // points share an x, the first sets the value at x and the second starts the next
            // segment, which makes a jump.
            const double t = (x - pts[i - 1].first) / std::max(1e-9, pts[i].first - pts[i - 1].first);
            return pts[i - 1].second + t * (pts[i].second - pts[i - 1].second);
        }
    return pts.back().second;
}

// Sets out only when it returns true and error only when it returns false. The steps outlive this
// call, so the lambdas capture their numbers by value.
bool parseStep(const std::string& text, Step& out, std::string& error) {
    std::istringstream in(text);
    std::string op;
    in >> op;
    std::vector<double> a;
    // Called inside the conditions below: when a number is missing the condition fails, no later
    // name matches, and the step ends in the final error branch.
    auto numbers = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) {
            double v;
            if (!(in >> v)) return false;
            a.push_back(v);
        }
        return true;
    };
    if (op == "identity") {
        out = [](Rgb c) { return c; };
    } else if (op == "temperature" && numbers(1)) {
        // With t = 0.1 a mid grey of 0.5 becomes 0.6, 0.52, 0.4; a negative t cools instead.
        const double t = a[0];
        out = [t](Rgb c) { return Rgb{clamp01(c.r + t), clamp01(c.g + t * 0.2), clamp01(c.b - t)}; };
    } else if (op == "tint" && numbers(4)) {
        const Rgb k{a[0], a[1], a[2]};
        // The weight w mixes towards the colour k: 0 keeps the input and 1 replaces it with k.
        const double w = a[3];
        out = [k, w](Rgb c) { return Rgb{c.r + (k.r - c.r) * w, c.g + (k.g - c.g) * w, c.b + (k.b - c.b) * w}; };
    } else if (op == "saturation" && numbers(1)) {
        // Scales the distance from the pixel's own grey: 0 gives grey, 1 changes nothing, and more
        // than 1 strengthens the colour.
        const double s = a[0];
        out = [s](Rgb c) {
            const double l = luminance(c);
            return Rgb{clamp01(l + (c.r - l) * s), clamp01(l + (c.g - l) * s), clamp01(l + (c.b - l) * s)};
        };
    } else if (op == "contrast" && numbers(1)) {
        // Scales around 0.5, which stays fixed: k = 1.2 moves 0.75 to 0.8 and 0.25 to 0.2.
        const double k = a[0];
        out = [k](Rgb c) {
            return Rgb{clamp01((c.r - 0.5) * k + 0.5), clamp01((c.g - 0.5) * k + 0.5), clamp01((c.b - 0.5) * k + 0.5)};
        };
    } else if (op == "brightness" && numbers(1)) {
        const double b = a[0];
        out = [b](Rgb c) { return Rgb{clamp01(c.r + b), clamp01(c.g + b), clamp01(c.b + b)}; };
    } else if (op == "gamma" && numbers(1)) {
        // The exponent is the reciprocal, so values above 1 brighten: a gamma of 2 takes 0.25 to
        // 0.5. The floor of 0.01 keeps zero and negative input from giving an infinite or negative
        // exponent.
        const double g = 1.0 / std::max(0.01, a[0]);
        out = [g](Rgb c) { return Rgb{std::pow(c.r, g), std::pow(c.g, g), std::pow(c.b, g)}; };
    } else if (op == "fade" && numbers(1)) {
        // Lifts black to f and lowers white to 1 - 0.4 * f: with f = 0.1 the range becomes 0.1 to
        // 0.96.
        const double f = a[0];
        out = [f](Rgb c) { return Rgb{f + c.r * (1 - 1.4 * f), f + c.g * (1 - 1.4 * f), f + c.b * (1 - 1.4 * f)}; };
    } else if (op == "mono") {
        out = [](Rgb c) {
            const double l = luminance(c);
            return Rgb{l, l, l};
        };
    } else if (op == "sepia") {
        // The red and green weights add up to more than 1, so bright colours need the clamp: white
        // gives 1, 1, 0.937.
        out = [](Rgb c) {
            return Rgb{clamp01(0.393 * c.r + 0.769 * c.g + 0.189 * c.b), clamp01(0.349 * c.r + 0.686 * c.g + 0.168 * c.b),
                       clamp01(0.272 * c.r + 0.534 * c.g + 0.131 * c.b)};
        };
    } else if (op == "curve") {
        std::string channel, point;
        in >> channel;
        std::vector<std::pair<double, double>> pts;
        while (in >> point) {
            const auto colon = point.find(':');
            if (colon == std::string::npos) {
                error = "curve point without ':' in \"" + text + "\"";
                return false;
            }
            pts.emplace_back(std::stod(point.substr(0, colon)), std::stod(point.substr(colon + 1)));
        }
        // curveAt needs ascending x, while the text may list its points in any order.
        std::sort(pts.begin(), pts.end());
        if (channel != "r" && channel != "g" && channel != "b" && channel != "all") {
            error = "unknown curve channel in \"" + text + "\"";
            return false;
        }
        out = [pts, channel](Rgb c) {
            if (channel == "r" || channel == "all") c.r = clamp01(curveAt(pts, c.r));
            if (channel == "g" || channel == "all") c.g = clamp01(curveAt(pts, c.g));
            if (channel == "b" || channel == "all") c.b = clamp01(curveAt(pts, c.b));
            return c;
        };
    } else {
        error = "cannot read the step \"" + text + "\"";
        return false;
    }
    return true;
}

// rgba must hold w * h * 4 bytes, top row first; the row stride of 0 tells libpng that the rows
// are packed without gaps.
bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// Rounds to the nearest byte, so 0.5 becomes 128 where a plain cast would give 127.
unsigned char toByte(double v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0)); }

// The preview's sample scene at (u, v) in 0..1: sky, sun, hills and a skin-toned face, so warm,
// cool, grey and faded filters all show.
Rgb previewScene(double u, double v) {
    // The shapes are painted from back to front, each test overwriting the colour so far, so their
    // order matters: the eyes must come after the face.
    Rgb c{0.45 + 0.3 * v, 0.68 + 0.15 * v, 0.95};
    if (std::hypot(u - 0.75, v - 0.22) < 0.12) c = {1.0, 0.82, 0.3};
    if (v > 0.62 + 0.06 * std::sin(u * 6.0)) c = {0.28 + 0.1 * u, 0.58, 0.25};
    if (std::hypot(u - 0.32, v - 0.55) < 0.2) c = {0.96, 0.76, 0.64};
    if (std::hypot(u - 0.26, v - 0.5) < 0.025 || std::hypot(u - 0.38, v - 0.5) < 0.025) c = {0.2, 0.15, 0.12};
    if (v > 0.9) c = {0.85, 0.25, 0.3};
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_lookup_tables FILTERS.txt OUTPUT_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path images = std::filesystem::path(argv[2]) / "images";
    std::filesystem::create_directories(images);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Only a '#' in the first column marks a comment.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        std::string rest;
        std::getline(fields, rest);
        std::vector<Step> steps;
        std::stringstream parts(rest);
        std::string part;
        while (std::getline(parts, part, ';')) {
            // Blank parts are skipped, so a trailing semicolon does no harm and a name without
            // steps gives an unchanged picture.
            if (part.find_first_not_of(" \t") == std::string::npos) continue;
            Step step;
            std::string error;
            if (!parseStep(part, step, error)) {
                std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNo, error.c_str());
                return 1;
            }
            steps.push_back(step);
        }
        auto apply = [&](Rgb c) {
            for (const auto& s : steps) c = s(c);
            return Rgb{clamp01(c.r), clamp01(c.g), clamp01(c.b)};
        };
        std::vector<unsigned char> table(512 * 512 * 4);
        for (int k = 0; k < 64; ++k)
            for (int gy = 0; gy < 64; ++gy)
                for (int rx = 0; rx < 64; ++rx) {
                    // Dividing by 63 makes the last level exactly 1.0, so pure black and pure
                    // white are both in the table.
                    const Rgb out = apply(Rgb{rx / 63.0, gy / 63.0, k / 63.0});
                    // For k = 10, rx = 5, gy = 3 the tile is column 2 of row 1, and the pixel is x
                    // = 133, y = 67.
                    const int x = (k % 8) * 64 + rx, y = (k / 8) * 64 + gy;
                    unsigned char* p = &table[(static_cast<size_t>(y) * 512 + x) * 4];
                    p[0] = toByte(out.r);
                    p[1] = toByte(out.g);
                    p[2] = toByte(out.b);
                    p[3] = 255;
                }
        if (!writePng((images / ("lookup_" + name + ".png")).string(), 512, 512, table)) {
            std::fprintf(stderr, "cannot write the table of %s\n", name.c_str());
            return 1;
        }
        // The tile is 54 points square.
        for (int scale : {2, 3}) {
            const int side = 54 * scale;
            std::vector<unsigned char> tile(static_cast<size_t>(side) * side * 4);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    // The half pixel samples at pixel centres, which keeps both scales aligned on
                    // the same scene.
                    const Rgb out = apply(previewScene((x + 0.5) / side, (y + 0.5) / side));
                    unsigned char* p = &tile[(static_cast<size_t>(y) * side + x) * 4];
                    p[0] = toByte(out.r);
                    p[1] = toByte(out.g);
                    p[2] = toByte(out.b);
                    p[3] = 255;
                }
            const std::string file = "filter_preview_" + name + "@" + std::to_string(scale) + "x.png";
            if (!writePng((images / file).string(), side, side, tile)) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
        }
    }
    return 0;
}
