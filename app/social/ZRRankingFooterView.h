#pragma once
// The yellow own-place bar under the ranking: "我", the user's avatar, then his place and days,
// or the server's text when he is not ranked. Each setter adds its labels; the screen calls one
// of them once, after the first page.
#include <memory>
#include <string>
#include <vector>

#include "app/Records/ZRSNSUser.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRankingFooterView : public phone::View {
public:
    explicit ZRRankingFooterView(const phone::Rect& frame);

    // The user's place and days; nothing without a user (the record is not kept).
    void setSnUser(const std::shared_ptr<ZRSNSUser>& user);
    // The text in place of place and days; the first "15" in it is larger.
    void setIntroString(const std::string& text);

    phone::ImageView* headerImageVeiw() const { return headerImageVeiw_.get(); }
    phone::Label* rankLabel() const { return rankLabel_.get(); }
    phone::Label* dayLabel() const { return dayLabel_.get(); }
    phone::Label* introLabel() const { return introLabel_.get(); }

private:
    void enterRankWithSnUser(const ZRSNSUser& user);
    void notEnterRankIntroString(const std::string& text);

    std::shared_ptr<phone::ImageView> headerImageVeiw_;
    std::shared_ptr<phone::Label> meLabel_, rankLabel_, dayLabel_, introLabel_;
};
