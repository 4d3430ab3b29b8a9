#pragma once
// A grid of items over a scroll view, placed by a flow layout: items fill lines (rows when
// scrolling vertically, columns when scrolling horizontally) with the minimum line and
// inter-item spacings, each section inset, one section after another in the scroll direction.
// A horizontal layout fills each column top to bottom before the next, so a section as wide as
// the view with two rows of four is a page read column by column: items 0 and 1 form the first
// column, 2 and 3 the second. A line with more than one item spreads them over its width (one
// item is centred); a section's last line, when shorter than the full one before it, keeps that
// line's places (a grid's last row stands in its columns). The content inset across the lines
// narrows them. The delegate's sizes, insets and spacings win over the layout's.
//
// Cells are reused as in TableView (phone/ui/ReusePool.h). The data source and delegate are not
// owned.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/ui/IndexPath.h"
#include "phone/ui/ReusePool.h"
#include "phone/ui/ScrollView.h"

namespace phone {

class CollectionView;

class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(const Rect& frame = Rect(0, 0, 50, 50));
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_.get(); }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; setNeedsDisplay(); }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    friend class CollectionView;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

enum class CollectionViewScrollDirection { Vertical, Horizontal };
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

class CollectionViewFlowLayout {
public:
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual CollectionViewCellPtr cellForItemAtIndexPath(CollectionView&, const IndexPath& indexPath) = 0;
};

// The delegate, with the flow layout's per-item and per-section overrides (nullopt: the layout's).
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

class CollectionView : public ScrollView {
public:
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
    // Lays the items out again with the (changed or new) layout.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);
    void invalidateLayout();
    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* ds);
    CollectionViewDelegate* collectionDelegate() const { return delegate_; }
    void setDelegate(CollectionViewDelegate* d);

    using CellFactory = std::function<CollectionViewCellPtr(const std::string& identifier)>;
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    // From the identifier's reuse queue or its factory; an identifier with neither throws
    // UiError::UnregisteredReuseIdentifier, a factory that makes no cell UiError::NoCell.
    CollectionViewCellPtr dequeueReusableCellWithReuseIdentifier(const std::string& identifier, const IndexPath& p);

    void reloadData();
    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;
    // Where the layout puts the item (content coordinates); a zero rect for an unknown item.
    Rect frameForItemAtIndexPath(const IndexPath& p) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point p) const;
    CollectionViewCellPtr cellForItemAtIndexPath(const IndexPath& p);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    std::vector<CollectionViewCellPtr> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    void scrollToItemAtIndexPath(const IndexPath& p, CollectionViewScrollPosition position, bool animated);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // Without telling the delegate; CollectionViewScrollPosition::None does not scroll.
    void selectItemAtIndexPath(const IndexPath& p, bool animated, CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& p, bool animated);

    std::size_t cellCount() const;
    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    bool handleTap(Point p) override;
    void touchDidBegin(Point p) override;
    void touchDidFinish() override;

private:
    void ensureLoaded() const;
    // The cells once the data is loaded and laid out (what the queries answer from).
    const ReusePool<CollectionViewCell>& laidOutCells();
    void computeLayout();
    void layoutCells();

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    bool loaded_ = false;
    Size laidOutSize_{-1, -1};
    std::vector<std::vector<Rect>> frames_;  // per section, per item
    ReusePool<CollectionViewCell> cells_{prepareCellForReuse<CollectionViewCell>};
    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
};

}  // namespace phone
