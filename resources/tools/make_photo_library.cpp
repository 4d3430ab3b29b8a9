// Writes the sample photo library the host serves by default: a folder per album with JPEG
// photos of several sizes and orientations (EXIF orientation and date written through libexif),
// a PNG, a short video clip, a user album, a recently-deleted album and an empty one.
//   make_photo_library OUT_DIR
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/phone/media/PhotoFileTestSupport.h"
#include "tests/phone/media/VideoClipTestSupport.h"

namespace fs = std::filesystem;

using zestrel::testing::Rgb;

namespace {

bool writePng(const fs::path& path, int w, int h, Rgb tint) {
    std::vector<unsigned char> px = zestrel::testing::drawScene(w, h, tint, 3);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr) != 0;
}

// File times follow the photos' dates so that items without EXIF sort among them.
void setTime(const fs::path& path, int daysAgo) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_photo_library OUT_DIR\n");
        return 2;
    }
    fs::path out = argv[1];
    fs::remove_all(out);
    fs::path roll = out / "Camera Roll", run = out / "跑步", deleted = out / "Recently Deleted", favs = out / "Favorites";
    for (const auto& d : {roll, run, deleted, favs}) fs::create_directories(d);
    struct Photo {
        fs::path folder;
        const char* name;
        int w, h, orientation;
        const char* date;
        Rgb tint;
    };
    const Photo photos[] = {
        {roll, "IMG_0001.JPG", 1600, 1200, 1, "2026:03:01 08:00:00", {120, 180, 250}},  // landscape
        {roll, "IMG_0002.JPG", 1200, 1600, 1, "2026:03:02 08:00:00", {250, 170, 120}},  // portrait
        {roll, "IMG_0003.JPG", 1000, 1000, 1, "2026:03:03 08:00:00", {160, 220, 160}},  // square
        {roll, "IMG_0004.JPG", 1600, 1200, 6, "2026:03:04 08:00:00", {200, 160, 240}},  // held upright (EXIF 6)
        {roll, "IMG_0005.JPG", 4000, 3000, 3, "2026:03:05 08:00:00", {240, 230, 140}},  // 12 MP, upside down
        {run, "IMG_0101.JPG", 1280, 960, 1, "2026:02:10 07:00:00", {250, 200, 90}},
        {run, "IMG_0102.JPG", 960, 1280, 8, "2026:02:11 07:00:00", {90, 200, 250}},
        {deleted, "IMG_0900.JPG", 800, 600, 1, "2026:01:01 07:00:00", {180, 180, 180}},
    };
    int seed = 0;
    for (const auto& p : photos)
        if (!zestrel::testing::writeJpegFile((p.folder / p.name).string(), p.w, p.h, p.orientation, p.date, p.tint, seed++)) {
            std::fprintf(stderr, "cannot write %s\n", p.name);
            return 1;
        }
    if (!writePng(roll / "IMG_0006.PNG", 800, 600, {230, 120, 200})) return 1;
    setTime(roll / "IMG_0006.PNG", 1);
    if (!zestrel::testing::writeVideoClip((roll / "IMG_0007.MP4").string(), 30, 10)) return 1;
    setTime(roll / "IMG_0007.MP4", 0);
    return 0;
}
