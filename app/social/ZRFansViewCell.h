#pragma once
// The user row of every social list (reuse identifier "fansCell", 70 points): avatar, sex,
// nickname, station and city on the game map, check-in count, a follow button showing the
// relation, and a time text that only the likes list shows. The row fills itself from snUser
// at every layout pass.
#include <memory>
#include <string>

#include "app/Records/ZRSNSUser.h"
#include "phone/net/ImageLoader.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRFansViewCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "fansCell";
    static constexpr double kRowHeight = 70;

    explicit ZRFansViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    void setSnUser(std::shared_ptr<ZRSNSUser> user);
    const std::shared_ptr<ZRSNSUser>& snUser() const { return snUser_; }

    phone::ImageView* headerIV() const { return headerIV_.get(); }
    phone::ImageView* sexIV() const { return sexIV_.get(); }
    phone::Label* userNameLab() const { return userNameLab_.get(); }
    phone::Button* addBtn() const { return addBtn_.get(); }
    phone::Label* siteLab() const { return siteLab_.get(); }
    phone::Label* placeLab() const { return placeLab_.get(); }
    phone::Label* punchCardNumLab() const { return punchCardNumLab_.get(); }
    phone::Label* timeLabel() const { return timeLabel_.get(); }
    // Whether the screen shows the follow button on this row (the own row never does).
    void setAddBtnShown(bool shown) { addBtnShown_ = shown; setNeedsLayout(); }

    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    void awakeFromNib();

    std::shared_ptr<ZRSNSUser> snUser_;
    std::shared_ptr<phone::ImageView> headerIV_, sexIV_;
    std::shared_ptr<phone::Label> userNameLab_, siteLab_, placeLab_, punchCardNumLab_, timeLabel_;
    std::shared_ptr<phone::Button> addBtn_;
    std::shared_ptr<phone::ImageLoader::Load> faceLoad_;
    std::string shownFace_;
    bool faceShown_ = false;
    bool addBtnShown_ = true;
};
