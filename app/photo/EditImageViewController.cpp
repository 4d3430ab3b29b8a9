#include "app/photo/EditImageViewController.h"

#include <cmath>
#include <cstdio>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/photo/ZRCropSquare.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Animation.h"
#include "phone/ui/BarButtonItem.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/PinchGestureRecognizer.h"
#include "phone/ui/Screen.h"

namespace {

// Kept for the whole process, as every editor shares it.
phone::Point gEditLastPanPoint;

double editScreenW() { return phone::Screen::main().bounds().size.width; }
double editScreenH() { return phone::Screen::main().bounds().size.height; }

void editMoveBy(phone::View& v, double dx, double dy) {
    const phone::Point c = v.center();
    v.setCenter(phone::Point(c.x + dx, c.y + dy));
}

template <typename F>
std::function<void(phone::Control&)> editAction(const std::weak_ptr<phone::ViewController>& weak, F f) {
    return [weak, f](phone::Control&) {
        if (auto s = std::static_pointer_cast<EditImageViewController>(weak.lock())) f(*s);
    };
}

}  // namespace

phone::Point EditImageViewController::lastPanPoint() { return gEditLastPanPoint; }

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
    auto next = std::make_shared<ZRExpandButton>(phone::Rect(w - 95, 0, 80, 60));
    next->setTitle("下一步");
    next->setTitleColor(ColorHelper::colorWithHexString("#ffba42"));
    next->titleLabel()->setFont(phone::Font::systemFont(15));
    next->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Right);
    next->addAction(phone::ControlEventTouchUpInside, editAction(weak, [](EditImageViewController& s) { s.nextStepClick(); }));
    nextBtn_ = next;
    navigationItem()->setRightBarButtonItems({std::make_shared<phone::BarButtonItem>(nextBtn_)});
    setUpImageView();
    setUpMasksAndBars();
    setUpGridView();
}

void EditImageViewController::setUpImageView() {
    const double w = editScreenW();
    const phone::Rect q = windowRect();
    const double iw = originalImage ? originalImage->size().width : 0;
    const double ih = originalImage ? originalImage->size().height : 0;
    kImageWHScale_ = ih > 0 ? iw / ih : 1;
    phone::Size size(w, iw > 0 ? ih * w / iw : w);
    if (size.height < w) size = phone::Size(ih > 0 ? iw * w / ih : w, w);
    originalImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, size.width, size.height));
    originalImageView_->setCenter(phone::Point(w / 2, q.minY() + w / 2));
    ZRCropSquare::showPhoto(*originalImageView_, originalImage, true);
    originalImageView_->setUserInteractionEnabled(true);
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    auto pinch = std::make_shared<phone::PinchGestureRecognizer>([weak](phone::GestureRecognizer& g) {
        if (auto s = std::static_pointer_cast<EditImageViewController>(weak.lock())) s->pinchOperating(g);
    });
    auto pan = std::make_shared<phone::PanGestureRecognizer>([weak](phone::GestureRecognizer& g) {
        if (auto s = std::static_pointer_cast<EditImageViewController>(weak.lock())) s->panOperating(g);
    });
    pan->setMaximumNumberOfTouches(1);
    phone::addGestureRecognizer(*originalImageView_, pinch);
    phone::addGestureRecognizer(*originalImageView_, pan);
    view()->addSubview(originalImageView_);
}

void EditImageViewController::setUpMasksAndBars() {
    const double w = editScreenW(), h = editScreenH();
    const double y = windowRect().minY();
    auto mask = [&](phone::Rect r) {
        auto m = std::make_shared<phone::View>(r);
        m->setBackgroundColor(phone::Color(0, 0, 0, 0.4));
        m->setUserInteractionEnabled(false);
        view()->addSubview(m);
        return m;
    };
    topMask_ = mask(phone::Rect(0, 0, w, y));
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
    const double w = editScreenW();
    gridView_ = std::make_shared<phone::View>(windowRect());
    gridView_->setBackgroundColor(phone::Color(0, 0, 0, 0));
    gridView_->setUserInteractionEnabled(false);
    auto line = [&](phone::Rect r) {
        auto l = std::make_shared<phone::View>(r);
        l->setBackgroundColor(phone::Color(1, 1, 1, 0.8));
        gridView_->addSubview(l);
    };
    line(phone::Rect(w / 3, 0, 0.5, w));
    line(phone::Rect(2 * w / 3, 0, 0.5, w));
    for (double y : {0.0, w / 3, 2 * w / 3, w}) line(phone::Rect(0, y, w, 0.5));
    view()->addSubview(gridView_);
}

void EditImageViewController::panOperating(phone::GestureRecognizer& g) {
    auto& pan = static_cast<phone::PanGestureRecognizer&>(g);
    phone::View* target = pan.view();
    if (!target) return;
    const phone::Point l = pan.locationInView(target->superview());
    char text[64];
    std::snprintf(text, sizeof text, "%f:%f", l.x, l.y);
    phone::Logger::shared().debug(text);
    // A new drag starts where its finger is: the point left by the previous one (of any editor)
    // would make the photo jump by the distance between them.
    if (pan.state() == phone::GestureRecognizerState::Began) gEditLastPanPoint = l;
    if (pan.state() == phone::GestureRecognizerState::Changed)
        editMoveBy(*target, l.x - gEditLastPanPoint.x, l.y - gEditLastPanPoint.y);
    if (pan.state() == phone::GestureRecognizerState::Ended) limitImageViewBorder(*target);
    gEditLastPanPoint = l;
    pan.setTranslation(phone::Point(0, 0), target->superview());
}

void EditImageViewController::pinchOperating(phone::GestureRecognizer& g) {
    auto& pinch = static_cast<phone::PinchGestureRecognizer&>(g);
    phone::View* target = pinch.view();
    if (!target) return;
    target->setTransform(target->transform().scaledBy(pinch.scale(), pinch.scale()));
    if (pinch.state() == phone::GestureRecognizerState::Ended) {
        limitMinImageView(*target);
        limitImageViewBorder(*target);
        refreshShownPhoto();
    }
    pinch.setScale(1);
}

void EditImageViewController::limitImageViewBorder(phone::View& v) {
    const phone::Point d = ZRCropSquare::coverOffset(v.frame(), windowRect());
    if (d.x == 0 && d.y == 0) return;
    phone::View* view = &v;
    phone::animateWithDuration(kLimitSeconds, [view, d] { editMoveBy(*view, d.x, d.y); });
}

void EditImageViewController::limitMinImageView(phone::View& v) {
    const auto size = ZRCropSquare::minimumSize(v.frame(), kImageWHScale_, editScreenW());
    if (!size) return;
    const phone::Point c = v.center();
    phone::View* view = &v;
    const phone::Size s = *size;
    phone::animateWithDuration(kLimitSeconds, [view, c, s] {
        view->setFrame(phone::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height));
        view->setCenter(c);
    });
}

void EditImageViewController::revolveClick() {
    if (!originalImageView_) return;
    phone::View& v = *originalImageView_;
    const phone::Rect f = v.frame();
    const phone::Point c = v.center();
    v.setTransform(phone::AffineTransform::rotation(double(revolveCount_ % 4 + 1) * M_PI / 2));
    v.setFrame(phone::Rect(f.origin.x, f.origin.y, f.size.height, f.size.width));
    v.setCenter(c);
    limitImageViewBorder(v);
    limitMinImageView(v);
    ++revolveCount_;
    const phone::Rect nf = v.frame();
    if (nf.size.height > 0) kImageWHScale_ = nf.size.width / nf.size.height;
    refreshShownPhoto();
}

void EditImageViewController::refreshShownPhoto() {
    if (originalImageView_) ZRCropSquare::showPhoto(*originalImageView_, originalImage, false);
}

void EditImageViewController::nextStepClick() {
    if (gridView_) {
        gridView_->setHidden(true);
        gridView_->removeFromSuperview();
    }
    const phone::Rect q = windowRect();
    if (originalImageView_) {
        // The cut never shows a strip the photo leaves open, even while a correction still moves.
        const phone::Point d = ZRCropSquare::clampOffset(originalImageView_->frame(), q);
        if (d.x != 0 || d.y != 0) editMoveBy(*originalImageView_, d.x, d.y);
        refreshShownPhoto();
    }
    phone::ImagePtr cut = ZRCropSquare::renderSquare(*view(), q);
    if (!cut) return;
    lastCut_ = cut;
    // The delegate may close the whole picker: hold on to this screen until the pop.
    auto self = shared_from_this();
    if (delegate) delegate->editImageViewController(*this, cut);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
