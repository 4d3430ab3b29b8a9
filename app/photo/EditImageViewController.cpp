/*
 * Lays out the crop screen and passes its gestures to gestures_, which holds the photo's
 * proportions and turns. windowRect is the one source for the photo's place, the masks, the grid,
 * the gesture limits and the final cut, so these agree. The photo is added first, then the masks
 * and the bar, then the grid, each over the last. The next button takes the grid away, settles the
 * photo and renders the window out of the live view.
 */
#include "app/photo/EditImageViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/photo/ZRCropSquare.h"
#include "phone/ui/BarButtonItem.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/Screen.h"

namespace {

double editScreenW() { return phone::Screen::main().bounds().size.width; }
double editScreenH() { return phone::Screen::main().bounds().size.height; }

// The screen owns the button and the button owns this action, so a strong pointer would keep the
// screen alive for good. The cast needs `weak` to point to an EditImageViewController.
template <typename F>
std::function<void(phone::Control&)> editAction(const std::weak_ptr<phone::ViewController>& weak, F f) {
    return [weak, f](phone::Control&) {
        if (auto s = std::static_pointer_cast<EditImageViewController>(weak.lock())) f(*s);
    };
}

}  // namespace

// Halves the height left between the bars. On 375 × 667 that is (667 - 60 - 375 - 64) / 2 = 84, so
// the window runs from 148 to 523, with 84 points free on either side.
phone::Rect EditImageViewController::windowRect() {
    const double w = editScreenW(), h = editScreenH();
    const double y = (h - kBottomBarHeight - w - kTopBarsHeight) / 2 + kTopBarsHeight;
    return phone::Rect(0, y, w, w);
}

void EditImageViewController::viewDidLoad() {
    const double w = editScreenW();
    view()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    setTitle("图片裁剪");
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    nextBtn_ = ZRCropSquare::nextStepButton(w, [weak] {
        if (auto s = std::static_pointer_cast<EditImageViewController>(weak.lock())) s->nextStepClick();
    });
    navigationItem()->setRightBarButtonItems({std::make_shared<phone::BarButtonItem>(nextBtn_)});
    setUpImageView();
    setUpMasksAndBars();
    setUpGridView();
}

// Sizes the photo to just cover the window: full width first, then full height if that came out
// too low. At width 375, a 4000 × 3000 photo would be 281 high, so it becomes 500 × 375; a 3000 ×
// 4000 one stays 375 × 500. A missing photo counts as square.
void EditImageViewController::setUpImageView() {
    const double w = editScreenW();
    const phone::Rect q = windowRect();
    const double iw = originalImage ? originalImage->size().width : 0;
    const double ih = originalImage ? originalImage->size().height : 0;
    gestures_.newPhoto(ih > 0 ? iw / ih : 1);
    phone::Size size(w, iw > 0 ? ih * w / iw : w);
    if (size.height < w) size = phone::Size(ih > 0 ? iw * w / ih : w, w);
    originalImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, size.width, size.height));
    originalImageView_->setCenter(phone::Point(w / 2, q.minY() + w / 2));
    ZRCropSquare::showPhoto(*originalImageView_, originalImage, true);
    originalImageView_->setUserInteractionEnabled(true);
    ZRCropGestures::attach<EditImageViewController>(*originalImageView_, weak_from_this());
    view()->addSubview(originalImageView_);
}

void EditImageViewController::setUpMasksAndBars() {
    const double w = editScreenW(), h = editScreenH();
    const double y = windowRect().minY();
    auto mask = [&](phone::Rect r) {
        auto m = std::make_shared<phone::View>(r);
        m->setBackgroundColor(phone::Color(0, 0, 0, 0.4));
        // Lets touches that start outside the window through to the photo below.
        m->setUserInteractionEnabled(false);
        view()->addSubview(m);
        return m;
    };
    topMask_ = mask(phone::Rect(0, 0, w, y));
    // Reaches 32 points past the gap; the bar, added afterwards, covers the excess.
    bottomMask_ = mask(phone::Rect(0, y + w, w, (h - kBottomBarHeight - w) / 2));
    bottomBar_ = std::make_shared<phone::View>(phone::Rect(0, h - kBottomBarHeight, w, kBottomBarHeight));
    bottomBar_->setBackgroundColor(ColorHelper::colorWithHexString("#2F2F2F"));
    revolveBtn_ = std::make_shared<phone::Button>(phone::Rect(0, 0, 80, 40));
    revolveBtn_->setImage(phone::imageNamed("revolve"));
    revolveBtn_->setAccessibilityLabel("旋转");
    revolveBtn_->setCenter(phone::Point(w / 2, 30));
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    revolveBtn_->addAction(phone::ControlEventTouchUpInside, editAction(weak, [](EditImageViewController& s) { s.revolveClick(); }));
    bottomBar_->addSubview(revolveBtn_);
    view()->addSubview(bottomBar_);
}

void EditImageViewController::setUpGridView() {
    gridView_ = ZRCropSquare::guideGrid(windowRect());
    view()->addSubview(gridView_);
}

void EditImageViewController::panOperating(phone::GestureRecognizer& g) { gestures_.pan(g); }

// Only a pinch that gestures_ reports with true asks for a new copy; a pan never does.
void EditImageViewController::pinchOperating(phone::GestureRecognizer& g) {
    if (gestures_.pinch(g)) refreshShownPhoto();
}

void EditImageViewController::limitImageViewBorder(phone::View& v) { gestures_.limitImageViewBorder(v); }

void EditImageViewController::limitMinImageView(phone::View& v) { gestures_.limitMinImageView(v); }

void EditImageViewController::revolveClick() {
    // The turn button's handler can be called before the view has loaded, when there is no photo
    // view.
    if (!originalImageView_) return;
    gestures_.quarterTurn(*originalImageView_);
    refreshShownPhoto();
}

void EditImageViewController::refreshShownPhoto() {
    if (originalImageView_) ZRCropSquare::showPhoto(*originalImageView_, originalImage, false);
}

// The cut is drawn from the view itself, so the grid has to go first or its lines would be in the
// picture. The masks can stay, as they lie wholly outside the window.
void EditImageViewController::nextStepClick() {
    if (gridView_) {
        gridView_->setHidden(true);
        gridView_->removeFromSuperview();
    }
    const phone::Rect q = windowRect();
    if (originalImageView_) {
        gestures_.clampToWindow(*originalImageView_);
        refreshShownPhoto();
    }
    phone::ImagePtr cut = ZRCropSquare::renderSquare(*view(), q);
    if (!cut) return;
    lastCut_ = cut;
    // The delegate may close the whole picker: hold on to this screen until the pop.
    auto self = shared_from_this();
    if (delegate) delegate->editImageViewController(*this, cut);
    // Looked up only after the delegate has run: if that already took the screen off its stack,
    // there may be no navigation controller left to pop.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
