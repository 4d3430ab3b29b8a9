/*
 * Parses brace-and-comma text into points, sizes and rectangles. Points and sizes go straight
 * through splitBracedPair, which checks the form and yields two pieces for number to convert. A
 * rectangle is first cut into its point half and size half, and each half then takes the same
 * route.
 */
#include "quillon/math/QLGeometryText.h"

#include <vector>

#include "quillon/base/QLUtils.h"

NS_QL_BEGIN

namespace {
using Pieces = std::vector<std::string>;

// Appends the pieces of src between occurrences of token, empty pieces included.
void splitByToken(const std::string& src, const std::string& token, Pieces& pieces) {
    // token must not be empty: an empty one is found at start again and again, and the loop never
    // ends. "1,,2" split at "," gives "1", "" and "2".
    size_t start = 0;
    size_t found = src.find(token, start);
    while (found != std::string::npos) {
        pieces.push_back(src.substr(start, found - start));
        start = found + token.size();
        found = src.find(token, start);
    }
    pieces.push_back(src.substr(start));
}

// Accepts "{a,b}" (text around the first pair ignored) with two non-empty pieces.
bool splitBracedPair(const std::string& text, Pieces& pieces) {
    if (text.empty()) {
        return false;
    }
    const size_t l = text.find('{');
    const size_t r = text.find('}');
    if (l == std::string::npos || r == std::string::npos || l > r) {
        return false;
    }
    const std::string inner = text.substr(l + 1, r - l - 1);
    // The inner text ends at the first closing brace, so this catches a second opening one, as in
    // "{{1,2}".
    if (inner.empty() || inner.find_first_of("{}") != std::string::npos) {
        return false;
    }
    splitByToken(inner, ",", pieces);
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
        // Drops the partial result, so a refused text leaves no pieces behind.
        pieces.clear();
        return false;
    }
    return true;
}

float number(const std::string& piece) {
    return static_cast<float>(utils::atof(piece.c_str()));
}
}  // namespace

Vec2 PointFromString(const std::string& str) {
    Pieces pieces;
    if (!splitBracedPair(str, pieces)) {
        return Vec2::ZERO;
    }
    return Vec2(number(pieces[0]), number(pieces[1]));
}

Size SizeFromString(const std::string& str) {
    Pieces pieces;
    if (!splitBracedPair(str, pieces)) {
        return Size::ZERO;
    }
    return Size(number(pieces[0]), number(pieces[1]));
}

Rect RectFromString(const std::string& str) {
    if (str.empty()) {
        return Rect::ZERO;
    }
    const size_t l = str.find('{');
    // The third '}' closes the rectangle.
    size_t r = str.find('}');
    // Two more searches after the first; fewer than three closing braces end in npos and give the
    // zero rectangle.
    for (int i = 0; i < 2 && r != std::string::npos; ++i) {
        r = str.find('}', r + 1);
    }
    if (l == std::string::npos || r == std::string::npos) {
        return Rect::ZERO;
    }
    // When r lies before l the count wraps and the content runs to the end of the text.
    const std::string content = str.substr(l + 1, r - l - 1);
    // The separating comma is the first one after the point's closing brace, since the point has a
    // comma of its own. "{{1,2},{3,4}}" has the content "{1,2},{3,4}": the brace is at 4, the
    // comma at 5, and the halves are "{1,2}" and "{3,4}".
    size_t e = content.find('}');
    if (e == std::string::npos) {
        return Rect::ZERO;
    }
    e = content.find(',', e);
    if (e == std::string::npos) {
        return Rect::ZERO;
    }
    const std::string pointText = content.substr(0, e);
    const std::string sizeText = content.substr(e + 1);

    Pieces point, size;
    if (!splitBracedPair(pointText, point) || !splitBracedPair(sizeText, size)) {
        return Rect::ZERO;
    }
    return Rect(number(point[0]), number(point[1]), number(size[0]), number(size[1]));
}

NS_QL_END
