#pragma once
// The renderer's types that images and system-font text use: the pixel-format enumeration, the
// text alignment code and the font record. They belong to the renderer's Texture2D; until that
// class is in the tree they are declared here with the same names and values, and the
// renderer's header takes over as soon as it exists.
#if __has_include("quillon/renderer/QLTexture2D.h")
#include "quillon/renderer/QLTexture2D.h"
#else
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLGeometry.h"
#include "quillon/math/QLTypes.h"

NS_QL_BEGIN

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0.f;
    float _shadowOpacity = 0.f;
};

struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    uint8_t _strokeAlpha = 255;
    float _strokeSize = 0.f;
};

// The system-font record of labels and textures.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    int _alignment = 0;      // horizontal: 0 left, 1 centre, 2 right
    int _vertAlignment = 0;  // vertical: 0 top, 1 centre, 2 bottom
    Size _dimensions;
    Color3B _fontFillColor = Color3B::WHITE;
    uint8_t _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
};

class Texture2D : public Ref {
public:
    enum class PixelFormat {
        NONE = -1,
        AUTO = 0,
        BGRA8888,
        RGBA8888,
        RGB888,
        RGB565,
        A8,
        I8,
        AI88,
        RGBA4444,
        RGB5A1,
        PVRTC4,
        PVRTC4A,
        PVRTC2,
        PVRTC2A,
        ETC,
        S3TC_DXT1,
        S3TC_DXT3,
        S3TC_DXT5,
        ATC_RGB,
        ATC_EXPLICIT_ALPHA,
        ATC_INTERPOLATED_ALPHA,
        DEFAULT = AUTO,
    };

    // High nibble vertical (1 top, 2 bottom, 3 centre), low nibble horizontal (1 left, 2 right,
    // 3 centre).
    enum class TextAlign {
        CENTER = 0x33,
        TOP = 0x13,
        TOP_RIGHT = 0x12,
        RIGHT = 0x32,
        BOTTOM_RIGHT = 0x22,
        BOTTOM = 0x23,
        BOTTOM_LEFT = 0x21,
        LEFT = 0x31,
        TOP_LEFT = 0x11,
    };
};

NS_QL_END
#endif
