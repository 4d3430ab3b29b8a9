/*
 * Small factories that return a view with its frame and content already set; nothing is kept here,
 * so the caller owns it until adding it to a parent.
 */
#include "app/Running/ZRRunResultParts.h"

#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

namespace ZRRunResultParts {


std::shared_ptr<phone::Label> label(const phone::Rect& frame, const std::string& text, const phone::Font& font,
                                    const phone::Color& colour) {
    auto l = std::make_shared<phone::Label>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(colour);
    return l;
}

std::shared_ptr<phone::ImageView> icon(const phone::Rect& frame, const char* name) {
    auto v = std::make_shared<phone::ImageView>(frame);
    v->setImage(phone::imageNamed(name));
    return v;
}

}  // namespace ZRRunResultParts
