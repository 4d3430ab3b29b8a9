/*
 * Lays items out in lines and keeps cells just for those that meet the visible bounds.
 * computeLayout asks the data source and delegate for counts, sizes and spacings and stores the
 * item rectangles in frames_, in content coordinates; layoutCells compares these with bounds() and
 * trades cells with the pool cells_. Scrolling repeats the second step alone, while a new size or
 * layout repeats both. Loading is lazy: setDataSource clears loaded_, and the next layout pass or
 * query runs reloadData. At most one item is selected, and its path is kept apart from the cells,
 * so the selection outlives them.
 */
#include "phone/ui/CollectionView.h"

#include <algorithm>

#include "phone/ui/UiError.h"

namespace phone {

CollectionViewCell::CollectionViewCell(const Rect& frame) : View(frame) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setBackgroundColor(Color(0, 0, 0, 0));
    addSubview(contentView_);
}

// The content view fills the cell whatever size the layout gives it.
void CollectionViewCell::layoutSubviews() { contentView_->setFrame(bounds()); }

// A null layout is replaced by a default one, so layout_ can be used without a check.
CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::~CollectionView() = default;

// Null keeps the present layout but still lays out again. The layout object is shared and its
// fields are plain data, so a change to them takes effect only after this call, invalidateLayout
// or another recomputation.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
    if (layout) layout_ = std::move(layout);
    invalidateLayout();
}

void CollectionView::invalidateLayout() {
    // Before the first load there is nothing to redo; reloadData will compute the layout anyway.
    if (!loaded_) return;
    computeLayout();
    layoutCells();
}

// Asks nothing of the new source yet. The next layout pass or query loads it.
void CollectionView::setDataSource(CollectionViewDataSource* ds) {
    dataSource_ = ds;
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(CollectionViewDelegate* d) {
    delegate_ = d;
    // The base class needs the same object for its scroll callbacks; the typed pointer here serves
    // the item callbacks. The layout is redone because the delegate's sizes and spacings override
    // the layout's.
    ScrollView::setDelegate(d);
    invalidateLayout();
}

void CollectionView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    cells_.registerFactory(identifier, std::move(factory));
}

CollectionViewCellPtr CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                             const IndexPath&) {
    CollectionViewCellPtr cell = cells_.dequeue(identifier);
    if (!cell && !cells_.hasFactory(identifier)) {
        throwUiError(UiError::UnregisteredReuseIdentifier,
                     "no cell is registered for the reuse identifier \"" + identifier + "\"");
    }
    if (!cell) throwUiError(UiError::NoCell, "the cell factory of \"" + identifier + "\" made no cell");
    // A cell fresh from a factory gets its identifier here; one that already has an identifier
    // keeps it.
    if (cell->reuseIdentifier_.empty()) cell->reuseIdentifier_ = identifier;
    return cell;
}

// Lets the const queries load on demand. Without a data source it does nothing, and they answer
// from the frames at hand.
void CollectionView::ensureLoaded() const {
    if (!loaded_ && dataSource_) const_cast<CollectionView*>(this)->reloadData();
}

const ReusePool<CollectionViewCell>& CollectionView::laidOutCells() {
    ensureLoaded();
    layoutIfNeeded();
    return cells_;
}

void CollectionView::reloadData() {
    // Set before anything else, because the calls below and callbacks of the data source can reach
    // ensureLoaded, which would otherwise start this load again without end.
    loaded_ = true;
    cells_.recycleAll();
    highlighted_.reset();
    computeLayout();
    // The selection survives a reload as long as its path still has an item; a zero rect means it
    // has none. This needs the new frames, so it follows computeLayout, and it precedes
    // layoutCells, which marks the selected cell.
    if (selected_ && frameForItemAtIndexPath(*selected_) == Rect()) selected_.reset();
    layoutCells();
}

int CollectionView::numberOfSections() const {
    ensureLoaded();
    return int(frames_.size());
}

int CollectionView::numberOfItemsInSection(int section) const {
    ensureLoaded();
    return section >= 0 && section < int(frames_.size()) ? int(frames_[section].size()) : 0;
}

// Fills frames_ section by section. The arithmetic is written once for both directions: horizontal
// decides which of width and height counts as along or across. It touches no cells, so layoutCells
// has to follow.
void CollectionView::computeLayout() {
    frames_.clear();
    // Noted so that layoutSubviews recomputes when the size changes but not when only the origin
    // moves.
    laidOutSize_ = bounds().size;
    if (!dataSource_) {
        setContentSize(Size());
        return;
    }
    bool horizontal = layout_->scrollDirection == CollectionViewScrollDirection::Horizontal;
    Size view = bounds().size;
    int sections = std::max(0, dataSource_->numberOfSectionsInCollectionView(*this));
    // `along` runs in the scroll direction, `across` over the lines.
    double along = 0;
    double maxAcross = horizontal ? view.height : view.width;
    for (int s = 0; s < sections; ++s) {
        EdgeInsets in = layout_->sectionInset;
        double lineSpacing = layout_->minimumLineSpacing, itemSpacing = layout_->minimumInteritemSpacing;
        if (delegate_) {
            if (auto v = delegate_->insetForSectionAtIndex(*this, s)) in = *v;
            if (auto v = delegate_->minimumLineSpacingForSectionAtIndex(*this, s)) lineSpacing = *v;
            if (auto v = delegate_->minimumInteritemSpacingForSectionAtIndex(*this, s)) itemSpacing = *v;
        }
        int items = std::max(0, dataSource_->numberOfItemsInSection(*this, s));
        std::vector<Size> sizes(items, layout_->itemSize);
        if (delegate_) {
            for (int i = 0; i < items; ++i) {
                if (auto v = delegate_->sizeForItemAtIndexPath(*this, IndexPath(i, s))) sizes[i] = *v;
            }
        }
        double startAcross = horizontal ? in.top : in.left;
        // The content inset across the lines narrows them too, as the platform's layout does.
        const EdgeInsets ci = contentInset();
        double room = maxAcross - (horizontal ? in.top + in.bottom : in.left + in.right) -
                      (horizontal ? ci.top + ci.bottom : ci.left + ci.right);
        auto acrossOf = [&](Size z) { return horizontal ? z.height : z.width; };
        auto alongOf = [&](Size z) { return horizontal ? z.width : z.height; };
        std::vector<Rect> frames(items);
        double lineStart = along + (horizontal ? in.left : in.top);
        double lineEnd = lineStart;
        int i = 0;
        // The spacing and length of the last full line: a shorter last line keeps its places,
        // so that a grid's last row stands in its columns.
        double fullGap = -1;
        int fullCount = 0;
        while (i < items) {
            // Gather one line: as many items as fit across (at least one).
            int first = i;
            // The first item is taken even if it is wider than the room, so the loop always moves
            // on.
            double used = acrossOf(sizes[i]);
            double thickness = alongOf(sizes[i]);
            ++i;
            // The small tolerance keeps rounding errors from pushing out an item that fits
            // exactly.
            while (i < items && used + itemSpacing + acrossOf(sizes[i]) <= room + 1e-9) {
                used += itemSpacing + acrossOf(sizes[i]);
                thickness = std::max(thickness, alongOf(sizes[i]));
                ++i;
            }
            int n = i - first;
            // Spare room is shared among the gaps. With a room of 350, items of 100 and a spacing
            // of 10, three items use 320, the gap becomes 10 + 30 / 2 = 25 and they start at 0,
            // 125 and 250. A lone item is centred, at 125.
            double gap = n > 1 ? itemSpacing + std::max(0.0, room - used) / (n - 1) : 0;
            double pos = n > 1 ? startAcross : startAcross + std::max(0.0, room - used) / 2;
            // A shorter last line takes over the gap of the last line that had several items: in
            // that example a fourth item starts at 0, under the first, not at 125. A fullGap of -1
            // means there was no such line in this section.
            if (i == items && fullCount > n && fullGap >= 0) {
                gap = fullGap;
                pos = startAcross;
            } else if (n > 1) {
                fullGap = gap;
                fullCount = n;
            }
            for (int k = first; k < i; ++k) {
                Size z = sizes[k];
                // Items shorter than the line sit in its middle.
                double off = (thickness - alongOf(z)) / 2;
                frames[k] = horizontal ? Rect(lineStart + off, pos, z.width, z.height)
                                       : Rect(pos, lineStart + off, z.width, z.height);
                pos += acrossOf(z) + gap;
            }
            lineEnd = lineStart + thickness;
            // Line spacing goes between lines, not after the last one.
            if (i < items) lineStart = lineEnd + lineSpacing;
        }
        // An empty section still takes up its two insets. With insets of 5, two lines of 100 and a
        // line spacing of 10, the lines start at 5 and 115 and the section ends at 215 + 5 = 220.
        along = (items ? lineEnd : lineStart) + (horizontal ? in.right : in.bottom);
        frames_.push_back(std::move(frames));
    }
    setContentSize(horizontal ? Size(along, view.height) : Size(view.width, along));
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& p) const {
    ensureLoaded();
    if (p.section < 0 || p.section >= int(frames_.size()) || p.row < 0 || p.row >= int(frames_[p.section].size())) {
        return Rect();
    }
    return frames_[p.section][p.row];
}

// Searches in section and item order, so the first match wins where frames overlap. A point in a
// gap or inset gives nullopt.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point pt) const {
    ensureLoaded();
    for (int s = 0; s < int(frames_.size()); ++s) {
        for (int i = 0; i < int(frames_[s].size()); ++i) {
            if (frames_[s][i].contains(pt)) return IndexPath(i, s);
        }
    }
    return std::nullopt;
}

// Null for an item out of view, since only visible items have cells.
CollectionViewCellPtr CollectionView::cellForItemAtIndexPath(const IndexPath& p) { return laidOutCells().inUseAt(p); }

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    return cells_.indexPathOf(cell);
}

std::vector<CollectionViewCellPtr> CollectionView::visibleCells() { return laidOutCells().viewsInUse(); }

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() { return laidOutCells().indexPathsInUse(); }

// Each position moves one axis and leaves the other where it is. The result is clamped to the
// scroll limits, so an item near the end may not reach the asked place: if the greatest y is 600,
// an item at 900 asked to the top stops at 600.
void CollectionView::scrollToItemAtIndexPath(const IndexPath& p, CollectionViewScrollPosition position, bool animated) {
    Rect f = frameForItemAtIndexPath(p);
    if (f == Rect()) return;
    Rect b = bounds();
    Point o = b.origin;
    switch (position) {
        case CollectionViewScrollPosition::Top: o.y = f.minY(); break;
        case CollectionViewScrollPosition::CenteredVertically: o.y = f.midY() - b.height() / 2; break;
        case CollectionViewScrollPosition::Bottom: o.y = f.maxY() - b.height(); break;
        case CollectionViewScrollPosition::Left: o.x = f.minX(); break;
        case CollectionViewScrollPosition::CenteredHorizontally: o.x = f.midX() - b.width() / 2; break;
        case CollectionViewScrollPosition::Right: o.x = f.maxX() - b.width(); break;
        case CollectionViewScrollPosition::None:
            scrollRectToVisible(f, animated);
            return;
    }
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    o = {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
    setContentOffset(o, animated);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return selected_ ? std::vector<IndexPath>{*selected_} : std::vector<IndexPath>{};
}

// Works for items out of view too: there is no cell to mark then, but the path is stored and
// layoutCells marks the cell when it appears. An unknown path leaves the old selection alone.
void CollectionView::selectItemAtIndexPath(const IndexPath& p, bool animated, CollectionViewScrollPosition position) {
    if (frameForItemAtIndexPath(p) == Rect()) return;
    if (selected_ && *selected_ != p) deselectItemAtIndexPath(*selected_, false);
    selected_ = p;
    if (auto cell = cells_.inUseAt(p)) cell->setSelected(true);
    if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(p, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& p, bool) {
    // Only the path now selected can be deselected; for others the call has no effect.
    if (selected_ != p) return;
    selected_.reset();
    if (auto cell = cells_.inUseAt(p)) cell->setSelected(false);
}

std::size_t CollectionView::cellCount() const { return cells_.count(); }

void CollectionView::layoutCells() {
    if (!loaded_ || !dataSource_) return;
    Rect view = bounds();
    std::vector<IndexPath> wanted;
    for (int s = 0; s < int(frames_.size()); ++s) {
        for (int i = 0; i < int(frames_[s].size()); ++i) {
            const Rect& f = frames_[s][i];
            // Strict comparisons: an item that merely touches the edge of the view gets no cell.
            if (f.maxX() > view.minX() && f.minX() < view.maxX() && f.maxY() > view.minY() && f.minY() < view.maxY()) {
                wanted.push_back(IndexPath(i, s));
            }
        }
    }
    // Cells that went out of view are given back first, so the data source can dequeue them for
    // the items coming in. binary_search needs sorted paths, which the loops above supply by going
    // section by section and item by item.
    cells_.recycleAll([&](const IndexPath& p) { return std::binary_search(wanted.begin(), wanted.end(), p); });
    for (const auto& p : wanted) {
        const Rect& f = frames_[p.section][p.row];
        if (auto shown = cells_.inUseAt(p)) {
            // Cells that stay are not fetched again, and are moved only if their frame changed,
            // which keeps scrolling cheap.
            if (shown->frame() != f) shown->setFrame(f);
            continue;
        }
        CollectionViewCellPtr cell = dataSource_->cellForItemAtIndexPath(*this, p);
        if (!cell) throwUiError(UiError::NoCell, "the data source gave no cell for an item");
        cell->setFrame(f);
        // Set either way, because a reused cell may carry the state of its former item.
        cell->setSelected(selected_ == p);
        addSubview(cell);
        cells_.use(p, cell);
        // Told last, when the cell has its frame and is entered in the pool, so that
        // indexPathForCell already finds it.
        if (delegate_) delegate_->willDisplayCell(*this, *cell, p);
    }
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (!loaded_) {
        // reloadData also places the cells, so the pass ends here.
        if (dataSource_) reloadData();
        return;
    }
    if (bounds().size != laidOutSize_) computeLayout();
    layoutCells();
}

// Frames are in content coordinates and stay valid while scrolling; only the set of visible cells
// changes.
void CollectionView::contentOffsetDidChange() { layoutCells(); }

// Returns true when the tap hit an item, even if the delegate refuses the selection, and false
// when selection is off or no item was hit. Tapping the selected item again keeps it selected and
// calls didSelect once more.
bool CollectionView::handleTap(Point p) {
    if (!allowsSelection_) return false;
    auto ip = indexPathForItemAtPoint(p);
    if (!ip) return false;
    if (delegate_ && !delegate_->shouldSelectItemAtIndexPath(*this, *ip)) return true;
    if (selected_ && *selected_ != *ip) {
        // Copied because deselecting clears selected_, while the delegate still has to be given
        // the path.
        IndexPath old = *selected_;
        deselectItemAtIndexPath(old, false);
        if (delegate_) delegate_->didDeselectItemAtIndexPath(*this, old);
    }
    selectItemAtIndexPath(*ip, false, CollectionViewScrollPosition::None);
    if (delegate_) delegate_->didSelectItemAtIndexPath(*this, *ip);
    return true;
}

void CollectionView::touchDidBegin(Point p) {
    if (!allowsSelection_) return;
    auto ip = indexPathForItemAtPoint(p);
    if (!ip) return;
    if (auto cell = cells_.inUseAt(*ip)) {
        cell->setHighlighted(true);
        // Remembered by path, not by cell, as the cell may go to another item before the touch
        // ends.
        highlighted_ = ip;
    }
}

void CollectionView::touchDidFinish() {
    if (!highlighted_) return;
    // If the item has scrolled out of view it has no cell here, and only the path is cleared.
    if (auto cell = cells_.inUseAt(*highlighted_)) cell->setHighlighted(false);
    highlighted_.reset();
}

}  // namespace phone
