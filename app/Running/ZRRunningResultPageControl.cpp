/*
 * Places two 14 by 5 dots at x 0 and 24, together 38 points wide, and shows the page through their
 * highlighted state.
 */
#include "app/Running/ZRRunningResultPageControl.h"

#include "phone/ui/ImageNamed.h"

namespace {

std::shared_ptr<phone::ImageView> runningResultPageDot(double x) {
    auto dot = std::make_shared<phone::ImageView>(phone::Rect(x, 0, 14, 5));
    dot->setImage(phone::imageNamed("run_result_page_normal"));
    dot->setHighlightedImage(phone::imageNamed("run_result_page_selected"));
    return dot;
}

}  // namespace

ZRRunningResultPageControl::ZRRunningResultPageControl() : phone::View(phone::Rect(0, 0, 38, 6)) {
    firstView_ = runningResultPageDot(0);
    secondView_ = runningResultPageDot(24);
    addSubview(firstView_);
    addSubview(secondView_);
    // currentPage_ already starts at 0; this call is what lights the first dot.
    setCurrentPage(0);
}

void ZRRunningResultPageControl::setCurrentPage(long page) {
    currentPage_ = page;
    firstView_->setHighlighted(page == 0);
    secondView_->setHighlighted(page != 0);
}
