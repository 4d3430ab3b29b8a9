/*
 * Lays out the strength slider above the tile strip and turns the user's input into router events.
 * The strip asks this view for its tiles, which come from a filter list loaded at the first
 * request and kept. selectIndex_ is the shared state: the tiles compare their row with it to show
 * the ring, and both events take the table name from the entry it points to.
 */
#include "app/photo/ZRFilterOperationView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/photo/ZRFilterCollectionViewCell.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

ZRFilterOperationView::ZRFilterOperationView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(ColorHelper::colorWithHexString("151516"));
    setUpSubviews();
}

// The collection view holds this object as its data source and delegate. Both links are cut here,
// so a collection view kept alive by another shared pointer no longer calls into a destroyed view.
ZRFilterOperationView::~ZRFilterOperationView() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

const phone::Json& ZRFilterOperationView::filterList() {
    // A list that could not be read is stored as an empty array, so the strip is empty and the
    // file is not tried again during the life of this view.
    if (!filterList_) {
        if (!filterService_) filterService_.emplace();
        filterList_ = filterService_->getFilterList().value_or(phone::Json::array());
    }
    return *filterList_;
}

void ZRFilterOperationView::setUpSubviews() {
    selectIndex_ = 0;
    const double width = bounds().size.width, height = bounds().size.height;
    const double screenW = phone::Screen::main().bounds().size.width;
    const double g = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 0 : (screenW < 375 ? 20 : 30);
    // Centres the block of slider row (31), gap and tile strip (54). With a height of 200 and a
    // gap of 30, y is (200 - 31 - 30 - 54) / 2 = 42.5; the strip then runs from 103.5 to 157.5,
    // which leaves 42.5 below it as well.
    const double y = (height - 31 - g - 54) / 2;
    for (auto [x, text] : {std::pair{0.0, "0"}, std::pair{width - 54, "100"}}) {
        auto label = std::make_shared<phone::Label>(phone::Rect(x, y, 54, 31));
        label->setText(text);
        label->setTextAlignment(phone::TextAlignment::Center);
        label->setFont(phone::Font::systemFont(14));
        label->setTextColor(ColorHelper::colorWithHexString("ffffff", 0.6f));
        addSubview(label);
    }
    // Starts and ends where the two 54 wide marks do, hence 108 less than the full width.
    slider_ = std::make_shared<phone::Slider>(phone::Rect(54, 0, width - 108, 31));
    slider_->setCenter(phone::Point(width / 2, y + 31 / 2.0));
    slider_->setContinuous(true);
    slider_->setThumbImage(phone::imageNamed("slider"));
    slider_->setMinimumTrackTintColor(ColorHelper::colorWithHexString("febb41"));
    slider_->setMaximumTrackTintColor(ColorHelper::colorWithHexString("535353"));
    slider_->setMinimumValue(0);
    slider_->setMaximumValue(1.5);
    slider_->setValue(0);
    slider_->setAccessibilityLabel("滤镜强度");
    slider_->addAction(phone::ControlEventValueChanged, [this](phone::Control& c) { sliderDidChange(static_cast<phone::Slider&>(c)); });
    addSubview(slider_);

    auto layout = std::make_shared<phone::CollectionViewFlowLayout>();
    layout->itemSize = phone::Size(54, 54);
    layout->minimumLineSpacing = 8;
    layout->minimumInteritemSpacing = 0.1;
    layout->scrollDirection = phone::CollectionViewScrollDirection::Horizontal;
    layout->sectionInset = phone::EdgeInsets(0, 15, 0, 15);
    collectionView_ = std::make_shared<phone::CollectionView>(phone::Rect(0, slider_->frame().maxY() + g, width, 54), layout);
    collectionView_->setBackgroundColor(phone::Color(0, 0, 0, 0));
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->registerCellFactory(ZRFilterCollectionViewCell::kReuseIdentifier,
                                         [](const std::string&) { return std::make_shared<ZRFilterCollectionViewCell>(); });
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    addSubview(collectionView_);
    // Row 0 equals selectIndex_, so even if this selection reached didSelectItemAtIndexPath it
    // would return there without raising an event.
    collectionView_->selectItemAtIndexPath(phone::IndexPath(0, 0), true, phone::CollectionViewScrollPosition::None);
}

int ZRFilterOperationView::numberOfItemsInSection(phone::CollectionView&, int) {
    return static_cast<int>(filterList().size());
}

phone::CollectionViewCellPtr ZRFilterOperationView::cellForItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRFilterCollectionViewCell>(
        cv.dequeueReusableCellWithReuseIdentifier(ZRFilterCollectionViewCell::kReuseIdentifier, p));
    const phone::Json& entry = filterList()[static_cast<size_t>(p.row)];
    // An entry that is not an object counts as one without a preview: its tile stays blank, but
    // keeps its place so that rows and list indexes still match.
    const std::string preview = entry.is_object() ? entry.value("filter_preview_image", std::string()) : std::string();
    cell->imageView()->setImage(preview.empty() ? nullptr : phone::imageNamed(preview));
    cell->selectFlagView()->setHidden(p.row != selectIndex_);
    if (entry.is_object()) cell->setAccessibilityLabel(entry.value("filter_name", preview));
    return cell;
}

std::string ZRFilterOperationView::lookupTableAt(int64_t index) {
    const phone::Json& list = filterList();
    // An index outside the list, an entry that is not an object and an entry without the key all
    // give the empty name, the same as the entry without a filter.
    if (index < 0 || index >= static_cast<int64_t>(list.size()) || !list[static_cast<size_t>(index)].is_object()) return {};
    return list[static_cast<size_t>(index)].value("filter_lookup_table", std::string());
}

void ZRFilterOperationView::didSelectItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) {
    // A second tap on the chosen tile keeps the strength the user has set and raises no event.
    if (p.row == selectIndex_) return;
    selectIndex_ = p.row;
    slider_->setValue(p.row == 0 ? 0.0 : 1.0);
    // The reload asks for the tiles again, and each compares its row with selectIndex_. The index
    // therefore has to be set first, or the ring would stay on the old tile.
    cv.reloadData();
    // Carries the table name only; the strength just put on the slider is not part of this event.
    routerEventWithName(ZRBeautifyFilterTypeEvent, {ZRBeautifyFilterNameKey(lookupTableAt(p.row))});
}

// The payload key holds a double, so the narrowed value is widened again: 0.1 arrives as about
// 0.1000000015.
void ZRFilterOperationView::sliderDidChange(phone::Slider& slider) {
    // The strength travels as a single-precision value.
    routerEventWithName(ZRBeautifyFilterDegreeEvent, {ZRBeautifyFilterDegreeKey(static_cast<float>(slider.value())),
                                                      ZRBeautifyFilterNameKey(lookupTableAt(selectIndex_))});
}
