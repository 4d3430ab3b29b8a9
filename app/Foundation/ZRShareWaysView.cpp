/*
 * Lays out a title and four captioned buttons from the frame given at construction, the group
 * centred in the height. Each button carries its index in its tag, and buttonClick turns the tag
 * back into the index for the delegate.
 */
#include "app/Foundation/ZRShareWaysView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ViewHelper.h"
#include "phone/ui/ImageNamed.h"

ZRShareWaysView::ZRShareWaysView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::black());
    const double w = frame.width(), h = frame.height();
    // 42 is the two side margins of 21 and 51 the three gaps of 17. A width of 375 gives buttons
    // of 70.5 at x = 21, 108.5, 196 and 283.5, the last ending at 354.
    const double side = (w - 42 - 51) / 4;
    const phone::Color ink = ColorHelper::colorWithHexString("ffba42");

    // The 74 is the title's 17, the gap of 25 and 32 for the captions under the buttons.
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(0, (h - (side + 74)) / 2, w, 17));
    titleLabel_->setText("分享到");
    titleLabel_->setFont(phone::Font::systemFont(17));
    titleLabel_->setTextColor(ink.withAlpha(0.7));
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    addSubview(titleLabel_);

    // The order here is the index that the delegate hears, so moving an entry changes what its tap
    // means.
    const struct {
        phone::ImagePtr image;
        const char* caption;
    } targets[] = {{phone::imageNamed("share_we_chat_timeline"), "微信朋友圈"},
                   {phone::imageNamed("share_we_chat"), "微信好友"},
                   {phone::imageNamed("share_qq"), "QQ好友"},
                   {phone::imageNamed("share_sina"), "新浪微博"}};
    const double top = titleLabel_->frame().maxY() + 25;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<ZRShareButton>(phone::Rect(21 + (side + 17) * i, top, side, side));
        b->setImage(targets[i].image);
        b->setTag(kTagBase + i);
        b->addAction(phone::ControlEventTouchUpInside,
                     [this](phone::Control& c) { buttonClick(static_cast<phone::Button&>(c)); });
        addSubview(b);
        buttons_.push_back(b);

        auto caption = std::make_shared<phone::Label>(phone::Rect(0, 0, w / 4, 11));
        caption->setText(targets[i].caption);
        caption->setFont(phone::Font::systemFont(11));
        caption->setTextColor(ink.withAlpha(0.6));
        caption->setTextAlignment(phone::TextAlignment::Center);
        caption->setCenter({b->frame().midX(), b->frame().maxY() + 27});
        ViewHelper::fitOneLineHeight(*caption);
        addSubview(caption);
        captions_.push_back(caption);
    }
}

void ZRShareWaysView::buttonClick(phone::Button& button) {
    const int tag = button.tag();
    const long type = tag >= kTagBase && tag < kTagBase + 4 ? tag - kTagBase : 0;
    // Without a delegate a tap does nothing.
    if (delegate_) delegate_->shareWaysView(*this, type);
}
