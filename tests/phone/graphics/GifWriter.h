#pragma once
// Writes small GIFs for tests with giflib's encoder: a palette, frames with their placement,
// delay, disposal and transparent index, interlaced or not, and an optional loop count.
#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace phone::test {

struct GifFrameSpec {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;  // palette indexes, rows top to bottom
    int delayCentiseconds = 10;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlace = false;
};

inline int appendBytes(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(n));
    return n;
}

// `loops` < 0 leaves the loop-count block out. The palette must hold 2, 4, ... 256 colours.
inline std::string makeGif(int width, int height, const std::vector<GifColorType>& palette,
                           const std::vector<GifFrameSpec>& frames, int loops) {
    std::string out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &err);
    if (!gif) return {};
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(int(palette.size()), palette.data());
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    if (loops >= 0) {
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        unsigned char sub[3] = {1, static_cast<unsigned char>(loops & 0xff), static_cast<unsigned char>(loops >> 8)};
        EGifPutExtensionBlock(gif, 3, sub);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFrameSpec& f : frames) {
        GraphicsControlBlock gcb;
        gcb.DisposalMode = f.disposal;
        gcb.UserInputFlag = false;
        gcb.DelayTime = f.delayCentiseconds;
        gcb.TransparentColor = f.transparent;
        GifByteType ext[4];
        size_t len = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext);
        EGifPutImageDesc(gif, f.x, f.y, f.width, f.height, f.interlace, nullptr);
        std::vector<int> rows;
        if (f.interlace) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int r = start[pass]; r < f.height; r += step[pass]) rows.push_back(r);
        } else {
            for (int r = 0; r < f.height; ++r) rows.push_back(r);
        }
        for (int r : rows) {
            std::vector<GifPixelType> line(f.pixels.begin() + r * f.width, f.pixels.begin() + (r + 1) * f.width);
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// Red, green, blue and black, at indexes 1, 2, 3 and 0.
inline std::vector<GifColorType> testPalette() {
    return {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
}

}  // namespace phone::test
