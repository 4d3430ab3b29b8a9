#pragma once
// One achievement line of the energy popup: a dark rounded pill with the achieved (or missed)
// icon and the text, centred on the pill when it fits beside the icon, else right of it (cut
// with "…" when longer than the pill).
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

class ZREnergyLabel : public phone::View {
public:
    explicit ZREnergyLabel(const phone::Rect& frame);

    bool achieved() const { return achieved_; }
    void setAchieved(bool achieved);
    const std::string& text() const { return text_; }
    void setText(const std::string& text);

    const std::shared_ptr<phone::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<phone::Label>& label() const { return label_; }
    void layoutSubviews() override;

private:
    bool achieved_ = false;
    std::string text_;
    std::shared_ptr<phone::ImageView> iconView_;
    std::shared_ptr<phone::Label> label_;
};
