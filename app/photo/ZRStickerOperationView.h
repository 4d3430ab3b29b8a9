#pragma once
// The beautify screen's sticker chooser: the templates for the photo's situation (with run data
// every template, less the route one indoors; without, the templates that show no run values),
// eight to a page; a tap on a preview raises ZRBeautifyStickerTypeEvent with the template as
// its user info.
#include <optional>

#include "app/photo/ZRPagedChooserView.h"
#include "app/photo/ZRStickerService.h"

inline constexpr const char* ZRBeautifyStickerTypeEvent = "ZRBeautifyStickerTypeEvent";

// The sticker event's user info is the template dictionary itself: each member of the template
// under its own name, as a phone::Json.
phone::UserInfo ZRStickerTemplateUserInfo(const phone::Json& stickerTemplate);
// The template such a user info carries (its phone::Json members); nullopt when it has none.
std::optional<phone::Json> ZRStickerTemplateOfUserInfo(const phone::UserInfo& info);

class ZRStickerOperationView : public ZRPagedChooserView {
public:
    ZRStickerOperationView(const phone::Rect& frame, bool isRunningData, bool isRunningIndoor);

    bool isRunningData() const { return isRunningData_; }
    bool isRunningIndoor() const { return isRunningIndoor_; }
    const phone::Json& stickerGroupList() { return pages(); }

protected:
    const phone::Json& pages() override;
    std::string previewImageName(const phone::Json& entry) const override;
    void chose(phone::CollectionView& cv, const phone::IndexPath& displayed, const phone::Json& entry) override;

private:
    bool isRunningData_, isRunningIndoor_;
    std::optional<ZRStickerService> stickerService_;
    std::optional<phone::Json> stickerGroupList_;
};
