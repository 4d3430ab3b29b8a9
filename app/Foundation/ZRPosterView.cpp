/*
 * Stacks a picture, a text and a button in one column, positioned once from the text height, and
 * then changes content, visibility and height by poster type. The view's height is what tells the
 * layouts apart: textHeight + 161 ends at the text, textHeight + 231 also takes in the button, and
 * 40 holds the button alone. Types 8 and 9 also move and retitle the button, whose taps go to the
 * delegate in every case.
 */
#include "app/Foundation/ZRPosterView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/ViewHelper.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

namespace {

constexpr const char* kNetworkPicture = "social_no_result_img_monkey.png";
constexpr const char* kMascotPicture = "social_img_monkey.png";
constexpr const char* kCreateCardTitle = "创建自定义卡";

struct PosterText {
    const char* picture;
    const char* text;
};

// Types 0-7: what the social screens show.
const PosterText kTexts[] = {
    {kNetworkPicture, "网络有点问题哦…"},
    {kMascotPicture, "一个人很孤单，找个朋友去狂欢？"},
    {kMascotPicture, "快来赞我..快赞我..赞我..我.."},
    {kMascotPicture, "暂时还没有排行榜数据..."},
    {kMascotPicture, "啊，你还没关注别人..."},
    {kMascotPicture, "啊，你还没有粉丝..."},
    {kMascotPicture, "输入好友昵称就可以找到ta了！"},
    {kNetworkPicture, "没找到耶，是不是打错了？"},
};

}  // namespace

// 161 is the 131-point picture plus the 30-point gap above the text. With a textHeight of 50 the
// label runs from 161 to 211, which is also the view's height.
ZRPosterView::ZRPosterView(double y, double textHeight)
    : phone::View(phone::Rect(0, y, phone::Screen::main().bounds().width(), textHeight + 161)),
      textHeight_(textHeight) {
    setBackgroundColor(phone::Color::clear());
    const double w = bounds().width();

    posterImageView_ = std::make_shared<phone::ImageView>(phone::Rect((w - kPictureSide) / 2, 0, kPictureSide, kPictureSide));
    posterImageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    addSubview(posterImageView_);

    posterTextLabel_ = std::make_shared<phone::Label>(phone::Rect(40, posterImageView_->frame().maxY() + 30, w - 80, textHeight));
    posterTextLabel_->setTextAlignment(phone::TextAlignment::Center);
    posterTextLabel_->setFont(phone::Font::systemFont(18));
    posterTextLabel_->setTextColor(ColorHelper::rgbColorWithRed(178, 178, 178));
    addSubview(posterTextLabel_);

    // Placed below the view's initial height, from 241 to 281 for a textHeight of 50, so showing
    // it needs the taller height as well.
    addFriendBtn_ = std::make_shared<phone::Button>(phone::Rect((w - 155) / 2, posterTextLabel_->frame().maxY() + 30, 155, 40));
    // Half the button's height of 40, which gives it round ends.
    ViewHelper::setCornerRadius(*addFriendBtn_, 20);
    addFriendBtn_->setTitle("添加好友");
    addFriendBtn_->setTitleColor(phone::Color::white());
    addFriendBtn_->titleLabel()->setFont(phone::Font::systemFont(17));
    addFriendBtn_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::rgbColorWithRed(245, 208, 57)));
    addFriendBtn_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::rgbColorWithRed(220, 187, 51)),
                                      phone::ControlStateHighlighted);
    addFriendBtn_->setHidden(true);
    addFriendBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        // The delegate is read at tap time, so it can be set or cleared after construction.
        if (delegate_) delegate_->clickAddFriendsButtonShow();
    });
    addSubview(addFriendBtn_);
}

void ZRPosterView::setHeight(double height) { ViewHelper::setHeight(*this, height); }

void ZRPosterView::setPosterImage(phone::ImagePtr image) { posterImageView_->setImage(std::move(image)); }

void ZRPosterView::setPosterText(const std::string& text) { posterTextLabel_->setText(text); }

void ZRPosterView::showAddFriendBtn() {
    addFriendBtn_->setHidden(false);
    // 231 adds the 30-point gap and the 40-point button to 161.
    setHeight(textHeight_ + 231);
}

void ZRPosterView::hiddenAddFriendBtn() {
    addFriendBtn_->setHidden(true);
    setHeight(textHeight_ + 161);
}

void ZRPosterView::setPosterViewType(unsigned long type) {
    type_ = type;
    // Reset first, so that the height of an earlier type 1, 8 or 9 does not carry over to a type
    // that sets none of its own.
    setHeight(textHeight_ + 161);
    const double w = bounds().width();
    // The type is unsigned, so this one check keeps the index within the eight entries of kTexts.
    if (type <= 7) {
        setPosterImage(phone::imageNamed(kTexts[type].picture));
        setPosterText(kTexts[type].text);
        // Makes room only; the button itself is revealed by showAddFriendBtn().
        if (type == 1) setHeight(textHeight_ + 231);
    } else if (type == 8) {
        setPosterImage(phone::imageNamed(kNetworkPicture));
        setPosterText("哎呀，没有这张卡");
        // Type 9 hides the picture and the text, so a change from 9 to 8 has to bring them back.
        posterImageView_->setHidden(false);
        posterTextLabel_->setHidden(false);
        setHeight(textHeight_ + 231);
        // Restores the place under the text, since type 9 moves the button to the top.
        addFriendBtn_->setFrame({(w - 155) / 2, posterTextLabel_->frame().maxY() + 30, 155, 40});
        addFriendBtn_->setHidden(false);
        // Only the title changes: a tap still calls clickAddFriendsButtonShow(), so the delegate
        // has to tell the cases apart by the poster type.
        addFriendBtn_->setTitle(std::string(kCreateCardTitle));
    } else if (type == 9) {
        posterImageView_->setHidden(true);
        posterTextLabel_->setHidden(true);
        setHeight(40);
        addFriendBtn_->setFrame({(w - 155) / 2, 0, 155, 40});
        addFriendBtn_->setHidden(false);
        addFriendBtn_->setTitle(std::string(kCreateCardTitle));
    }
}
