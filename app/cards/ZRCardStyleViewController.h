#pragma once
// The card style screen ("卡片样式"): the pictures a custom card can take, three to a row, with
// a mark on the chosen one. Leaving it reports the choice to the delegate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"

namespace phone {
class ImageView;
}

class ZRCardStyleViewControllerDelegate {
public:
    virtual ~ZRCardStyleViewControllerDelegate() = default;
    virtual void selectedIconMonkeyImage(int64_t index) { (void)index; }
};

class ZRCardStyleViewController : public ZRNavigationViewController {
public:
    ZRCardStyleViewControllerDelegate* delegate = nullptr;  // not owned

    int64_t iconTag() const { return iconTag_; }
    // Moves the mark to the picture.
    void setIconTag(int64_t tag);
    const std::vector<std::string>& pictures() const { return pictures_; }
    // Picture i in the box, for a view `width` points wide.
    static phone::Rect pictureFrame(size_t i, double width);
    phone::ImageView* selectionMark() const { return mark_.get(); }

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;

private:
    void placeMark();

    int64_t iconTag_ = 0;
    std::vector<std::string> pictures_;
    std::shared_ptr<phone::View> box_;
    std::shared_ptr<phone::ImageView> mark_;
};
