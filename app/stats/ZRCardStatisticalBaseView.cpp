/*
 * Lays out the three bands of a statistics page and serves as data source and delegate of the
 * paging week collection in the middle one. Setters store the week data and reload the collection,
 * which then asks back here for the number of pages and for each cell. A flag switches the whole
 * page between value charts and weight charts, and it decides which array is counted and which
 * cell class is used. Subclasses write the texts and call setUpDateLabel and pageIndexOfCollection
 * to follow the week on show.
 */
#include "app/stats/ZRCardStatisticalBaseView.h"

#include <cmath>

#include "app/Services/ZRStepCountStatisticalService.h"
#include "app/stats/ZRCardStatisticalCollectionViewCell.h"
#include "app/stats/ZRChartParts.h"
#include "app/stats/ZRWeightStatisticalCollectionViewCell.h"
#include "phone/ui/Screen.h"

ZRCardStatisticalBaseView::ZRCardStatisticalBaseView(const phone::Rect& frame) : phone::View(frame) { setUpSubViews(frame); }

// The collection keeps plain pointers to this page and is itself shared through an accessor, so it
// may live longer. Both links are cut before the page goes.
ZRCardStatisticalBaseView::~ZRCardStatisticalBaseView() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

std::shared_ptr<phone::Label> ZRCardStatisticalBaseView::createLabelWith(const phone::Rect& frame, double fontSize,
                                                                         const phone::Color& color) {
    auto label = std::make_shared<phone::Label>(frame);
    label->setFont(phone::Font::systemFont(fontSize));
    label->setBackgroundColor(phone::Color::clear());
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setTextColor(color);
    return label;
}

void ZRCardStatisticalBaseView::setUpSubViews(const phone::Rect&) {
    const auto screen = phone::Screen::main().bounds().size;
    const double w = screen.width, h = screen.height;
    setBackgroundColor(ZRChartParts::ringBackground());
    // The middle band takes a quarter of the height and the top band half of the rest plus 10. For
    // a height of 640 that gives 250 for the top, 160 for the middle and 250 - 80 = 170 for the
    // bottom, which ends at 580.
    const double t = (h - h * 0.25) * 0.5 + 10;
    topView_ = std::make_shared<phone::View>(phone::Rect(0, 0, w, t));
    ceterView_ = std::make_shared<phone::View>(phone::Rect(0, t, w, h * 0.25));
    buttomView_ = std::make_shared<phone::View>(phone::Rect(0, t + h * 0.25, w, t - 80));
    for (auto& band : {topView_, ceterView_, buttomView_}) {
        band->setBackgroundColor(phone::Color::clear());
        addSubview(band);
    }
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(80, 70, w - 160, 23));
    titleLabel_->setBackgroundColor(phone::Color::clear());
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setFont(phone::Font::boldSystemFont(23));
    titleLabel_->setTextColor(ZRChartParts::grey(0.8));
    titleLabel_->setText("统计");
    topView_->addSubview(titleLabel_);
    dateLabel_ = createLabelWith(phone::Rect(0, 70 + 23 + 12, w, 13), 13, ZRChartParts::grey(0.6));
    dateLabel_->setText("2016.01.01~2016.12.31");
    topView_->addSubview(dateLabel_);
    auto layout = std::make_shared<phone::CollectionViewFlowLayout>();
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    // A cell is exactly as large as the band, so with zero spacing one paging step is one week.
    layout->itemSize = ceterView_->frame().size;
    layout->scrollDirection = phone::CollectionViewScrollDirection::Horizontal;
    collectionView_ = std::make_shared<phone::CollectionView>(ceterView_->bounds(), layout);
    collectionView_->setBackgroundColor(phone::Color::clear());
    // Handing out this during construction works because the data members already hold their
    // initial values, so the page reports zero items.
    collectionView_->setDelegate(this);
    collectionView_->setDataSource(this);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setPagingEnabled(true);
    collectionView_->setBounces(false);
    // At this point isWeightPage_ is still false, so the value cell is registered first; a weight
    // page adds its own through setIsWeightPage.
    registerCells();
    ceterView_->addSubview(collectionView_);
}

void ZRCardStatisticalBaseView::registerCells() {
    if (isWeightPage_)
        collectionView_->registerCellFactory(ZRWeightStatisticalCollectionViewCell::kIdentifier, [](const std::string&) {
            return std::make_shared<ZRWeightStatisticalCollectionViewCell>();
        });
    else
        collectionView_->registerCellFactory(ZRCardStatisticalCollectionViewCell::kIdentifier, [](const std::string&) {
            return std::make_shared<ZRCardStatisticalCollectionViewCell>();
        });
}

void ZRCardStatisticalBaseView::setIsWeightPage(bool weightPage) {
    isWeightPage_ = weightPage;
    // The factory for the new cell kind has to be known before the reload, because
    // cellForItemAtIndexPath dequeues by the identifier that matches the flag.
    registerCells();
    collectionView_->reloadData();
}

// Keeps the converted pages, not the ones passed in, so sourceDataArr() returns data already
// scaled to the plot height.
void ZRCardStatisticalBaseView::setSourceDataArr(const phone::Json& pages) {
    if (statisticalType == 2)
        sourceDataArr_ = ZRStepCountStatisticalService::reconstructionDataArr(pages, targetStepCountArr,
                                                                             ZRStatisticalService::chartPlotHeight());
    else
        sourceDataArr_ = ZRStatisticalService::reconstructionDataArr(pages, ZRStatisticalService::chartPlotHeight());
    collectionView_->reloadData();
}

void ZRCardStatisticalBaseView::setWeightDataArr(const WeightPages& pages) {
    weightDataArr_ = pages;
    collectionView_->reloadData();
}

void ZRCardStatisticalBaseView::setUpDateLabel(size_t index) {
    if (index >= dateArr.size()) return;
    const auto& week = dateArr[index];
    // Entry 0 is not part of the shown range, so at least two entries are needed; otherwise the
    // old text stays.
    if (week.size() < 2) return;
    std::string start = week[1];
    // A list of nine has an extra entry at each end, so the range runs from index 1 to index 7. A
    // shorter list, say of five, ends at its last entry, index 4.
    std::string end = week.size() == 9 ? week[week.size() - 2] : week.back();
    std::string text = start + "~" + end;
    for (auto& c : text)
        if (c == '-') c = '.';
    dateLabel_->setText(text);
}

size_t ZRCardStatisticalBaseView::pageIndexOfCollection() const {
    double w = phone::Screen::main().bounds().size.width;
    double x = collectionView_->contentOffset().x;
    // The test for zero comes first because a negative offset must not be cast to size_t. At a
    // width of 375 an offset of 750 gives page 2, and 400, between two pages, is rounded up to 2
    // as well.
    return x <= 0 ? 0 : static_cast<size_t>(std::ceil(x / w));
}

int ZRCardStatisticalBaseView::numberOfItemsInSection(phone::CollectionView&, int) {
    return static_cast<int>(isWeightPage_ ? weightDataArr_.size() : sourceDataArr_.size());
}

std::optional<phone::Size> ZRCardStatisticalBaseView::sizeForItemAtIndexPath(phone::CollectionView&, const phone::IndexPath&) {
    return ceterView_->frame().size;
}

phone::CollectionViewCellPtr ZRCardStatisticalBaseView::cellForItemAtIndexPath(phone::CollectionView& view,
                                                                               const phone::IndexPath& indexPath) {
    const size_t r = static_cast<size_t>(indexPath.row);
    if (isWeightPage_) {
        // The static cast relies on registerCells having tied this identifier to this cell class.
        auto cell = std::static_pointer_cast<ZRWeightStatisticalCollectionViewCell>(
            view.dequeueReusableCellWithReuseIdentifier(ZRWeightStatisticalCollectionViewCell::kIdentifier, indexPath));
        cell->minWeightValue = minWeightValue;
        cell->maxWeightValue = maxWeightValue;
        cell->setBackgroundColor(phone::Color::clear());
        // Comes after the limits are set on the cell; a row past the data gets an empty week.
        cell->initChartLineView(static_cast<int64_t>(r), r < weightDataArr_.size() ? weightDataArr_[r] : WeightPages::value_type{});
        return cell;
    }
    auto cell = std::static_pointer_cast<ZRCardStatisticalCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(ZRCardStatisticalCollectionViewCell::kIdentifier, indexPath));
    // The arrays may be shorter than the number of pages or not filled for this kind of page. Each
    // field is still written with a fallback, since a reused cell would otherwise keep the values
    // of another week.
    cell->targetStepCountArr = targetStepCountArr.is_array() && r < targetStepCountArr.size() ? targetStepCountArr[r] : phone::Json();
    cell->avgCalorie = r < avgCalorieArr.size() ? avgCalorieArr[r] : 0;
    cell->avgDistance = r < avgRunningDistanceArr.size() ? avgRunningDistanceArr[r] : 0;
    cell->statisticalType = statisticalType;
    // Must be the last step: it builds the chart from the fields set above, and changing them
    // later does not reach that chart.
    cell->initChartLineView(r < sourceDataArr_.size() ? sourceDataArr_[r] : phone::Json::array());
    return cell;
}

void ZRCardStatisticalBaseView::layoutSubviews() {
    phone::View::layoutSubviews();
    size_t count = isWeightPage_ ? weightDataArr_.size() : sourceDataArr_.size();
    // Also protects count - 1 below, which would wrap round for an empty page.
    if (count == 0) return;
    // The cells get their places first, so that the jump to the last item has a position to go to.
    // It is not animated.
    collectionView_->layoutIfNeeded();
    collectionView_->selectItemAtIndexPath(phone::IndexPath::forItem(static_cast<int>(count - 1), 0), false,
                                           phone::CollectionViewScrollPosition::Right);
}
