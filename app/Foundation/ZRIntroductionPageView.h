#pragma once
// The introduction's page marker: a line with four dots and the marker picture "A_lo" over the
// current one (page 0 first; 3 or more the fourth).
#include <memory>

#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

class ZRIntroductionPageView : public phone::View {
public:
    static constexpr double kDotX[4] = {27, 53, 79, 105};

    explicit ZRIntroductionPageView(const phone::Rect& frame);

    long currentPage() const { return currentPage_; }
    void setCurrentPage(long page);

    phone::ImageView* indicatorView() const { return indicatorView_.get(); }
    phone::View* dotView1() const { return dotView1_.get(); }
    phone::View* dotView2() const { return dotView2_.get(); }
    phone::View* dotView3() const { return dotView3_.get(); }
    phone::View* dotView4() const { return dotView4_.get(); }

private:
    std::shared_ptr<phone::ImageView> indicatorView_;
    std::shared_ptr<phone::View> dotView1_, dotView2_, dotView3_, dotView4_;
    long currentPage_ = 0;
};
