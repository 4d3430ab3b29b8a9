#pragma once
// The beautify screen's filter chooser: a strength slider (0 to 1.5, reported continuously as
// ZRBeautifyFilterDegreeEvent with "degree" and the chosen table's "name") between the marks
// "0" and "100", over a strip of filter tiles (choosing another raises
// ZRBeautifyFilterTypeEvent with its table's "name" and puts the slider to 1, or 0 for the
// first entry, which has no table).
#include <memory>
#include <optional>

#include "app/photo/ZRFilterService.h"
#include "phone/ui/CollectionView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Slider.h"

inline constexpr const char* ZRBeautifyFilterTypeEvent = "ZRBeautifyFilterTypeEvent";
inline constexpr const char* ZRBeautifyFilterDegreeEvent = "ZRBeautifyFilterDegreeEvent";
// Their payload: the table's "name" (both) and the strength's "degree".
inline constexpr phone::UserInfoKey<std::string> ZRBeautifyFilterNameKey{"name"};
inline constexpr phone::UserInfoKey<double> ZRBeautifyFilterDegreeKey{"degree"};

class ZRFilterOperationView : public phone::View, public phone::CollectionViewDataSource, public phone::CollectionViewDelegate {
public:
    explicit ZRFilterOperationView(const phone::Rect& frame);
    ~ZRFilterOperationView() override;

    int numberOfSectionsInCollectionView(phone::CollectionView&) override { return 1; }
    int numberOfItemsInSection(phone::CollectionView&, int section) override;
    phone::CollectionViewCellPtr cellForItemAtIndexPath(phone::CollectionView&, const phone::IndexPath& p) override;
    void didSelectItemAtIndexPath(phone::CollectionView&, const phone::IndexPath& p) override;
    void sliderDidChange(phone::Slider& slider);

    int64_t selectIndex() const { return selectIndex_; }
    phone::CollectionView* collectionView() const { return collectionView_.get(); }
    phone::Slider* slider() const { return slider_.get(); }
    const phone::Json& filterList();

private:
    void setUpSubviews();
    std::string lookupTableAt(int64_t index);
    int64_t selectIndex_ = 0;
    std::shared_ptr<phone::CollectionView> collectionView_;
    std::shared_ptr<phone::Slider> slider_;
    std::optional<ZRFilterService> filterService_;
    std::optional<phone::Json> filterList_;
};
