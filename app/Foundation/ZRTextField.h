#pragma once
// A text field with a light-grey underline 0.5 points high along its bottom edge.
#include <memory>

#include "phone/ui/TextField.h"

class ZRTextField : public phone::TextField {
public:
    explicit ZRTextField(const phone::Rect& frame = phone::Rect());
    phone::View* underline() const { return underline_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::View> underline_;
};
