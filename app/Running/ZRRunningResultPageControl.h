#pragma once
// A two-dot page indicator (38 x 6): the first dot lights for page 0, the second for any other
// page. Main thread only.
#include <memory>

#include "phone/ui/ImageView.h"

class ZRRunningResultPageControl : public phone::View {
public:
    ZRRunningResultPageControl();

    long currentPage() const { return currentPage_; }
    void setCurrentPage(long page);

    phone::ImageView* firstView() const { return firstView_.get(); }
    phone::ImageView* secondView() const { return secondView_.get(); }

private:
    std::shared_ptr<phone::ImageView> firstView_, secondView_;
    long currentPage_ = 0;
};
