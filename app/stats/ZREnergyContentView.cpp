/*
 * Shows an energy gain as a ring that fills and a number that counts up on a ribbon. The
 * constructor builds the fixed parts, while setType() supplies the mascot and ribbon pictures and
 * so has to run before they show anything. An animated value change fills the ring, starts the
 * stars and runs a repeating timer, whose ticks advance the number until it reaches the gain.
 */
#include "app/stats/ZREnergyContentView.h"

#include <cstdlib>
#include <string>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Foundation/VKArcProgressBar.h"
#include "app/stats/ZREnergyStarView.h"
#include "app/stats/ZROutlinedLabel.h"
#include "phone/ui/ImageNamed.h"

std::shared_ptr<VKArcProgressBar> ZREnergyContentView::makeRing(const phone::Rect& trackBounds) {
    // The negative inset lets the ring reach 11.5 points past the track on each side: a 116-point
    // track gets a 139-point ring.
    auto ring = std::make_shared<VKArcProgressBar>(trackBounds.inset(-11.5, -11.5));
    ring->setStartAngle(-90);
    ring->setEndAngle(270);
    ring->setWidth(26.5);
    ring->setAnimatedTime(1);
    ring->setCustomLocations({0.1, 0.5, 0.8});
    ring->setGradientColorList({ColorHelper::rgbColorWithRed(255, 85, 52), ColorHelper::rgbColorWithRed(255, 155, 52),
                                ColorHelper::rgbColorWithRed(255, 224, 52)});
    return ring;
}

ZREnergyContentView::ZREnergyContentView(const phone::Rect& frame) : phone::View(frame) {
    const double w = frame.width(), s = DeviceHelper::adaptScale();
    bgView_ = std::make_shared<phone::ImageView>(phone::Rect((w - 116) * 0.5, s * 42, 116, 116));
    bgView_->setImage(phone::imageNamed("home_bg_energy_blank"));
    addSubview(bgView_);
    progressView_ = makeRing(bgView_->bounds());
    bgView_->addSubview(progressView_);
    monkeyView_ = std::make_shared<phone::ImageView>(phone::Rect());
    addSubview(monkeyView_);
    tieView_ = std::make_shared<phone::ImageView>(phone::Rect((w - 230) * 0.5, s * 140, 230, 85));
    addSubview(tieView_);
    energyLabel_ = std::make_shared<ZROutlinedLabel>(phone::Rect(0, 0, tieView_->frame().width(), 48));
    energyLabel_->setTextAlignment(phone::TextAlignment::Center);
    energyLabel_->setFont(FontHelper::customFontOfSize(36));
    energyLabel_->setTextColor(phone::Color::white());
    energyLabel_->outlineColor = ColorHelper::colorWithHexString("ffde00");
    energyLabel_->outlineWidth = 2;
    // Has to be a number, because updateEnergyLabel() reads its progress back from this text.
    energyLabel_->setText("0");
    tieView_->addSubview(energyLabel_);
    // Added last, so the stars lie above the ring, mascot and ribbon.
    starView_ = std::make_shared<ZREnergyStarView>(phone::Rect(0, 0, w, 158));
    addSubview(starView_);
}

ZREnergyContentView::~ZREnergyContentView() {
    if (timer_) timer_->invalidate();
}

void ZREnergyContentView::setType(uint64_t type) {
    type_ = type;
    // An unknown type is stored, but the look stays as it was.
    if (type > ZREnergyContentTypeCheat) return;
    const double w = frame().width(), top = bgView_->frame().minY();
    const bool stars = type != ZREnergyContentTypeCheat;
    const bool track = type == ZREnergyContentTypeNormal || type == ZREnergyContentTypeFull;
    starView_->setHidden(!stars);
    // The ring is a subview of the track and disappears with it.
    bgView_->setHidden(!track);
    energyLabel_->setHidden(type != ZREnergyContentTypeNormal);
    switch (type) {
        case ZREnergyContentTypeNormal:
        case ZREnergyContentTypeFull:
            monkeyView_->setImage(phone::imageNamed("home_pic_energy_monkey"));
            monkeyView_->setFrame(phone::Rect((w - 76) * 0.5, top + 2, 76, 94));
            tieView_->setImage(phone::imageNamed(type == ZREnergyContentTypeNormal ? "home_pic_energy_tie" : "home_pic_energy_full"));
            break;
        case ZREnergyContentTypeUploaded:
            monkeyView_->setImage(phone::imageNamed("home_pic_data_upload_universally"));
            monkeyView_->setFrame(phone::Rect((w - 130) * 0.5, top, 130, 140));
            tieView_->setImage(phone::imageNamed("home_pic_data_upload"));
            break;
        // Only the cheat type gets here, as larger values have already returned.
        default:
            monkeyView_->setImage(phone::imageNamed("home_pic_rigged_monkey"));
            monkeyView_->setFrame(phone::Rect((w - 116) * 0.5, top - 10, 116, 125));
            tieView_->setImage(phone::imageNamed("home_pic_rigged"));
            // Built on first use; the check keeps a repeated call from stacking a second bubble.
            if (!dialogueView_) {
                dialogueView_ = std::make_shared<phone::ImageView>(phone::Rect(20, 10, 52, 55));
                dialogueView_->setImage(phone::imageNamed("home_pic_rigged_dialogue"));
                addSubview(dialogueView_);
            }
            break;
    }
}

void ZREnergyContentView::setMinValue(double v) {
    minValue_ = v;
    progressView_->setMinData(v);
}

void ZREnergyContentView::setMaxValue(double v) {
    maxValue_ = v;
    progressView_->setMaxData(v);
}

void ZREnergyContentView::setCurrentValue(double x, bool animated) {
    progressView_->setdata(x, animated);
    if (!animated) {
        // An unanimated call only moves the baseline from which the next animated one measures its
        // gain; the ribbon's number is left alone.
        currentValue_ = x;
        return;
    }
    // Must be taken before currentValue_ is overwritten. Going from 1000 to 1250 gives a gain of
    // 250 and a step of 2; a gain below 200 counts in ones.
    newEnergy_ = static_cast<int64_t>(x - currentValue_);
    energyInterval_ = std::max<int64_t>(1, newEnergy_ / 100);
    currentValue_ = x;
    starView_->startAnimate();
    // Two live timers would both advance the label, so the earlier one stops first.
    if (timer_) timer_->invalidate();
    // The weak reference keeps the timer from holding the view alive. The view must be owned by a
    // shared_ptr, or the lock fails and the number never moves.
    std::weak_ptr<phone::View> weak = weak_from_this();
    timer_ = phone::Timer::scheduled(0.01, true, [weak](phone::Timer&) {
        if (auto self = weak.lock()) static_cast<ZREnergyContentView&>(*self).updateEnergyLabel();
    });
    // Takes the first step now instead of after the first interval.
    timer_->fire();
}

void ZREnergyContentView::updateEnergyLabel() {
    int64_t n = std::strtoll(energyLabel_->text().c_str(), nullptr, 10);
    // Testing before adding keeps the number from overshooting. For a gain of 5 in ones, the label
    // reaches 5 and the next tick, seeing 6 > 5, stops the timer. Clearing timer_ also makes
    // isCounting() false.
    if (n + energyInterval_ > newEnergy_) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        energyLabel_->setText(std::to_string(newEnergy_));
    } else {
        energyLabel_->setText(std::to_string(n + energyInterval_));
    }
}
