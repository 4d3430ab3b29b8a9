/*
 * Fills the 280 by 248 card of the base class from top to bottom with a title, a message, a
 * picture and a row of two buttons; the block is handed to the base class.
 */
#include "app/account/ZRWechatAlertView.h"

#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"

ZRWechatAlertView::ZRWechatAlertView(std::function<void()> searchBlock)
    : ZRDimmedCardAlertView(280, 248, std::move(searchBlock)) {
    const double cw = contentView_->frame().width();

    addTitleLabel(phone::Rect(24, 16, cw - 48, 21), phone::Color(21 / 255.0, 16 / 255.0, 27 / 255.0), 20, "微信号已复制");

    // Each block starts from the bottom edge of the one above, so a changed height shifts all that
    // follow. With the rects as given, the title ends at 37, the message starts at 45 and the
    // picture at 91.
    auto message = makeMessageLabel(phone::Rect(24, titleLabel_->frame().maxY() + 8, cw - 48, 38),
                                    phone::Color(80 / 255.0, 78 / 255.0, 86 / 255.0), 15);
    message->setText("接下来，请前往微信，在添加好友页面粘贴。");
    addMessageLabel(message);

    auto image = std::make_shared<phone::ImageView>(phone::Rect(24, message->frame().maxY() + 8, cw - 48, 68));
    image->setContentMode(phone::ContentMode::ScaleAspectFit);
    image->setImage(phone::imageNamed("wechat_pho"));
    contentView_->addSubview(image);

    addButtonRow(image->frame().maxY() + 7, 44, "迟点再说", phone::Color(183 / 255.0, 183 / 255.0, 171 / 255.0), "前往微信",
                 phone::Color(247 / 255.0, 207 / 255.0, 57 / 255.0));
}
