#pragma once
// Profile completion, step 2: sex, height and weight on two rulers, then "完成" submits the
// whole profile (with step 1's birth year, nickname and avatar address), stores the login and
// returns to the home screen as a new user.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Foundation/ZRExpandButton.h"
#include "app/stats/ZRRuleView.h"
#include "phone/foundation/Json.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/ViewController.h"

class ZRCompleteInfoViewController2 : public phone::ViewController, public phone::ScrollViewDelegate {
public:
    ~ZRCompleteInfoViewController2() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Handed over by step 1; an absent value takes the fallback of the request.
    std::optional<std::string> birthStr, nickName, localUseFace;
    int64_t sex = 0;

    void sexBtnClick();
    void completeBtnClick();
    void backBtnClick();
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    // The request's userinfo: birthday, nickName, sex (1 selected, else 2), height and weight
    // as the labels' texts, userFace.
    phone::Json userinfo() const;
    // Stores the reply with newUser 1; a complete profile announces the login and pops to root.
    void saveTokenAndUserInfoWith(const phone::Json& reply);

    ZRRuleView* heightDialView() const { return heightDialView_.get(); }
    ZRRuleView* weightDialView() const { return weightDialView_.get(); }
    phone::Label* heightLabel() const { return heightLabel_.get(); }
    phone::Label* weightLabel() const { return weightLabel_.get(); }
    phone::Button* sexBtn() const { return sexBtn_.get(); }
    phone::Button* completeBtn() const { return completeBtn_.get(); }
    ZRExpandButton* backBtn() const { return backBtn_.get(); }

    // The distances between the parts (the interface file's, tighter on small screens).
    double sexToTopCon() const { return sexToTopCon_; }
    double line1ToTopCon() const { return line1ToTopCon_; }
    double heightToTopCon() const { return heightToTopCon_; }
    double weightToTopCon() const { return weightToTopCon_; }
    double line2ToTopCon() const { return line2ToTopCon_; }
    double heightLabelToTopCon() const { return heightLabelToTopCon_; }
    double weightLabelToTopCon() const { return weightLabelToTopCon_; }

private:
    double sexToTopCon_ = 40, line1ToTopCon_ = 24, heightToTopCon_ = 16, weightToTopCon_ = 16, line2ToTopCon_ = 14,
           heightLabelToTopCon_ = 8, weightLabelToTopCon_ = 8;
    std::shared_ptr<ZRRuleView> makeRuler(phone::View& container, double height, int64_t from, int64_t to,
                                          double step, double start, double leftFadeHeight);
    void showValues();

    std::shared_ptr<ZRRuleView> heightDialView_, weightDialView_;
    std::shared_ptr<phone::View> heightView_, weightView_;
    std::shared_ptr<phone::Label> heightLabel_, weightLabel_;
    std::shared_ptr<phone::Button> sexBtn_, completeBtn_;
    std::shared_ptr<ZRExpandButton> backBtn_;
};
