#pragma once
// The crop editor of the picker chain: the photo lies under a fixed square window as wide as the
// screen, centred between the top bars (64 points) and the bottom bar (60); one finger drags it,
// two scale it, the bottom button turns it by quarter turns, and after every gesture it is moved
// and grown back to cover the window. "下一步" cuts the window at @2x into a square of 2W × 2W
// pixels (scale 1), hands it to the delegate and leaves. Main thread only.
#include <cstdint>
#include <memory>

#include "app/photo/ZRCropGestures.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Button.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ViewController.h"

class EditImageViewController;

class EditImageViewControllerDelegate {
public:
    virtual ~EditImageViewControllerDelegate() = default;
    // Optional: the default takes nothing.
    virtual void editImageViewController(EditImageViewController& controller, const phone::ImagePtr& tailoredImage) {
        (void)controller;
        (void)tailoredImage;
    }
};

class EditImageViewController : public phone::ViewController {
public:
    static constexpr double kTopBarsHeight = 64;
    static constexpr double kBottomBarHeight = 60;

    phone::ImagePtr originalImage;                       // set before the screen loads
    EditImageViewControllerDelegate* delegate = nullptr;  // not retained

    void panOperating(phone::GestureRecognizer& pan);
    void pinchOperating(phone::GestureRecognizer& pinch);
    void revolveClick();
    void nextStepClick();
    void limitImageViewBorder(phone::View& view);
    void limitMinImageView(phone::View& view);

    // The square window in the view: (0, Y, W, W).
    static phone::Rect windowRect();

    phone::ImageView* originalImageView() const { return originalImageView_.get(); }
    phone::View* gridView() const { return gridView_.get(); }
    phone::Button* nextButton() const { return nextBtn_.get(); }
    phone::Button* revolveButton() const { return revolveBtn_.get(); }
    phone::View* topMask() const { return topMask_.get(); }
    phone::View* bottomMask() const { return bottomMask_.get(); }
    phone::View* bottomBar() const { return bottomBar_.get(); }
    double kImageWHScale() const { return gestures_.whScale(); }
    int64_t revolveCount() const { return gestures_.revolveCount(); }
    // The square the last "下一步" cut.
    const phone::ImagePtr& lastCut() const { return lastCut_; }
    // The previous pan location (this editor's own).
    phone::Point lastPanPoint() const { return gestures_.lastPanPoint(); }

protected:
    void viewDidLoad() override;

private:
    void setUpImageView();
    void setUpMasksAndBars();
    void setUpGridView();
    // After a gesture that may have grown the photo: a sharper copy when it needs one.
    void refreshShownPhoto();

    std::shared_ptr<phone::ImageView> originalImageView_;
    std::shared_ptr<phone::View> gridView_, topMask_, bottomMask_, bottomBar_;
    std::shared_ptr<phone::Button> nextBtn_, revolveBtn_;
    ZRCropGestures gestures_{[] { return windowRect(); }};
    phone::ImagePtr lastCut_;
};
