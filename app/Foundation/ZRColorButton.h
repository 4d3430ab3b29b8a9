#pragma once
// A two-tone pressable button: a coloured plate on a darker base edge 2 points high. While
// pressed the plate takes the highlight colour (clear when none was set).
#include <memory>
#include <optional>

#include "phone/ui/Control.h"
#include "phone/ui/Label.h"

class ZRColorButton : public phone::Control {
public:
    explicit ZRColorButton(const phone::Rect& frame = phone::Rect());

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Color defaultColor() const { return defaultColor_; }
    void setDefaultColor(const phone::Color& c);
    // Only stored: shown while highlighted.
    void setHighlightColor(const phone::Color& c) { highlightColor_ = c; }
    phone::Color bottomColor() const { return bottomColor_; }
    void setBottomColor(const phone::Color& c);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);

    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    std::shared_ptr<phone::View> bottomView_;
    std::shared_ptr<phone::View> backgroundView_;
    std::shared_ptr<phone::Label> titleLabel_;
    phone::Color defaultColor_ = phone::Color::clear();
    phone::Color highlightColor_ = phone::Color::clear();
    phone::Color bottomColor_ = phone::Color::clear();
    double cornerRadius_ = 0;
};
