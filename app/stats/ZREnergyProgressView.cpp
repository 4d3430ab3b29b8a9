/*
 * Builds an energy ring with the same settings as the popup's and passes range and value changes
 * on to it.
 */
#include "app/stats/ZREnergyProgressView.h"

#include "app/Foundation/VKArcProgressBar.h"
#include "app/stats/ZREnergyContentView.h"
#include "phone/ui/ImageNamed.h"

ZREnergyProgressView::ZREnergyProgressView(const phone::Rect& frame) : phone::View(frame) {
    trackView_ = std::make_shared<phone::ImageView>(bounds());
    trackView_->setImage(phone::imageNamed("home_bg_energy_blank"));
    addSubview(trackView_);
    // The ring reaches 11.5 points past this view's edges, so a parent should leave room for it.
    progressView_ = ZREnergyContentView::makeRing(trackView_->bounds());
    trackView_->addSubview(progressView_);
    // Centred only horizontally: a 116-point width puts it at x = 20. It is added after the ring
    // and so lies above it.
    monkeyView_ = std::make_shared<phone::ImageView>(phone::Rect((frame.width() - 76) * 0.5, 2, 76, 94));
    monkeyView_->setImage(phone::imageNamed("home_pic_energy_monkey"));
    trackView_->addSubview(monkeyView_);
}

void ZREnergyProgressView::setMinValue(double v) {
    minValue_ = v;
    progressView_->setMinData(v);
}

void ZREnergyProgressView::setMaxValue(double v) {
    maxValue_ = v;
    progressView_->setMaxData(v);
}

// The value is handed on without being kept here, unlike the two limits.
void ZREnergyProgressView::setCurrentValue(double v, bool animated) { progressView_->setdata(v, animated); }
