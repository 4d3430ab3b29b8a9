#pragma once
// The sticker templates that come with the app ("sticker2" plist, an array of dictionaries in
// display order; "is_running_type" marks a template that shows run values), filtered for the
// photo's situation and cut into pages of eight for the sticker chooser, and the making of a
// placed sticker from a template. No state: every list is read afresh. Main thread.
#include <memory>
#include <optional>

#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRShareRunningData.h"
#include "phone/foundation/Json.h"
#include "phone/graphics/Image.h"
#include "phone/ui/IndexPath.h"

// One chosen sticker's source: its rendered picture and where it is first placed (points, in
// the square picture area).
struct ZRStickerImage {
    phone::ImagePtr image;
    phone::Rect defaultFrame;
};

class ZRStickerService {
public:
    // The template list; nothing when the file is missing or is not an array.
    std::optional<phone::Json> getList() const;
    // Pages of the whole list; for an indoor run without the template at position 1 (when the
    // list has one there).
    phone::Json getAllStickersList(bool isIndoor) const;
    // Pages of the templates whose "is_running_type" is not true.
    phone::Json getStickersListBesideRunningRelated() const;
    // The list cut into pages of eight (the last one shorter); no pages for an empty list.
    static phone::Json getNeedListWithOriginalList(const phone::Json& list);
    // The template's index path for a cell's (the panels fill pages column by column): rows 0..7
    // give 0, 4, 1, 5, 2, 6, 3, 7 in the same section; nothing above 7.
    static std::optional<phone::IndexPath> indexPathChange(const phone::IndexPath& p);
    // The rendered sticker for a template: run data only for a run template.
    std::shared_ptr<ZRStickerImage> creatStickerItemWith(const phone::Json& params,
                                                         const std::optional<ZRShareRunningData>& runningData,
                                                         const std::shared_ptr<ZRCalendarCard>& calendarCard) const;
    // The largest (isMax) or smallest single-precision value of numbers or numeric texts; 0 for none.
    static double sortValue(const phone::Json& values, bool isMax);
};
