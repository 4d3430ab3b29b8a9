#pragma once
// A row of the album list, 90 points high: the album's cover on the left (70 points square, a
// light border), its name and its photo count beside it.
#include <memory>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRAlbumCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "albumCell";
    ZRAlbumCell();

    phone::ImageView* headerImageView() const { return headerImageView_.get(); }
    phone::Label* albumsNameLab() const { return albumsNameLab_.get(); }
    phone::Label* photoNumLab() const { return photoNumLab_.get(); }
    // Which album the cell shows, so that a late cover of another album is dropped.
    int representedRow = -1;

    void layoutSubviews() override;

private:
    std::shared_ptr<phone::ImageView> headerImageView_;
    std::shared_ptr<phone::Label> albumsNameLab_, photoNumLab_;
};
