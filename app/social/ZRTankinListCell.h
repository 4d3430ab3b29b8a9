#pragma once
// A row of the continuous-punch ranking (reuse identifier "rankCell", 70 points): a medal for
// the first three places, else the place number; avatar, sex, nickname, the station on the game
// map and its city, and the days of continuous check-ins.
#include <memory>
#include <string>

#include "app/Records/ZRSNSUser.h"
#include "phone/net/ImageLoader.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRTankinListCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "rankCell";

    explicit ZRTankinListCell(const std::string& reuseIdentifier = kReuseIdentifier);

    void setSnUser(std::shared_ptr<ZRSNSUser> user);
    const std::shared_ptr<ZRSNSUser>& snUser() const { return snUser_; }
    // The medal of places 1 to 3 (a place of 0 or below takes the first), nullptr from 4 on.
    static const char* medalForRanking(int64_t ranking);

    phone::ImageView* rankImageView() const { return rankImageView_.get(); }
    phone::Label* rankLabel() const { return rankLabel_.get(); }
    phone::ImageView* headerImageView() const { return headerImageView_.get(); }
    phone::ImageView* sexImageView() const { return sexImageView_.get(); }
    phone::Label* nickNameLab() const { return nickNameLab_.get(); }
    phone::Label* siteLab() const { return siteLab_.get(); }
    phone::Label* placeLab() const { return placeLab_.get(); }
    phone::Label* dayLabel() const { return dayLabel_.get(); }

    void layoutSubviews() override;

private:
    void awakeFromNib();
    void fill();

    std::shared_ptr<ZRSNSUser> snUser_;
    std::shared_ptr<phone::ImageView> rankImageView_, headerImageView_, sexImageView_;
    std::shared_ptr<phone::Label> rankLabel_, nickNameLab_, siteLab_, placeLab_, dayLabel_, dayUnit_;
    std::shared_ptr<phone::ImageLoader::Load> faceLoad_;
};
