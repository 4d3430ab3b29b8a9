/*
 * Builds a dimmed overlay from three stacked pieces: a ring image, a masked logo with a colour
 * layer inside it, and a status label. The constructor lays everything out around the screen's
 * centre and leaves it still. show() attaches the view and fades it in, and the end of that fade
 * starts the endless animations; hide() stops them and detaches the view after its own fade. Both
 * call shared_from_this(), so the overlay must already be owned by a shared_ptr.
 */
#include "app/Foundation/ZRZestrelLoadingView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "phone/ui/Animation.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<phone::Layer> imageLayer(const phone::Rect& frame, phone::ImagePtr image) {
    auto layer = std::make_shared<phone::Layer>();
    layer->setFrame(frame);
    layer->setContents(std::move(image));
    return layer;
}

}  // namespace

ZRZestrelLoadingView::ZRZestrelLoadingView(const std::string& status, bool isSearch)
    : phone::View(phone::Screen::main().bounds()) {
    layer()->setBackgroundColor(phone::Color(0, 0, 0, 0.85));
    const phone::Point mid{bounds().midX(), bounds().midY()};

    // 66.5 is half of 133, so the ring is centred on mid; the 69-point logo below uses 34.5 the
    // same way.
    circleView_ = std::make_shared<phone::ImageView>(phone::Rect(mid.x - 66.5, mid.y - 66.5, 133, 133));
    circleView_->setImage(phone::imageNamed("loading_zestrel_circle"));
    addSubview(circleView_);

    zestrelView_ = std::make_shared<phone::View>(phone::Rect(mid.x - 34.5, mid.y - 34.5, 69, 69));
    zestrelView_->setBackgroundColor(phone::Color::clear());
    zestrelView_->setClipsToBounds(true);
    addSubview(zestrelView_);

    // The colour lies in a container that the logo's shape masks; the face goes on top.
    auto container = std::make_shared<phone::Layer>();
    container->setFrame({0, 0, 69, 69});
    colorLayer_ = imageLayer({0, 0, 300, 242}, isSearch ? phone::imageNamed("search_version")
                                                         : phone::imageNamed("loading_zestrel_color"));
    // Gives (-40.5, 109.5), down and to the left of the 69-point container. The -45 degree turn
    // lines the image up with the diagonal that the sweep follows.
    colorLayer_->setPosition({34.5 - 75, 34.5 + 75});
    colorLayer_->setTransform(phone::AffineTransform::rotation(-45 * kPi / 180));
    container->addSublayer(colorLayer_);
    // The mask sits on the still container and not on the colour layer, because a mask on the
    // moving layer would travel with the sweep.
    container->setMask(imageLayer({0, 0, 69, 69}, phone::imageNamed("loading_zestrel")));
    zestrelView_->layer()->addSublayer(container);
    zestrelView_->layer()->addSublayer(imageLayer({0, 0, 69, 69}, phone::imageNamed("loading_zestrel_mask")));

    statusLabel_ = std::make_shared<phone::Label>(phone::Rect(0, circleView_->frame().maxY() + 22, bounds().width(), 20));
    statusLabel_->setTextAlignment(phone::TextAlignment::Center);
    statusLabel_->setText(status);
    if (isSearch) {
        statusLabel_->setFont(phone::Font::systemFont(18));
        statusLabel_->setTextColor(ColorHelper::rgbColorWithRed(178, 178, 178));
    } else {
        statusLabel_->setTextColor(phone::Color::white());
    }
    addSubview(statusLabel_);
}

void ZRZestrelLoadingView::show() {
    if (phone::Window* key = phone::Window::keyWindow()) key->addSubview(shared_from_this());
    // The fade needs a transparent start. Without a key window the view is attached nowhere, yet
    // the fade and its completion are still requested.
    setAlpha(0);
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::animateWithDuration(
        kFadeSeconds, [this] { setAlpha(1); },
        [weak](bool) {
            // The weak pointer keeps the completion from prolonging the overlay's life and skips
            // the start if the overlay is gone by then.
            if (auto self = weak.lock()) static_cast<ZRZestrelLoadingView&>(*self).performLoadingAnimation();
        });
}

void ZRZestrelLoadingView::performLoadingAnimation() {
    auto rotate = phone::BasicAnimation::create("transform.rotation");
    // 0 and a full turn look the same, so with linear timing the ring repeats without a visible
    // jump.
    rotate->fromValue = 0.0;
    rotate->toValue = 2 * kPi;
    rotate->duration = 1;
    rotate->timingFunction = phone::TimingFunction::linear();
    rotate->repeatCount = phone::BasicAnimation::kRepeatForever;
    rotate->removedOnCompletion = false;
    rotate->fillMode = phone::FillMode::Forwards;
    circleView_->layer()->addAnimation(rotate, "rotate");

    const phone::Point from = colorLayer_->position();
    auto sweep = phone::BasicAnimation::create("position");
    sweep->fromValue = from;
    // Equal steps right and up keep the move on the diagonal: from (-40.5, 109.5) to (65.5, 3.5).
    sweep->toValue = phone::Point(from.x + 106, from.y - 106);
    sweep->duration = 2;
    sweep->repeatCount = phone::BasicAnimation::kRepeatForever;
    sweep->removedOnCompletion = false;
    sweep->fillMode = phone::FillMode::Forwards;
    colorLayer_->addAnimation(sweep, "position");
}

void ZRZestrelLoadingView::stopLoadingAnimation() {
    circleView_->layer()->removeAllAnimations();
    colorLayer_->removeAllAnimations();
}

void ZRZestrelLoadingView::hide() {
    stopLoadingAnimation();
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::animateWithDuration(
        kFadeSeconds, [this] { setAlpha(0); },
        [weak](bool) {
            // Detaching waits for the fade to end; done earlier, it would cut the fade off.
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}
