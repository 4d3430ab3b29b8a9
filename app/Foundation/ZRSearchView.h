#pragma once
// A search bar 60 points high across the screen: idle (a placeholder and a button over the
// box through which the owner opens its search screen) or editing (a text field, a delete
// button hidden at first, and "取消"). The owner sets the placeholder and wires the buttons.
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/TextField.h"
#include "phone/ui/View.h"

class ZRSearchView : public phone::View {
public:
    static constexpr double kHeight = 60;

    explicit ZRSearchView(bool isInputing);

    phone::Button* searchBtn() const { return searchBtn_.get(); }
    phone::Button* cancelBtn() const { return cancelBtn_.get(); }
    phone::Button* deleteBtn() const { return deleteBtn_.get(); }
    phone::Label* placeholderLab() const { return placeholderLab_.get(); }
    phone::TextField* inputView() const { return inputView_.get(); }
    phone::View* searchBox() const { return box_.get(); }

private:
    std::shared_ptr<phone::View> box_;
    std::shared_ptr<phone::Button> searchBtn_, cancelBtn_, deleteBtn_;
    std::shared_ptr<phone::Label> placeholderLab_;
    std::shared_ptr<phone::TextField> inputView_;
};
