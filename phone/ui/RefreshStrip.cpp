/*
 * Builds the label and spinner that refresh strips have in common, lays them out, and hands the
 * owner's block to the main run loop for a later turn.
 */
#include "phone/ui/RefreshStrip.h"

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Label.h"
#include "phone/ui/SpinnerView.h"

namespace phone {

RefreshStrip::RefreshStrip(const Rect& frame, std::function<void()> refreshing)
    : View(frame), refreshing_(std::move(refreshing)) {
    setOpaque(false);
    label_ = std::make_shared<Label>();
    label_->setFont(Font::systemFont(14));
    label_->setTextColor(ink());
    label_->setTextAlignment(TextAlignment::Center);
    addSubview(label_);
    spinner_ = std::make_shared<SpinnerView>(9, 2);
    spinner_->setColor(ink());
    addSubview(spinner_);
}

RefreshStrip::~RefreshStrip() { *alive_ = false; }

Color RefreshStrip::ink() { return Color::white(0.35); }

void RefreshStrip::runRefreshingSoon() {
    // Held weakly: destroying the strip drops the token, lock() then fails and `this` is never
    // touched.
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive] {
        if (!alive.lock() || !isRefreshing()) return;
        // A copy is called, so the function object lasts even if the block destroys the strip.
        if (auto block = refreshing_) block();
    });
}

void RefreshStrip::layOutLabelAndSpinner() {
    Rect b = bounds();
    Size text = label_->sizeThatFits(Size(b.width(), b.height()));
    label_->setFrame(Rect((b.width() - text.width) / 2, (b.height() - text.height) / 2, text.width, text.height));
    spinner_->sizeToFit();
    // Needs the label's new frame: a label starting at x 130 puts the spinner's centre at 108.
    spinner_->setCenter(Point(label_->frame().minX() - 22, b.height() / 2));
}

}  // namespace phone
