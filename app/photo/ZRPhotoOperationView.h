#pragma once
// The beautify screen's frame chooser: the frames eight to a page; choosing another raises
// ZRBeautifyPhotoTypeEvent with the frame's overlay picture as "name". The first place carries
// the mark at the start, while no frame lies over the picture.
#include <optional>

#include "app/photo/ZRPagedChooserView.h"
#include "app/photo/ZRPhotoService.h"

inline constexpr const char* ZRBeautifyPhotoTypeEvent = "ZRBeautifyPhotoTypeEvent";
inline constexpr phone::UserInfoKey<std::string> ZRBeautifyPhotoNameKey{"name"};

class ZRPhotoOperationView : public ZRPagedChooserView {
public:
    explicit ZRPhotoOperationView(const phone::Rect& frame);

    const phone::IndexPath& selectIndexPath() const { return selectIndexPath_; }
    const phone::Json& photoGroupList() { return pages(); }

protected:
    const phone::Json& pages() override;
    std::string previewImageName(const phone::Json& entry) const override;
    bool showsSelection(const phone::IndexPath& p) const override { return p == selectIndexPath_; }
    void chose(phone::CollectionView& cv, const phone::IndexPath& displayed, const phone::Json& entry) override;

private:
    phone::IndexPath selectIndexPath_{0, 0};
    std::optional<ZRPhotoService> photoService_;
    std::optional<phone::Json> photoGroupList_;
};
