/*
 * Fills the card that the base class provides, from top to bottom: picture, title, message and
 * button row. Each row takes its position from the frame of the one above, so the order of the
 * calls is also the layout. The block goes straight to the base class, and this class adds no
 * behaviour of its own.
 */
#include "app/account/ZRLogingAlterView.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"

ZRLogingAlterView::ZRLogingAlterView(std::function<void()> logigBlock)
    : ZRDimmedCardAlertView(285, 460, std::move(logigBlock)) {
    const double cw = contentView_->frame().width();

    auto image = std::make_shared<phone::ImageView>(phone::Rect(0, 0, cw, 164));
    image->setContentMode(phone::ContentMode::ScaleAspectFit);
    image->setImage(phone::imageNamed("popup_pic_login"));
    contentView_->addSubview(image);

    // Must come before the message, whose position is read from titleLabel_.
    addTitleLabel(phone::Rect(37, image->frame().maxY() + 30, cw - 74, 20), phone::Color(249 / 255.0, 65 / 255.0, 76 / 255.0),
                  18, "登录专享更多精彩");

    const phone::Color grey(120 / 255.0, 120 / 255.0, 120 / 255.0);
    auto message = makeMessageLabel(phone::Rect(37, titleLabel_->frame().maxY() + 12, cw - 74, 38), grey, 12);
    // Spacing between lines needs an attributed string, and that string brings its own font and
    // colour, so the label's grey and size 12 are given again here.
    phone::TextAttributes attributes;
    phone::ParagraphStyle paragraph;
    paragraph.lineSpacing = 8;
    attributes.paragraphStyle = paragraph;
    attributes.font = phone::Font::systemFont(12);
    attributes.color = grey;
    message->setAttributedText(phone::AttributedString("和好友一起环游世界，永久保存打卡记录，快来登录吧！", attributes));
    addMessageLabel(message);

    addButtonRow(message->frame().maxY() + 30, 49, "回头再说", ColorHelper::colorWithHexString("c1c1c1"), "去登录",
                 ColorHelper::colorWithHexString("f5d039"));
}
