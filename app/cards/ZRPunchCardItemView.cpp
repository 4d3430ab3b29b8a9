/*
 * Builds one card of the punch panel and keeps its look in step with its status, its card and its
 * height. The constructor lays out the parts, and the first setStatus adds the tap recogniser, so
 * a caller sets a status on an item already held by a shared pointer. A move runs on a display
 * link that changes the frame step by step; each step asks for layout, which rescales the content.
 * Taps and confirmed deletions go out through the delegate.
 */
#include "app/cards/ZRPunchCardItemView.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/cards/ZRAnimateLabel.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCustomCard.h"
#include "phone/foundation/DisplayLink.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/TapGestureRecognizer.h"

ZRPunchCardItemView::ZRPunchCardItemView(const phone::Rect& frame) : phone::View(frame) { commonInit(); }

void ZRPunchCardItemView::commonInit() {
    const double a = DeviceHelper::adaptScale();
    const double W = bounds().size.width, H = bounds().size.height;
    setBackgroundColor(phone::Color::white());
    setUserInteractionEnabled(true);

    cardView_ = std::make_shared<phone::ImageView>(phone::Rect((W - 87 * a) / 2, H - 102 * a - 15, 87 * a, 102 * a));
    cardView_->setUserInteractionEnabled(true);
    addSubview(cardView_);

    titleLabel_ = std::make_shared<ZRAnimateLabel>(phone::Rect(0, H - 15, W, 15));
    titleLabel_->setFont(phone::Font::systemFont(11));
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setTextColor(phone::Color::white());
    titleLabel_->setBackgroundColor(ColorHelper::colorWithHexString(kStripColor));
    addSubview(titleLabel_);

    maskView_ = std::make_shared<phone::View>(bounds());
    maskView_->setBackgroundColor(phone::Color::white(0, 0.4));
    addSubview(maskView_);

    punchView_ = std::make_shared<phone::ImageView>(phone::Rect(7, H - 55, 48, 48));
    punchView_->setImage(phone::imageNamed("punched_card_mark"));
    addSubview(punchView_);

    deleteButton_ = std::make_shared<ZRExpandButton>(phone::Rect(W - 28, 7, 21, 21));
    deleteButton_->setImage(phone::imageNamed("ic_card_delete"));
    deleteButton_->setExpandMargin(23);
    deleteButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { confirmDelete(); });
    addSubview(deleteButton_);
}

// A link still running is stopped here, since its callback would otherwise fire once more before
// finding the item gone.
ZRPunchCardItemView::~ZRPunchCardItemView() {
    if (displayLink_) displayLink_->invalidate();
}

void ZRPunchCardItemView::setStatus(uint64_t status) {
    // The tap recogniser needs the item held by a shared pointer, which it is once a caller
    // sets its status (right after making it).
    if (phone::gestureRecognizers(*this).empty()) {
        // The recogniser is attached to this very view, so a strong capture would form a cycle and
        // the item would never be freed.
        std::weak_ptr<phone::View> weak = shared_from_this();
        phone::addGestureRecognizer(*this, std::make_shared<phone::TapGestureRecognizer>([weak](phone::GestureRecognizer&) {
            if (auto self = std::static_pointer_cast<ZRPunchCardItemView>(weak.lock())) self->tap();
        }));
    }
    status_ = status;
    deleteButton_->setHidden(true);
    switch (status) {
    case kNormal:
    case kCustom:
    case kPlain:
        maskView_->setHidden(true);
        punchView_->setHidden(true);
        break;
    case kPunched:
        maskView_->setHidden(false);
        punchView_->setHidden(false);
        break;
    default:
        break;
    }
}

// A null card empties the title and the picture, unless a custom card is also set: redrawPicture
// falls back to that card's icon.
void ZRPunchCardItemView::setCard(std::shared_ptr<ZRCalendarCard> card) {
    card_ = std::move(card);
    titleLabel_->setText(card_ ? card_->name : "");
    redrawPicture();
}

void ZRPunchCardItemView::setCustomCard(std::shared_ptr<ZRCustomCard> card) {
    customCard_ = std::move(card);
    titleLabel_->setText(customCard_ ? customCard_->name : "");
    cardView_->setImage(customCard_ && !customCard_->icon.empty() ? phone::imageNamed(customCard_->icon) : nullptr);
}

// A catalogue card's icon wins over a custom card's. An item 240 points high gives e = 2, so the
// picture is drawn at 174 x 204 points with a scale of 2. If no context can be made, the unscaled
// image is shown instead.
void ZRPunchCardItemView::redrawPicture() {
    std::string icon = card_ ? card_->icon : (customCard_ ? customCard_->icon : "");
    phone::ImagePtr image = icon.empty() ? nullptr : phone::imageNamed(icon);
    if (!image) {
        cardView_->setImage(nullptr);
        return;
    }
    const double e = bounds().size.height / kReferenceHeight;
    const phone::Size size(87 * e, 102 * e);
    auto ctx = phone::GraphicsContext::create(size, 2.0, false);
    if (!ctx) {
        cardView_->setImage(image);
        return;
    }
    ctx->drawImage(*image, phone::Rect(0, 0, size.width, size.height));
    cardView_->setImage(ctx->makeImage());
}

// The strip is rounded up to whole points and the picture stands directly on it. At height 240, e
// is 2, the strip 32 and the picture's top 240 - 204 - 32 = 4; the title would be 22 points but
// stops at 18.
void ZRPunchCardItemView::layoutSubviews() {
    const double W = bounds().size.width, H = bounds().size.height;
    const double e = H / kReferenceHeight;
    const double strip = std::ceil(16 * e);
    cardView_->setFrame(phone::Rect((W - 87 * e) / 2, H - 102 * e - strip, 87 * e, 102 * e));
    titleLabel_->setFrame(phone::Rect(0, H - strip, W, strip));
    titleLabel_->setFont(phone::Font::systemFont(std::min(11 * e, 18.0)));
    maskView_->setFrame(bounds());
}

void ZRPunchCardItemView::tap() {
    if ((status_ == kNormal || status_ == kCustom) && delegate) delegate->punchCardDidSelect(*this);
}

// The item may be gone by the time the user answers the alert, so the handler locks a weak pointer
// and then does nothing.
void ZRPunchCardItemView::confirmDelete() {
    std::weak_ptr<phone::View> weak = shared_from_this();
    auto alert = std::make_shared<ZRAlertView>("确定删除这张卡片?", "确定", std::string("点错了"), [weak] {
        auto self = std::static_pointer_cast<ZRPunchCardItemView>(weak.lock());
        if (self && self->delegate) self->delegate->deleteCustomCard(self->customCard_);
    });
    alert->present();
}

bool ZRPunchCardItemView::isAnimating() const { return displayLink_ && displayLink_->isValid(); }

void ZRPunchCardItemView::setAnimatedFrame(const phone::Rect& frame, double duration) {
    // The old link has to stop before a new one starts, or two links would pull the frame towards
    // different targets.
    if (displayLink_) displayLink_->invalidate();
    duration_ = duration;
    start_ = phone::DisplayLink::mediaTime();
    from_ = this->frame();
    to_ = frame;
    std::weak_ptr<phone::View> weak = shared_from_this();
    displayLink_ = phone::DisplayLink::create([weak](phone::DisplayLink& link) {
        auto self = std::static_pointer_cast<ZRPunchCardItemView>(weak.lock());
        if (!self) {
            link.invalidate();
            return;
        }
        self->animateFrame();
    });
}

void ZRPunchCardItemView::animateFrame() {
    const double elapsed = phone::DisplayLink::mediaTime() - start_;
    // Testing the end first also covers a duration of zero, which never reaches the division
    // below. The exact target frame is set here, so no rounding from the steps remains, and the
    // picture is redrawn only now, not on each step.
    if (elapsed >= duration_) {
        setFrame(to_);
        setNeedsLayout();
        displayLink_->invalidate();
        displayLink_.reset();
        redrawPicture();
        return;
    }
    // Halfway through a 0.3 second move t is 0.5, so an x going from 20 to 100 stands at 60.
    const double t = elapsed / duration_;
    setFrame(phone::Rect(from_.origin.x + t * (to_.origin.x - from_.origin.x),
                         from_.origin.y + t * (to_.origin.y - from_.origin.y),
                         from_.size.width + t * (to_.size.width - from_.size.width),
                         from_.size.height + t * (to_.size.height - from_.size.height)));
    setNeedsLayout();
}
