/*
 * Builds one of two fixed layouts in the constructor: a box that merely looks like a search field
 * and acts as one big button, or a real text field with delete and cancel buttons. No tap actions
 * and no placeholder text are set during construction.
 */
#include "app/Foundation/ZRSearchView.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"

ZRSearchView::ZRSearchView(bool isInputing)
    : phone::View(phone::Rect(0, 0, phone::Screen::main().bounds().width(), kHeight)) {
    setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    const double w = bounds().width();
    // 72 is the left margin of 12 plus the 60-point cancel button; 24 is a margin of 12 on both
    // sides.
    const double boxWidth = isInputing ? w - 72 : w - 24;
    box_ = std::make_shared<phone::View>(phone::Rect(12, 8, boxWidth, 34));
    box_->setBackgroundColor(phone::Color::white());
    box_->layer()->setCornerRadius(5);
    addSubview(box_);

    auto magnifier = std::make_shared<phone::ImageView>(phone::Rect(11, 17 - 7, 14, 14));
    magnifier->setImage(phone::imageNamed("search.png"));
    box_->addSubview(magnifier);
    const double textX = magnifier->frame().maxX() + 23;
    const phone::Color ink = ColorHelper::rgbColorWithRed(34, 34, 34);

    if (!isInputing) {
        placeholderLab_ = std::make_shared<phone::Label>(phone::Rect(textX, 7, 130, 20));
        placeholderLab_->setFont(phone::Font::systemFont(15));
        placeholderLab_->setTextColor(ink.withAlpha(0.3));
        box_->addSubview(placeholderLab_);
        // Added last and as large as the box, so it lies over the label and takes taps anywhere in
        // the box.
        searchBtn_ = std::make_shared<phone::Button>(box_->bounds());
        searchBtn_->setBackgroundColor(phone::Color::clear());
        box_->addSubview(searchBtn_);
        // The field and the delete and cancel buttons are not created in this layout, so their
        // pointers need a check before use.
        return;
    }
    // At a view width of 375 the box is 303 wide: the field runs from 48 to 266 and the delete
    // button from 277 to 297, 6 points short of the box's edge.
    inputView_ = std::make_shared<phone::TextField>(phone::Rect(textX, 0, boxWidth - 85, 34));
    inputView_->setFont(phone::Font::systemFont(15));
    inputView_->setTextColor(ink.withAlpha(0.8));
    box_->addSubview(inputView_);

    deleteBtn_ = std::make_shared<phone::Button>(phone::Rect(inputView_->frame().maxX() + 11, 7, 20, 20));
    deleteBtn_->setImage(phone::imageNamed("close.png"));
    deleteBtn_->setImageEdgeInsets(phone::EdgeInsets::all(4));
    deleteBtn_->setHidden(true);
    box_->addSubview(deleteBtn_);

    // A child of the view, not of the box, hence the box's frame: it starts at 315 and ends at the
    // right edge, 375.
    cancelBtn_ = std::make_shared<phone::Button>(phone::Rect(box_->frame().maxX(), 0, 60, 60));
    cancelBtn_->setTitle(std::string("取消"));
    cancelBtn_->setTitleColor(ink);
    cancelBtn_->titleLabel()->setFont(phone::Font::systemFont(16));
    addSubview(cancelBtn_);
}
