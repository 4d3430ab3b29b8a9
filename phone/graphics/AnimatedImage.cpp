/*
 * Turns GIF bytes into full-canvas frames with their delays and a loop count, and wraps any other
 * readable image as a single frame. named() looks for a file, fromFile() loads it and settles the
 * scale, and fromData() chooses between decodeGIF() and the still path. decodeGIF() has giflib
 * parse the data through readBytes(), then draws the saved frames in order over one shared RGBA
 * canvas, since a frame may change only part of what the one before it left. Failures come back as
 * nullptr.
 */
#include "phone/graphics/AnimatedImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "phone/foundation/AppFolders.h"

namespace phone {

namespace {

struct Reader {
    // A reference, so the string must outlive the GIF handle that reads through it.
    const std::string& bytes;
    std::size_t pos = 0;
};

// Gives giflib at most what is left: with 10 bytes remaining and 255 wanted it copies 10 and
// returns 10, which giflib treats as a failed read.
int readBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* r = static_cast<Reader*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(std::max(0, wanted), r->bytes.size() - r->pos);
    std::memcpy(out, r->bytes.data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* g) const {
        int err = 0;
        DGifCloseFile(g, &err);
    }
};

// The loop count of the "NETSCAPE2.0" block among the extensions; 1 (play once) without one.
int loopCountOf(const ExtensionBlock* blocks, int count, int fallback) {
    // Stops one short of the end because the count sits in the block after the application block.
    for (int i = 0; i + 1 < count; ++i) {
        const ExtensionBlock& app = blocks[i];
        if (app.Function != APPLICATION_EXT_FUNC_CODE || app.ByteCount != 11) continue;
        if (std::memcmp(app.Bytes, "NETSCAPE2.0", 11) != 0 && std::memcmp(app.Bytes, "ANIMEXTS1.0", 11) != 0) continue;
        const ExtensionBlock& sub = blocks[i + 1];
        // The data is a 1, then the count with its low byte first: 1, 44, 1 gives 44 + 256 = 300.
        if (sub.Function == CONTINUE_EXT_FUNC_CODE && sub.ByteCount >= 3 && sub.Bytes[0] == 1)
            return sub.Bytes[1] | (sub.Bytes[2] << 8);
    }
    return fallback;
}

std::shared_ptr<AnimatedImage> decodeGIF(const std::string& bytes, double scale) {
    Reader reader{bytes};
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &err));
    if (!gif) return nullptr;
    const int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0 || w > AnimatedImage::kMaxDimension || h > AnimatedImage::kMaxDimension) return nullptr;
    // A damaged file keeps the frames read whole before the damage, as viewers show them; the
    // frame being read when it failed holds unread pixels and is left out.
    bool complete = DGifSlurp(gif.get()) == GIF_OK;
    const int n = gif->ImageCount - (complete ? 0 : 1);
    // The frame count is part of the limit because every frame is kept as a whole canvas. The
    // factors are widened first so that the product does not overflow int.
    if (n <= 0 || std::size_t(n) * std::size_t(w) * std::size_t(h) > AnimatedImage::kMaxPixels) return nullptr;

    int loops = 1;
    // giflib attaches extensions to the image that follows them, so the frames are searched first
    // and the trailing blocks last. A result of 1 counts as not found and the search goes on.
    for (int i = 0; i < n && loops == 1; ++i) {
        const SavedImage& si = gif->SavedImages[i];
        loops = loopCountOf(si.ExtensionBlocks, si.ExtensionBlockCount, 1);
    }
    if (loops == 1) loops = loopCountOf(gif->ExtensionBlocks, gif->ExtensionBlockCount, 1);

    std::vector<uint8_t> canvas(std::size_t(w) * h * 4, 0), saved;
    std::vector<ImagePtr> frames;
    std::vector<double> delays;
    for (int i = 0; i < n; ++i) {
        const SavedImage& si = gif->SavedImages[i];
        GraphicsControlBlock gcb;
        // These values stand when the frame has no graphics control block, as the call below then
        // leaves them untouched.
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif.get(), i, &gcb);
        // A frame's own colour table takes precedence over the file's shared one.
        const ColorMapObject* map = si.ImageDesc.ColorMap ? si.ImageDesc.ColorMap : gif->SColorMap;
        if (!map || !si.RasterBits) {
            if (frames.empty()) return nullptr;
            break;  // a broken frame ends the animation
        }
        // Copied before the frame is drawn, so that disposal can bring back the canvas as it was.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
        const int fx = si.ImageDesc.Left, fy = si.ImageDesc.Top, fw = si.ImageDesc.Width, fh = si.ImageDesc.Height;
        for (int y = 0; y < fh; ++y) {
            int cy = fy + y;
            if (cy < 0 || cy >= h) continue;
            for (int x = 0; x < fw; ++x) {
                int cx = fx + x;
                if (cx < 0 || cx >= w) continue;
                int index = si.RasterBits[std::size_t(y) * fw + x];
                // A skipped pixel keeps what earlier frames drew there. NO_TRANSPARENT_COLOR is -1
                // and so matches no index.
                if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                uint8_t* p = &canvas[(std::size_t(cy) * w + cx) * 4];
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
                p[3] = 255;
            }
        }
        ImagePtr frame = Image::fromRGBA(w, h, canvas.data(), 0, false, scale);
        if (!frame) return nullptr;
        frames.push_back(std::move(frame));
        // GIF delays are in hundredths of a second: 10 becomes 0.1. One below the minimum, such as
        // a missing delay, becomes the default.
        double delay = gcb.DelayTime / 100.0;
        delays.push_back(delay < AnimatedImage::kMinimumDelay ? AnimatedImage::kDefaultDelay : delay);
        // Disposal readies the canvas for the next frame, so it comes after this one is taken.
        // Background clears only this frame's rectangle, clipped to the canvas, to transparent;
        // other modes leave the drawing in place.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, fy); y < std::min(h, fy + fh); ++y)
                for (int x = std::max(0, fx); x < std::min(w, fx + fw); ++x)
                    std::memset(&canvas[(std::size_t(y) * w + x) * 4], 0, 4);
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = saved;
        }
    }
    return std::make_shared<AnimatedImage>(std::move(frames), std::move(delays), loops);
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

double scaleFromStem(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2;
    return 1;
}

}  // namespace

AnimatedImage::AnimatedImage(std::vector<ImagePtr> frames, std::vector<double> delays, int loopCount)
    : frames_(std::move(frames)), delays_(std::move(delays)), loopCount_(std::max(0, loopCount)) {
    // Keeps one delay per frame: missing ones get the default and surplus ones are dropped.
    delays_.resize(frames_.size(), kDefaultDelay);
}

double AnimatedImage::duration() const {
    double d = 0;
    for (double x : delays_) d += x;
    return d;
}

bool AnimatedImage::looksLikeGIF(const std::string& bytes) {
    return bytes.size() >= 6 && (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0);
}

std::shared_ptr<AnimatedImage> AnimatedImage::fromData(const std::string& bytes, double scale) {
    if (scale <= 0) scale = 1;
    if (looksLikeGIF(bytes)) return decodeGIF(bytes, scale);
    ImagePtr still = Image::fromData(bytes, scale);
    if (!still) return nullptr;
    return std::make_shared<AnimatedImage>(std::vector<ImagePtr>{still}, std::vector<double>{kDefaultDelay}, 0);
}

std::shared_ptr<AnimatedImage> AnimatedImage::fromFile(const std::string& path, double scale) {
    std::string bytes;
    if (!readFile(path, bytes)) return nullptr;
    // A positive scale from the caller wins over the one in the file name.
    return fromData(bytes, scale > 0 ? scale : scaleFromStem(path));
}

std::shared_ptr<AnimatedImage> AnimatedImage::named(const std::string& name, const std::string& folder,
                                                    double screenScale) {
    if (!AppFolders::isNameInsideFolder(name)) return nullptr;
    namespace fs = std::filesystem;
    std::string ext = fs::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // The extension is dropped in whatever case it was written, but the files tried below end in
    // lower-case ".gif".
    std::string base = ext == ".gif" ? name.substr(0, name.size() - 4) : name;
    if (ext.empty() || ext == ".gif") {
        std::vector<int> scales;
        // The nearest scale is tried first, then the rest from the largest down: a screen scale of
        // 2 gives the order 2, 3, 1.
        int preferred = screenScale >= 2.5 ? 3 : screenScale >= 1.5 ? 2 : 1;
        scales.push_back(preferred);
        for (int s : {3, 2, 1})
            if (s != preferred) scales.push_back(s);
        for (int s : scales) {
            std::string file = folder + "/" + base + (s > 1 ? "@" + std::to_string(s) + "x" : "") + ".gif";
            if (fs::exists(file))
                if (auto img = fromFile(file, s)) return img;
        }
        // A name that asks for a GIF ends here, while one without an extension may still be found
        // as a still image.
        if (ext == ".gif") return nullptr;
    }
    ImagePtr still = Image::named(name, folder, screenScale);
    if (!still) return nullptr;
    return std::make_shared<AnimatedImage>(std::vector<ImagePtr>{still}, std::vector<double>{kDefaultDelay}, 0);
}

}  // namespace phone
