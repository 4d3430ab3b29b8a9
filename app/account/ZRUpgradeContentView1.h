/*
 * Declares a page that shares ownership of its picture with the view tree and lends it out as a
 * plain pointer.
 */
#pragma once
// Upgrade introduction page 1: indoor running.
#include "app/account/ZRUpgradeContentView.h"

class ZRUpgradeContentView1 : public ZRUpgradeContentView {
public:
    ZRUpgradeContentView1();
    phone::ImageView* pictureView() const { return picture_.get(); }

private:
    std::shared_ptr<phone::ImageView> picture_;
};
