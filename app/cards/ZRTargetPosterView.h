#pragma once
// The target list's poster: the empty-list picture and texts with the "添加新目标" button
// (notCardShow), or the button alone under the grid (isCardShow). The list decides whether a target may
// be added; the button tells the delegate even in its greyed look.
#include <cstdint>
#include <memory>

#include "phone/ui/View.h"

namespace phone {
class Button;
class ImageView;
class Label;
}

class ZRTargetPosterViewDelegate {
public:
    virtual ~ZRTargetPosterViewDelegate() = default;
    virtual void clickAddCardButtonActionShow(phone::Button& button) { (void)button; }
};

// The poster's two forms.
enum class ZRTargetPosterViewType : int64_t {
    isCardShow = 0,   // the button alone, under the grid of targets
    notCardShow = 1,  // the empty list's picture and texts with the button
};

class ZRTargetPosterView : public phone::View {
public:
    static constexpr int kButtonTag = 9;
    static constexpr double kHeight = 363;

    // At (0, y), the screen's width.
    explicit ZRTargetPosterView(double posterY);

    ZRTargetPosterViewDelegate* delegate = nullptr;  // not owned

    ZRTargetPosterViewType targetPosterViewType() const { return targetPosterViewType_; }
    void setTargetPosterViewType(ZRTargetPosterViewType type);
    bool isInteraction() const { return isInteraction_; }
    void setIsInteraction(bool on);
    void showAddCardButtonAction();
    // The button's two looks: normal (border and title dark) and greyed. The empty list's
    // poster (notCardShow) keeps its yellow button in both.
    void showAddCardButtonNormal();
    void showAddCardButtonHighlight();

    phone::Button* addButton() const { return button_.get(); }
    phone::ImageView* picture() const { return picture_.get(); }

private:
    void styleAddCardButton(const phone::Color& lineColor);

    ZRTargetPosterViewType targetPosterViewType_ = ZRTargetPosterViewType::notCardShow;
    bool isInteraction_ = true;
    std::shared_ptr<phone::ImageView> picture_;
    std::shared_ptr<phone::Label> firstLabel_, secondLabel_;
    std::shared_ptr<phone::Button> button_;
};
