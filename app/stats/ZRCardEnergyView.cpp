/*
 * Builds the energy popup from one achievement and plays its entrance. The constructor lays
 * everything out from top to bottom, each part placed from the one above, and leaves the ring at
 * the energy held before. show() then puts the view in the key window, fades and zooms it in, and
 * only after that moves the ring to the current energy.
 */
#include "app/stats/ZRCardEnergyView.h"

#include "app/Category/DeviceHelper.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/stats/ZREnergyContentView.h"
#include "app/stats/ZREnergyLabel.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Window.h"

// The first match wins, so the order is part of the result: a weight achievement counts as
// uploaded even if it is marked as cheating, and a reached card limit hides a full pool.
uint64_t ZRCardEnergyView::contentTypeFor(const ZREnergyAchievement& a) {
    if (a.type == ZREnergyCardTypeWeight) return ZREnergyContentTypeUploaded;
    if (a.isCheat) return ZREnergyContentTypeCheat;
    if (a.cardLimit) return ZREnergyContentTypeUploaded;
    if (a.currentEnergy == a.maxEnergy()) return ZREnergyContentTypeFull;
    return ZREnergyContentTypeNormal;
}

ZRCardEnergyView::ZRCardEnergyView(std::shared_ptr<ZREnergyAchievement> achievement) : ZREnergyView(std::move(achievement)) {
    const double w = bounds().width();
    const bool compact = DeviceHelper::iPhone4() || DeviceHelper::iPad();
    const float s = static_cast<float>(DeviceHelper::adaptScale());
    const double t = compact ? 10 : static_cast<double>(s * 80.0f);
    contentView_ = std::make_shared<ZREnergyContentView>(phone::Rect((w - 235) * 0.5, t, 235, 225));
    addSubview(contentView_);
    // Read back through the base because the parameter of the same name has been moved from and is
    // empty by now. The achievement must not be null.
    const auto& a = *this->achievement();
    contentView_->setType(contentTypeFor(a));
    contentView_->setMinValue(0);
    contentView_->setMaxValue(static_cast<double>(a.maxEnergy()));
    // Set without animation, so that the later animated change has a starting point.
    contentView_->setCurrentValue(static_cast<double>(a.initEnergy()), false);
    const double g = compact ? 10 : static_cast<double>(s * 34.0f);
    titleLabel()->setText(a.title);
    titleLabel()->setFrame(phone::Rect(0, contentView_->frame().maxY() + g, w, 16));
    const double base = titleLabel()->frame().maxY() + g;
    for (size_t i = 0; i < a.messages.size(); ++i) {
        // Pills are 36 high and 48 apart, leaving gaps of 12. With three messages the description
        // below starts at base + 144.
        auto line = std::make_shared<ZREnergyLabel>(phone::Rect((w - 200) * 0.5, base + 48.0 * static_cast<double>(i), 200, 36));
        line->setText(a.messages[i].text);
        line->setAchieved(a.messages[i].achieved);
        addSubview(line);
        lines_.push_back(line);
    }
    desLabel()->setText(a.desTitle.value_or(""));
    desLabel()->setFrame(phone::Rect(0, base + 48.0 * static_cast<double>(a.messages.size()), w, 16));
}

// Needs the view to be owned by a shared_ptr, as shared_from_this() is used. Without a key window
// nothing is changed or shown.
void ZRCardEnergyView::show() {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    contentView_->setTransform(phone::AffineTransform::scale(0.8, 0.8));
    setAlpha(0);
    window->addSubview(shared_from_this());
    auto self = std::static_pointer_cast<ZRCardEnergyView>(shared_from_this());
    std::weak_ptr<ZRCardEnergyView> weak = self;
    // The animation block holds the view strongly, while the completion holds it weakly and does
    // nothing if the popup has gone in the meantime.
    phone::animateWithDuration(0.3, [self] {
        self->setAlpha(1);
        self->contentView_->setTransform(phone::AffineTransform::identity());
    }, [weak](bool) {
        auto me = weak.lock();
        if (!me) return;
        me->contentView_->setCurrentValue(static_cast<double>(me->achievement()->currentEnergy), true);
    });
}
