/*
 * Draws a two-part switch and moves a white indicator behind the chosen part. A tap goes through
 * clickCalendarBtn, which slides the indicator, reports the mode to the delegate and switches the
 * selected looks when the slide ends. setCalendarType makes the same change at once and without
 * telling the delegate, so an owner can show a stored mode with no callback. Each button's tag is
 * its mode number and ties the two paths together.
 */
#include "app/account/ZRCalendarSegment.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"

namespace {
std::shared_ptr<phone::Button> calendarSegmentButton(const phone::Rect& frame, const char* title, const char* image,
                                                     const char* selectedImage, int tag) {
    auto b = std::make_shared<phone::Button>(frame);
    b->setBackgroundColor(phone::Color::clear());
    b->titleLabel()->setFont(phone::Font::systemFont(14));
    b->setTitleEdgeInsets(phone::EdgeInsets{0, 3, 0, 0});
    b->setTitle(std::string(title));
    b->setImage(phone::imageNamed(image));
    b->setImage(phone::imageNamed(selectedImage), phone::ControlStateSelected);
    b->setTitleColor(ColorHelper::colorWithHexString("222222").withAlpha(0.4));
    b->setTitleColor(ColorHelper::colorWithHexString("222222").withAlpha(0.8), phone::ControlStateSelected);
    b->setTag(tag);
    return b;
}
}  // namespace

ZRCalendarSegment::ZRCalendarSegment(const phone::Rect& frame) : phone::View(frame) {
    const double w = frame.width(), h = frame.height();
    const phone::Color grey(220 / 255.0, 224 / 255.0, 229 / 255.0);
    setBackgroundColor(grey);
    layer()->setCornerRadius(h / 2);
    layer()->setBorderWidth(2);
    layer()->setBorderColor(grey);
    setClipsToBounds(true);

    // Inset by the border width of 2 at top and bottom: at a height of 34 it is 30 high with a
    // radius of 15, inside a pill with a radius of 17.
    indicatorView_ = std::make_shared<phone::View>(phone::Rect(0, 2, kIndicatorWidth, h - 4));
    indicatorView_->setBackgroundColor(phone::Color::white());
    indicatorView_->layer()->setCornerRadius((h - 4) / 2);
    indicatorView_->setClipsToBounds(true);
    // Added before the buttons so that it lies beneath them; their clear backgrounds let it show
    // through.
    addSubview(indicatorView_);

    monthCalendarBtn_ = calendarSegmentButton(phone::Rect(0, 0, w / 2, h), "月历", "setting_ic_moon", "setting_ic_moon_pre", 0);
    // Matches the indicator's starting x of 0; the two must agree.
    monthCalendarBtn_->setSelected(true);
    weekCalendarBtn_ = calendarSegmentButton(phone::Rect(w / 2, 0, w / 2, h), "周历", "setting_ic_week", "setting_ic_week_pre", 1);
    for (auto* b : {monthCalendarBtn_.get(), weekCalendarBtn_.get()}) {
        // The cast holds because this action is attached to these two buttons alone. They belong
        // to the segment, so a strong pointer to it here would be a cycle.
        b->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { clickCalendarBtn(static_cast<phone::Button&>(c)); });
        addSubview(b->shared_from_this());
    }
}

void ZRCalendarSegment::setCalendarType(unsigned long type) {
    // The type is unsigned, so a negative number passed in arrives as a huge one and is ignored
    // here too.
    if (type != 0 && type != 1) return;
    phone::Rect r = indicatorView_->frame();
    // The week position puts the indicator's right edge on the segment's: at a width of 180, x is
    // 180 - 88 = 92.
    r.origin.x = type == 1 ? bounds().width() - kIndicatorWidth : 0;
    indicatorView_->setFrame(r);
    monthCalendarBtn_->setSelected(type == 0);
    weekCalendarBtn_->setSelected(type == 1);
}

void ZRCalendarSegment::clickCalendarBtn(phone::Button& button) {
    const bool week = button.tag() == 1;
    auto indicator = indicatorView_;
    const double x = week ? bounds().width() - kIndicatorWidth : 0;
    // The slide may outlast the segment, so its end holds the segment weakly, while the indicator
    // and the tapped button are kept alive by the closures. shared_from_this needs the segment to
    // be owned by a shared_ptr.
    std::weak_ptr<phone::View> weak = shared_from_this();
    auto tapped = std::static_pointer_cast<phone::Button>(button.shared_from_this());
    phone::animateWithDuration(kSlideSeconds, [indicator, x] {
        phone::Rect r = indicator->frame();
        r.origin.x = x;
        indicator->setFrame(r);
    }, [weak, week, tapped](bool) {
        auto self = std::static_pointer_cast<ZRCalendarSegment>(weak.lock());
        if (!self) return;
        (week ? self->monthCalendarBtn_ : self->weekCalendarBtn_)->setSelected(false);
        // Set after the other half is cleared, so a tap on the half that is already selected
        // leaves it selected.
        tapped->setSelected(true);
    });
    // Runs without waiting for the slide, so the delegate hears the mode while the buttons may
    // still show the old selection. The pointer is not owned: the delegate must outlive the
    // segment or clear it.
    if (delegate) delegate->clickCalendarBtnSelectedModel(week ? 1 : 0);
}
