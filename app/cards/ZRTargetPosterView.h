#pragma once
// The target list's poster: the empty-list picture and texts with the "添加新目标" button
// (type 1), or the button alone under the grid (type 0). The list decides whether a target may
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

class ZRTargetPosterView : public phone::View {
public:
    static constexpr int kButtonTag = 9;
    static constexpr double kHeight = 363;

    // At (0, y), the screen's width.
    explicit ZRTargetPosterView(double posterY);

    ZRTargetPosterViewDelegate* delegate = nullptr;  // not owned

    int64_t targetPosterViewType() const { return type_; }
    void setTargetPosterViewType(int64_t type);
    bool isInteraction() const { return isInteraction_; }
    void setIsInteraction(bool on);
    void showAddCardButtonAction();
    // The button's two looks: normal (border and title dark) and greyed. The empty list's
    // poster (type 1) keeps its yellow button in both.
    void showAddCardButtonNormal();
    void showAddCardButtonHighlight();

    phone::Button* addButton() const { return button_.get(); }
    phone::ImageView* picture() const { return picture_.get(); }

private:
    void styleAddCardButton(const phone::Color& lineColor);

    int64_t type_ = 1;
    bool isInteraction_ = true;
    std::shared_ptr<phone::ImageView> picture_;
    std::shared_ptr<phone::Label> firstLabel_, secondLabel_;
    std::shared_ptr<phone::Button> button_;
};
