/*
 * Builds the card's whole view tree in the constructor and leaves it in a starting pose: gauge at
 * the old energy, ribbons behind the banner, marks enlarged and transparent. show grows the card,
 * and its completion then sends gauge, ribbons and marks to their final state; hide plays the way
 * back and ends with finishBlock. The two share hiding_, which stops the second half of show once
 * a close has begun. Both take shared_from_this, so the popup must already be owned by a
 * shared_ptr when they are called.
 */
#include "app/Running/ZRRunningAchievementView.h"

#include <cmath>
#include <random>
#include <string>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Foundation/VKArcProgressBar.h"
#include "app/Services/ZREnergyAchievement.h"
#include "phone/ui/Animation.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {

// The rows start at 182, 18 points below this coloured top part, and the button takes the last 50
// points of the card.
constexpr double kAchievementViewTopHeight = 164;
constexpr double kAchievementViewRowHeight = 36;
constexpr double kAchievementViewIconSize = 99;

// One source serves all popups; while it is empty the offsets are random.
std::function<int()>& achievementViewJitterSource() {
    static std::function<int()> source;
    return source;
}

// A replaced source's value is used as it comes, without a range check; otherwise an engine seeded
// once per process gives 0, 1 or 2.
int achievementViewJitter() {
    if (auto& source = achievementViewJitterSource()) return source();
    static std::minstd_rand engine(std::random_device{}());
    return int(engine() % 3);
}

// The banner text: the number (from character 5, all its digits) a size larger than the rest.
phone::AttributedString achievementViewBannerText(int64_t points) {
    const std::string number = std::to_string(points);
    phone::TextAttributes base;
    base.font = phone::Font::systemFont(12);
    base.color = phone::Color::white();
    phone::AttributedString text("Get能量" + number + "点!", base);
    phone::TextAttributes big;
    big.font = phone::Font::systemFont(15);
    // Five characters stand before the number and each digit is one character, so 120 points gives
    // the range {5, 3}.
    text.addAttributes(big, {5, number.size()});
    return text;
}

}  // namespace

void ZRRunningAchievementView::setRibbonJitterSource(std::function<int()> source) {
    // An empty function brings the random offsets back. The source is read when the ribbons fly,
    // so a change also reaches popups already built.
    achievementViewJitterSource() = std::move(source);
}

phone::ImagePtr ZRRunningAchievementView::imageWithColor(const phone::Color& color, phone::Size size) {
    return ImageHelper::imageWithColor(color, size);
}

ZRRunningAchievementView::ZRRunningAchievementView(std::shared_ptr<ZREnergyAchievement> achievement)
    : phone::Control(phone::Screen::main().bounds()), achievement_(std::move(achievement)) {
    const double W = bounds().width(), H = bounds().height();
    // Without an achievement the popup shows an empty gauge and no rows.
    const size_t n = achievement_ ? achievement_->messages.size() : 0;
    const int64_t maxEnergy = achievement_ ? achievement_->maxEnergy() : 0;
    const int64_t currentEnergy = achievement_ ? achievement_->currentEnergy : 0;
    const int64_t newEnergy = achievement_ ? achievement_->newEnergy : 0;
    setBackgroundColor(phone::Color::clear());

    const double cw = DeviceHelper::iPhone5() ? W - 90 * DeviceHelper::iPhone5ScaleFactor() : W - 90;
    // The fixed 254 is 182 above the rows, 22 below them and 50 for the button; two messages give
    // 254 + 72 = 326.
    const double ch = 254 + kAchievementViewRowHeight * double(n);
    containerView_ = std::make_shared<phone::View>(phone::Rect(45, (H - ch) / 2, cw, ch));
    containerView_->setBackgroundColor(phone::Color::white());
    addSubview(containerView_);

    auto top = std::make_shared<phone::View>(phone::Rect(0, 0, cw, kAchievementViewTopHeight));
    // The ribbons fly 240 points from the banner but this view is only 164 high, so clipping keeps
    // them inside the coloured part.
    top->setClipsToBounds(true);
    top->setBackgroundColor(ColorHelper::rgbColorWithRed(130, 235, 238));
    containerView_->addSubview(top);

    raysView_ = std::make_shared<phone::ImageView>(phone::imageNamed("rays2.0"));
    raysView_->setCenter(phone::Point(cw / 2, kAchievementViewTopHeight / 2));
    top->addSubview(raysView_);

    const phone::Rect iconFrame((cw - kAchievementViewIconSize) / 2, 30, kAchievementViewIconSize, kAchievementViewIconSize);
    auto icon = std::make_shared<phone::ImageView>(iconFrame);
    icon->setImage(phone::imageNamed("achievement_energy"));
    top->addSubview(icon);

    // Sized after its line width is set: the arc's radius (half the width less the line width)
    // is fixed when the frame changes, so the 26.5-point band lies on the icon's ring.
    progressView_ = std::make_shared<VKArcProgressBar>();
    progressView_->setMinData(0);
    progressView_->setMaxData(double(maxEnergy));
    progressView_->setStartAngle(-90);
    progressView_->setEndAngle(270);
    progressView_->setWidth(26.5);
    progressView_->setCustomLocations({0.1, 0.5, 0.8});
    progressView_->setGradientColorList({ColorHelper::rgbColorWithRed(255, 85, 52), ColorHelper::rgbColorWithRed(255, 155, 52),
                                         ColorHelper::rgbColorWithRed(255, 224, 52)});
    progressView_->setFrame(iconFrame.inset(-10, -10));
    // The gauge starts at the energy before this gain: with 300 now and 50 new it stands at 250,
    // and show later runs it up to 300.
    progressView_->setdata(double(currentEnergy - newEnergy), false);
    top->addSubview(progressView_);

    // It has the icon's frame but is added after the gauge, so it is drawn over the arc.
    auto people = std::make_shared<phone::ImageView>(iconFrame);
    people->setImage(phone::imageNamed("achievement_people2.0"));
    top->addSubview(people);

    auto banner = std::make_shared<phone::ImageView>(phone::Rect((cw - 150) / 2, iconFrame.maxY() - 20, 150, 36));
    banner->setImage(phone::imageNamed("achievement_bg_red_font"));
    bannerLabel_ = std::make_shared<phone::Label>(banner->bounds());
    bannerLabel_->setTextAlignment(phone::TextAlignment::Center);
    bannerLabel_->setAttributedText(achievementViewBannerText(newEnergy));
    banner->addSubview(bannerLabel_);
    top->addSubview(banner);

    for (int i = 1; i <= kRibbonCount; ++i) {
        auto ribbon = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 20, 20));
        const std::string picture = "coloured_ribbon0" + std::to_string(i <= 9 ? i : i % 9);
        ribbon->setImage(phone::imageNamed(picture));
        // Ribbon and banner have the same parent, so the banner's centre can be used directly; the
        // 20-point ribbons wait behind the 36-point-high banner.
        ribbon->setCenter(banner->center());
        top->insertSubviewBelowSubview(ribbon, banner.get());
        // The position in this list later decides the ribbon's direction and flight time.
        ribbonViews_.push_back(std::move(ribbon));
    }

    for (size_t i = 0; i < n; ++i) {
        const auto& message = achievement_->messages[i];
        auto row = std::make_shared<phone::View>(
            phone::Rect(45, 182 + kAchievementViewRowHeight * double(i), cw - 82, kAchievementViewRowHeight));
        auto label = std::make_shared<phone::Label>(phone::Rect(0, 0, 200, kAchievementViewRowHeight));
        label->setFont(phone::Font::systemFont(12));
        label->setTextColor(ColorHelper::rgbColorWithRed(72, 72, 77));
        label->setText("[" + message.text + "]");
        row->addSubview(label);
        auto mark = std::make_shared<phone::ImageView>(phone::Rect(row->bounds().width() - 50, 0, 50, 33));
        mark->setImage(phone::imageNamed(message.achieved ? "label_already_achieved" : "label_not_reached"));
        // Half as large again and invisible until targetLogoAnimation brings it down to normal
        // size.
        mark->setTransform(phone::AffineTransform::scale(1.5, 1.5));
        mark->setAlpha(0);
        // targetLogoAnimation finds the marks by this tag, since a row also holds its label; other
        // views put into a row need a tag below kMarkTagBase.
        mark->setTag(kMarkTagBase + int(i));
        row->addSubview(mark);
        containerView_->addSubview(row);
        rows_.push_back(std::move(row));
    }

    button_ = std::make_shared<phone::Button>(phone::Rect(0, ch - 50, cw, 50));
    button_->setTitle(std::string("耶！"));
    button_->titleLabel()->setFont(phone::Font::systemFont(15));
    button_->setTitleColor(ColorHelper::colorWithHexString("#f5d039"));
    button_->setBackgroundImage(imageWithColor(ColorHelper::colorWithHexString("#dcdcdc", 0.5f), button_->bounds().size),
                                phone::ControlStateHighlighted);
    // The popup owns the button and the button holds this action, so capturing a shared_ptr here
    // would make a cycle that keeps the popup alive.
    button_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    containerView_->addSubview(button_);
    auto line = std::make_shared<phone::View>(phone::Rect(0, button_->frame().minY() - 1, cw, 1));
    line->setBackgroundColor(ColorHelper::colorWithHexString("#dcdcdc"));
    containerView_->addSubview(line);

    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
}

// Without a key window nothing is shown, and finishBlock is not called from here.
void ZRRunningAchievementView::show() {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    window->addSubview(shared_from_this());
    // A scale of 0.01 rather than 0 keeps the transform invertible.
    containerView_->setTransform(phone::AffineTransform::scale(0.01, 0.01));
    auto self = std::static_pointer_cast<ZRRunningAchievementView>(shared_from_this());
    // The completion holds the popup weakly, so waiting for it does not prolong the popup's life.
    std::weak_ptr<ZRRunningAchievementView> weak = self;
    phone::animateWithDuration(
        0.4,
        [self] {
            self->setBackgroundColor(phone::Color(0, 0, 0, 0.5));
            self->containerView_->setTransform(phone::AffineTransform::identity());
        },
        [weak](bool) {
            auto popup = weak.lock();
            // A tap while the card is still growing starts hide; the gauge, ribbons and marks then
            // stay as they are.
            if (!popup || popup->hiding_) return;
            // Read at this moment, so setAchievement before the end of the growth changes this
            // target, but not the rows, banner or maximum built by the constructor.
            if (popup->achievement_) popup->progressView_->setdata(double(popup->achievement_->currentEnergy), true);
            popup->performRibbonAnimation();
            popup->targetLogoAnimation();
        });
}

// hiding_ is not set back afterwards, so one object serves one showing.
void ZRRunningAchievementView::hide() {
    if (hiding_) return;
    hiding_ = true;
    auto self = std::static_pointer_cast<ZRRunningAchievementView>(shared_from_this());
    phone::animateWithDuration(
        0.4,
        [self] {
            self->setBackgroundColor(phone::Color::clear());
            self->containerView_->setTransform(phone::AffineTransform::scale(0.01, 0.01));
        },
        [self](bool) {
            // The popup is still in its window during the callback; the captured self keeps it
            // alive even if the callback drops the last other reference.
            if (self->finishBlock) self->finishBlock();
            self->removeFromSuperview();
        });
}

void ZRRunningAchievementView::performRibbonAnimation() {
    constexpr int N = kRibbonCount;
    constexpr float kPi = 3.14159265358979323846f;
    static const double durations[] = {1.7, 1.9, 2.1, 2.3};
    for (size_t k = 0; k < ribbonViews_.size(); ++k) {
        auto ribbon = ribbonViews_[k];
        const phone::Point c = ribbon->center();
        const float r = float(achievementViewJitter());
        // Spreads the ribbons over the upper half circle, as y grows downwards: ribbon 0 flies
        // left at 180 degrees, ribbon 24 straight up at 270, in steps of 3.75. The offset of at
        // most 2 degrees is smaller than a step, so neighbours keep their order.
        const float angle = kPi + kPi * float(k) / float(N) + r * kPi / 180.0f;
        const phone::Point target(c.x + 240 * double(std::cos(angle)), c.y + 240 * double(std::sin(angle)));
        // Four durations in turn keep neighbours from moving in step: ribbon 4 takes 1.7 seconds
        // again, ribbon 5 takes 1.9. Position and alpha are not reset, so the burst is visible
        // once per popup.
        phone::animateWithDuration(durations[k % 4], [ribbon, target] {
            ribbon->setCenter(target);
            ribbon->setAlpha(0);
        });
    }
}

void ZRRunningAchievementView::performRotationAnimation() {
    auto spin = phone::BasicAnimation::create("transform.rotation");
    // Starts from the layer's present angle; from 0, one pass is a full turn in 5 seconds.
    spin->fromValue = raysView_->layer()->valueForKeyPath("transform.rotation");
    spin->toValue = 2 * M_PI;
    spin->duration = 5;
    // Constant speed, and 2π looks the same as 0, so from an unrotated start the repeats join
    // without a jump or a pause.
    spin->timingFunction = phone::TimingFunction::linear();
    spin->repeatCount = phone::BasicAnimation::kRepeatForever;
    spin->removedOnCompletion = false;
    spin->fillMode = phone::FillMode::Forwards;
    spin->autoreverses = false;
    raysView_->layer()->addAnimation(spin, "rotate");
}

void ZRRunningAchievementView::targetLogoAnimation() {
    std::vector<std::shared_ptr<phone::View>> marks;
    for (const auto& row : rows_)
        for (const auto& v : row->subviews())
            if (v->tag() >= kMarkTagBase) marks.push_back(v);
    // The block keeps its own references to the marks, and all of them land together; without rows
    // the list is empty and nothing changes.
    phone::animateWithDuration(0.2, [marks] {
        for (const auto& m : marks) {
            m->setTransform(phone::AffineTransform::identity());
            m->setAlpha(1);
        }
    });
}
