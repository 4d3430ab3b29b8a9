/*
 * Draws a week's progress as a coloured arc over a full grey ring, with the count and a caption in
 * the centre. The constructor builds the layers and labels once; updateUIWithFinishCount then
 * stores the counts, sets the text, places both labels and moves the arc's end to progress(). It
 * can be called again for new counts without rebuilding anything.
 */
#include "app/cards/ZRTargetCardWindowProgressView.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "phone/graphics/Path.h"
#include "phone/ui/Label.h"
#include "phone/ui/ShapeLayer.h"

ZRTargetCardWindowProgressView::ZRTargetCardWindowProgressView(const phone::Rect& frame, int64_t finishCount,
                                                               int64_t targetCount)
    : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    const double W = frame.size.width, H = frame.size.height;
    phone::Path circle;
    // One clockwise turn from the top, so a stroke end of 0.25 stops at three o'clock. The
    // 18-point line reaches 9 to each side of the radius, from W / 2 - 21 to W / 2 - 3, and so
    // just meets the inside of the 3-point white border.
    circle.addArc(phone::Point(W / 2, H / 2), W / 2 - 12, -M_PI / 2, 3 * M_PI / 2, true);
    track_ = std::make_shared<phone::ShapeLayer>();
    track_->setFrame(bounds());
    track_->setPath(circle);
    track_->setFillColor(phone::Color::clear());
    track_->setStrokeColor(ColorHelper::colorWithHexString("222222", 0.2f));
    track_->setLineWidth(18);
    track_->setLineCap(phone::LineCap::Round);
    layer()->addSublayer(track_);
    ring_ = std::make_shared<phone::ShapeLayer>();
    ring_->setFrame(bounds());
    ring_->setPath(circle);
    ring_->setFillColor(phone::Color::clear());
    ring_->setStrokeColor(ColorHelper::colorWithHexString("68dcfd"));
    ring_->setLineWidth(18);
    // Flat ends stop the arc exactly at its fraction; round ones would reach 9 points further.
    ring_->setLineCap(phone::LineCap::Butt);
    ring_->setLineJoin(phone::LineJoin::Round);
    layer()->addSublayer(ring_);
    frameView_ = std::make_shared<phone::View>(bounds());
    frameView_->setBackgroundColor(phone::Color::clear());
    // Half the width gives a circle only in a square frame, which the ring's radius relies on too.
    frameView_->layer()->setCornerRadius(W / 2);
    frameView_->layer()->setBorderWidth(3);
    frameView_->layer()->setBorderColor(phone::Color::white());
    addSubview(frameView_);
    countLabel_ = std::make_shared<phone::Label>();
    countLabel_->setFont(phone::Font::boldSystemFont(60));
    countLabel_->setTextColor(phone::Color::white());
    countLabel_->setTextAlignment(phone::TextAlignment::Center);
    addSubview(countLabel_);
    weekLabel_ = std::make_shared<phone::Label>();
    weekLabel_->setText("本周目标");
    weekLabel_->setFont(phone::Font::systemFont(15));
    weekLabel_->setTextColor(phone::Color::white());
    weekLabel_->setTextAlignment(phone::TextAlignment::Center);
    addSubview(weekLabel_);
    // Comes last, as it uses both labels and the ring.
    updateUIWithFinishCount(finishCount, targetCount);
}

// 3 of 4 gives 0.75, and 5 of 4 is held at 1 although the label still reads "5/4". A target of
// zero or less skips the division: the ring is full once something is finished, otherwise empty.
double ZRTargetCardWindowProgressView::progress() const {
    if (targetCount_ <= 0) return finishCount_ > 0 ? 1 : 0;
    return std::min(1.0, double(finishCount_) / double(targetCount_));
}

void ZRTargetCardWindowProgressView::updateUIWithFinishCount(int64_t finishCount, int64_t targetCount) {
    finishCount_ = finishCount;
    targetCount_ = targetCount;
    const double W = bounds().width(), H = bounds().height();
    countLabel_->setText(std::to_string(finishCount) + "/" + std::to_string(targetCount));
    // Measured after the text is set, because the height places both labels.
    const double textHeight = countLabel_->sizeThatFits(phone::Size(W, H)).height;
    // Centres the number, a 10-point allowance and the 15-point caption as one block, then moves
    // it 1 down. With H = 200 and a text height of 72, y is 103 / 2 + 1 = 52.5 and the caption
    // starts at 132.5.
    const double y = (H - textHeight - 10 - 15) / 2 + 1;
    countLabel_->setFrame(phone::Rect(0, y, W, textHeight));
    weekLabel_->setFrame(phone::Rect(0, y + textHeight + 8, W, 15));
    // progress() reads the stored counts, so they must be assigned before this.
    ring_->setStrokeEnd(progress());
}
