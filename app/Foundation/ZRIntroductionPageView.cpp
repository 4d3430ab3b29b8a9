/*
 * Draws a thin line with four dots and places a marker picture over one of them. The constructor
 * builds the dots first, because setCurrentPage reads the chosen dot's centre to position the
 * marker.
 */
#include "app/Foundation/ZRIntroductionPageView.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"

ZRIntroductionPageView::ZRIntroductionPageView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    const phone::Color colour = ColorHelper::colorWithHexString("c4a00c");
    auto rule = std::make_shared<phone::View>(phone::Rect(0, 0, frame.width(), 1));
    rule->setBackgroundColor(colour);
    addSubview(rule);
    std::shared_ptr<phone::View>* dots[4] = {&dotView1_, &dotView2_, &dotView3_, &dotView4_};
    for (int i = 0; i < 4; ++i) {
        auto& dot = *dots[i];
        // A 5-point dot at y = -2 has its centre at 0.5, the middle of the 1-point line.
        dot = std::make_shared<phone::View>(phone::Rect(kDotX[i], -2, 5, 5));
        dot->setBackgroundColor(colour);
        dot->layer()->setCornerRadius(2.5);
        addSubview(dot);
    }
    indicatorView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 9, 11));
    indicatorView_->setImage(phone::imageNamed("A_lo"));
    addSubview(indicatorView_);
    setCurrentPage(0);
}

void ZRIntroductionPageView::setCurrentPage(long page) {
    // The number is kept as given, even when a negative or large one puts the marker on the fourth
    // dot.
    currentPage_ = page;
    const phone::View& dot = page == 0 ? *dotView1_ : page == 1 ? *dotView2_ : page == 2 ? *dotView3_ : *dotView4_;
    const phone::Point c = dot.center();
    // Centres the marker on the dot and ends it at the dot's centre: for page 0, centre (29.5,
    // 0.5) gives a frame at (25, -10.5).
    indicatorView_->setFrame({c.x - 4.5, c.y - 11, 9, 11});
}
