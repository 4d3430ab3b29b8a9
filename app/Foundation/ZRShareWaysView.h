#pragma once
// A bar of four share targets on black (WeChat moments, WeChat friends, QQ friends, Weibo) that
// tells its delegate which one was tapped; the delegate picks the platform.
#include <memory>
#include <vector>

#include "app/Foundation/ZRShareButton.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRShareWaysView;

class ZRShareWaysViewDelegate {
public:
    virtual ~ZRShareWaysViewDelegate() = default;
    // `type` is the target's index: 0 moments, 1 WeChat friends, 2 QQ friends, 3 Weibo.
    virtual void shareWaysView(ZRShareWaysView& view, long type) = 0;
};

class ZRShareWaysView : public phone::View {
public:
    static constexpr int kTagBase = 1000;

    explicit ZRShareWaysView(const phone::Rect& frame);

    // Not owned.
    ZRShareWaysViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ZRShareWaysViewDelegate* d) { delegate_ = d; }

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    const std::vector<std::shared_ptr<ZRShareButton>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<phone::Label>>& captions() const { return captions_; }
    // A target's tap: the delegate hears its index (the tag less 1000; another tag gives 0).
    void buttonClick(phone::Button& button);

private:
    std::shared_ptr<phone::Label> titleLabel_;
    std::vector<std::shared_ptr<ZRShareButton>> buttons_;
    std::vector<std::shared_ptr<phone::Label>> captions_;
    ZRShareWaysViewDelegate* delegate_ = nullptr;
};
