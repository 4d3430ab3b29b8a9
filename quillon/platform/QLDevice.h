#pragma once
// The engine's questions to the device: screen density, the accelerometer, and system-font
// text rendered into premultiplied RGBA bitmaps.
#include <cstddef>
#include <functional>
#include <string>

#include "quillon/base/QLData.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

class Device {
public:
    // What the platform says about its main screen.
    struct ScreenInfo {
        enum class Idiom { PHONE = 0, PAD = 1, OTHER = 2 };
        Idiom idiom = Idiom::PHONE;
        float scale = 2.0f;
    };

    // Dots per inch: 163 (phone), 132 (pad) or 160 (other) times the screen scale, truncated;
    // computed on the first call and kept.
    static int getDPI();
    static void setAccelerometerEnabled(bool isEnabled);
    static void setAccelerometerInterval(float interval);

    // Lays out `text` with the font record in the box of its dimensions (0 = unconstrained),
    // aligned by `align`, optionally stroked, into width * height * 4 premultiplied RGBA bytes.
    // On failure the Data is empty and the out arguments are left as they were.
    static Data renderTextToBitmap(const char* text, const FontDefinition& textDefinition,
                                   Texture2D::TextAlign align, int& width, int& height,
                                   bool& hasPremultipliedAlpha);

    // A font file's bytes, read-only: where the system text layer knows the file, the very
    // mapping its shaper reads (its system-font face first), so that an engine face of the file
    // adds no pages of its own. No bytes when the text layer does not know the file; the caller
    // then maps it itself. Each shared file is given back with releaseFontFile.
    struct SharedFontFile {
        const unsigned char* bytes = nullptr;
        size_t size = 0;
        void* handle = nullptr;
    };
    static SharedFontFile shareFontFile(const std::string& path);
    static void releaseFontFile(SharedFontFile& file);
    // The platform's screen query (the host sets it; the default is a phone at scale 2). The
    // density cache is cleared so that the next getDPI asks again.
    static void setScreenInfoProvider(std::function<ScreenInfo()> provider);

private:
    Device() = delete;
};

NS_QL_END
