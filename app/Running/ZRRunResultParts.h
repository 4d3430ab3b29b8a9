#pragma once
// What the run result's pages and its share sheet build their views from.
#include <memory>
#include <string>

#include "phone/graphics/Color.h"
#include "phone/graphics/Font.h"
#include "phone/graphics/Geometry.h"

namespace phone {
class ImageView;
class Label;
}  // namespace phone

namespace ZRRunResultParts {

// A label showing `text` in `font` and `colour`.
std::shared_ptr<phone::Label> label(const phone::Rect& frame, const std::string& text, const phone::Font& font,
                                    const phone::Color& colour);
// An image view showing the named picture.
std::shared_ptr<phone::ImageView> icon(const phone::Rect& frame, const char* name);

}  // namespace ZRRunResultParts
