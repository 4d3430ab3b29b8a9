#pragma once
// quillon::NinePatchImageParser: reads the stretch markers in the one-pixel border of a ".9.png"
// image (top row: horizontal extent, left column: vertical extent) as a cap-inset rectangle in
// points.
#include <string>

#include "quillon/math/QLGeometry.h"

NS_QL_BEGIN

class Image;

class NinePatchImageParser {
public:
    NinePatchImageParser() = default;
    // Contract: the image is RGBA8888; another format yields a zero rectangle.
    NinePatchImageParser(Image* image, const Rect& frame, bool rotated);
    virtual ~NinePatchImageParser() = default;

    void setSpriteFrameInfo(Image* image, const Rect& frame, bool rotated);
    Rect parseCapInset() const;
    static bool isNinePatchImage(const std::string& filepath);

private:
    // The (start, end) of the opaque run of one border line.
    void parseLine(int startOffset, int step, int count, int* start, int* end) const;

    Image* _image = nullptr;
    Rect _imageFrame;
    bool _isRotated = false;
};

NS_QL_END
