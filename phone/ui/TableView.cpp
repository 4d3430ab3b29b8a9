/*
 * Shows a data source's rows while keeping cells only for those in sight. measureSection() asks
 * for counts and heights, restack() turns them into positions and the content size, and
 * layoutCells() compares these with the bounds to recycle, fetch and place cells before
 * layoutHeaders() does the like for headers and footers. Loading is lazy: the first layout or
 * query with a data source set runs reloadData(). The data source must hold a row change before
 * the table is told of it, because the table asks it again at once.
 */
#include "phone/ui/TableView.h"

#include <algorithm>

#include "phone/ui/Animation.h"
#include "phone/ui/UiError.h"

namespace phone {

namespace {
constexpr double kFadeDuration = 0.3;
}

// The section's lower edge, footer included. It reads the section's top and the last row's top, so
// it holds only once restack() has set them. A section at 100 with a header of 20, two rows of 44
// and a footer of 10 ends at 120 + 88 + 10 = 218.
double TableView::Section::bottom() const {
    double rows = rowTops.empty() ? top + header : rowTops.back() + rowHeights.back();
    return rows + footer;
}

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    bool grouped = style == TableViewStyle::Grouped;
    headerHeight_ = footerHeight_ = grouped ? kGroupedSectionHeaderHeight : kPlainSectionHeaderHeight;
    setBackgroundColor(grouped ? Color(0.94, 0.94, 0.96) : Color(1, 1, 1));
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

// Only marks the table as unloaded; the new source is first asked at the next layout or by a query
// that calls ensureLoaded().
void TableView::setDataSource(TableViewDataSource* ds) {
    dataSource_ = ds;
    loaded_ = false;
    setNeedsLayout();
}

// The scroll view gets the same object for its own callbacks. A loaded table reloads because
// heights and header views may come from the delegate.
void TableView::setDelegate(TableViewDelegate* d) {
    tableDelegate_ = d;
    ScrollView::setDelegate(d);
    if (loaded_) reloadData();
}

// These setters reload only a table that has loaded, so setting up a new one asks the data source
// nothing. A reload also clears the selection.
void TableView::setRowHeight(double h) { rowHeight_ = h; if (loaded_) reloadData(); }
void TableView::setSectionHeaderHeight(double h) { headerHeight_ = h; if (loaded_) reloadData(); }
void TableView::setSectionFooterHeight(double h) { footerHeight_ = h; if (loaded_) reloadData(); }

void TableView::setTableHeaderView(ViewPtr v) {
    if (tableHeader_) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(v);
    if (tableHeader_) addSubview(tableHeader_);
    if (loaded_) reloadData();
}

void TableView::setTableFooterView(ViewPtr v) {
    if (tableFooter_) tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(v);
    if (tableFooter_) addSubview(tableFooter_);
    if (loaded_) reloadData();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; if (loaded_) reloadData(); }
void TableView::setSeparatorColor(const Color& c) { separatorColor_ = c; if (loaded_) reloadData(); }
void TableView::setSeparatorInset(const EdgeInsets& e) { separatorInset_ = e; if (loaded_) reloadData(); }

// --- reuse ---

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    cells_.registerFactory(identifier, std::move(factory));
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    TableViewCellPtr cell = cells_.dequeue(identifier);
    if (cell && cell->reuseIdentifier_.empty()) cell->reuseIdentifier_ = identifier;
    return cell;
}

// Throws where the form without a path returns null, with separate errors for an identifier that
// has no factory and for a factory that made nothing.
TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath&) {
    TableViewCellPtr cell = dequeueReusableCellWithIdentifier(identifier);
    if (!cell && !cells_.hasFactory(identifier)) {
        throwUiError(UiError::UnregisteredReuseIdentifier,
                     "no cell is registered for the reuse identifier \"" + identifier + "\"");
    }
    if (!cell) throwUiError(UiError::NoCell, "the cell factory of \"" + identifier + "\" made no cell");
    return cell;
}

void TableView::registerHeaderFooterFactory(const std::string& identifier, HeaderFooterFactory factory) {
    headerFooters_.registerFactory(identifier, std::move(factory));
}

ViewPtr TableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier) {
    ViewPtr v = headerFooters_.dequeue(identifier);
    if (v) headerFooterIds_[v.get()] = identifier;
    return v;
}

void TableView::enqueueHeaderFooter(const ViewPtr& view) {
    auto id = headerFooterIds_.find(view.get());
    headerFooters_.enqueue(id == headerFooterIds_.end() ? std::string() : id->second, view);
}

std::size_t TableView::cellCount() const { return cells_.count(); }

// --- data and geometry ---

int TableView::numberOfRowsInSection(int section) const {
    ensureLoaded();
    if (section < 0 || section >= int(sections_.size())) return 0;
    return int(sections_[section].rowTops.size());
}

// Lets const queries load the table on first use, hence the cast. Without a data source nothing is
// loaded.
void TableView::ensureLoaded() const {
    if (!loaded_ && dataSource_) const_cast<TableView*>(this)->reloadData();
}

const ReusePool<TableViewCell>& TableView::laidOutCells() {
    ensureLoaded();
    layoutIfNeeded();
    return cells_;
}

// Leaves the section's top and its row tops at their initial values, so restack() must follow
// before positions are read.
TableView::Section TableView::measureSection(int s) {
    Section sec;
    bool grouped = style_ == TableViewStyle::Grouped;
    auto pick = [&](std::optional<double> asked, bool hasTitle, double fallback) {
        // A grouped table treats 0 as "the default" (hence 0.1 for almost nothing).
        if (asked && !(grouped && *asked == 0)) return std::max(0.0, *asked);
        // Reached when no usable height was asked for: a plain section without a title gets no
        // space, a grouped one gets the default. A delegate's header view in a plain table
        // therefore shows only if a height above 0 or a title comes with it.
        return hasTitle || grouped ? fallback : 0.0;
    };
    bool headerTitle = dataSource_->titleForHeaderInSection(*this, s).has_value();
    bool footerTitle = dataSource_->titleForFooterInSection(*this, s).has_value();
    sec.header = pick(tableDelegate_ ? tableDelegate_->heightForHeaderInSection(*this, s) : std::nullopt,
                      headerTitle, headerHeight_);
    sec.footer = pick(tableDelegate_ ? tableDelegate_->heightForFooterInSection(*this, s) : std::nullopt,
                      footerTitle, footerHeight_);
    int rows = std::max(0, dataSource_->numberOfRowsInSection(*this, s));
    sec.rowTops.resize(rows);
    sec.rowHeights.resize(rows);
    for (int r = 0; r < rows; ++r) {
        auto h = tableDelegate_ ? tableDelegate_->heightForRowAtIndexPath(*this, IndexPath(r, s)) : std::nullopt;
        sec.rowHeights[r] = std::max(0.0, h ? *h : rowHeight_);
    }
    return sec;
}

void TableView::rebuildGeometry() {
    sections_.clear();
    if (!dataSource_) return;
    int n = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
    for (int s = 0; s < n; ++s) sections_.push_back(measureSection(s));
    restack();
}

// Places everything from top to bottom out of the stored heights, asking neither data source nor
// delegate. With a table header of 50, a section header of 20 and rows of 44, the first two row
// tops are 70 and 114.
void TableView::restack() {
    double w = bounds().width();
    double y = tableHeader_ ? tableHeader_->frame().height() : 0;
    if (tableHeader_) tableHeader_->setFrame(Rect(0, 0, w, y));
    for (auto& sec : sections_) {
        sec.top = y;
        double ry = y + sec.header;
        for (size_t r = 0; r < sec.rowTops.size(); ++r) {
            sec.rowTops[r] = ry;
            ry += sec.rowHeights[r];
        }
        y = sec.bottom();
    }
    if (tableFooter_) {
        double h = tableFooter_->frame().height();
        tableFooter_->setFrame(Rect(0, y, w, h));
        y += h;
    }
    setContentSize(Size(w, y));
    laidOutWidth_ = w;
}

double TableView::contentHeight() const { return contentSize().height; }

void TableView::reloadData() {
    // Set first: the callbacks below may query the table, and ensureLoaded() would otherwise start
    // another reload.
    loaded_ = true;
    cells_.recycleAll();
    for (auto* m : {&headers_, &footers_}) {
        for (auto& [s, v] : *m) enqueueHeaderFooter(v);
        m->clear();
    }
    selected_.reset();
    highlighted_.reset();
    rebuildGeometry();
    layoutCells();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    ensureLoaded();
    for (const auto& p : paths) {
        if (p.section < 0 || p.section >= int(sections_.size()) || p.row < 0 ||
            p.row >= int(sections_[p.section].rowTops.size())) {
            throwUiError(UiError::InvalidIndexPath, "reloading a row the table does not have");
        }
        auto h = tableDelegate_ ? tableDelegate_->heightForRowAtIndexPath(*this, p) : std::nullopt;
        sections_[p.section].rowHeights[p.row] = std::max(0.0, h ? *h : rowHeight_);
        // Giving the cell back makes layoutCells() ask the data source for it again, since only
        // rows without a cell in use are fetched.
        cells_.recycle(p);
        if (animation != TableViewRowAnimation::None) fadeIn_.insert(p);
    }
    restack();
    layoutCells();
}

void TableView::reloadSections(const std::vector<int>& sectionList, TableViewRowAnimation animation) {
    ensureLoaded();
    for (int s : sectionList) {
        if (s < 0 || s >= int(sections_.size()))
            throwUiError(UiError::InvalidIndexPath, "reloading a section the table does not have");
        // The predicate names the cells to keep: those of the other sections.
        cells_.recycleAll([s](const IndexPath& p) { return p.section != s; });
        for (auto* m : {&headers_, &footers_}) {
            auto h = m->find(s);
            if (h != m->end()) {
                enqueueHeaderFooter(h->second);
                m->erase(h);
            }
        }
        sections_[s] = measureSection(s);
        if (animation != TableViewRowAnimation::None) {
            for (int r = 0; r < int(sections_[s].rowTops.size()); ++r) fadeIn_.insert(IndexPath(r, s));
        }
        if (selected_ && selected_->section == s) selected_.reset();
    }
    restack();
    layoutCells();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    ensureLoaded();
    applyUpdate(paths, {});
    // Marked after applyUpdate() has accepted the paths, so a rejected update leaves no fades
    // behind, and before layoutCells(), which uses up the marks.
    if (animation != TableViewRowAnimation::None) {
        for (const auto& p : paths) fadeIn_.insert(p);
    }
    layoutCells();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    ensureLoaded();
    applyUpdate({}, paths);
    layoutCells();
}

// Checks a row update against the data source, which must already hold the new rows, then carries
// the selection over and rebuilds the geometry. The checks come first, so an inconsistent update
// throws before the table's own state changes. Callers follow with layoutCells().
void TableView::applyUpdate(const std::vector<IndexPath>& inserted, const std::vector<IndexPath>& deleted) {
    int n = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
    if (n != int(sections_.size())) {
        throwUiError(UiError::InconsistentUpdate, "the number of sections changed in a row update");
    }
    std::vector<int> expected(n);
    for (int s = 0; s < n; ++s) expected[s] = int(sections_[s].rowTops.size());
    for (const auto& p : deleted) {
        if (p.section < 0 || p.section >= n || p.row < 0 || p.row >= expected[p.section] + 0) {
            throwUiError(UiError::InvalidIndexPath, "deleting a row the table does not have");
        }
        --expected[p.section];
    }
    for (const auto& p : inserted) {
        if (p.section < 0 || p.section >= n)
            throwUiError(UiError::InvalidIndexPath, "inserting into a section the table does not have");
        ++expected[p.section];
    }
    for (int s = 0; s < n; ++s) {
        int now = dataSource_->numberOfRowsInSection(*this, s);
        // The old count, less the deleted and plus the inserted rows: a section of 5 with 1
        // deleted and 3 inserted must now report 7.
        if (now != expected[s]) {
            throwUiError(UiError::InconsistentUpdate, "section " + std::to_string(s) + " has " +
                                                          std::to_string(now) + " rows after the update, " +
                                                          std::to_string(expected[s]) + " expected");
        }
    }
    // The selected row follows its row.
    if (selected_) {
        IndexPath sel = *selected_;
        bool gone = false;
        int shift = 0;
        for (const auto& p : deleted) {
            // Deleted paths use the old numbering, so each is compared with the selected row as it
            // was and the shift is applied afterwards.
            if (p == sel) gone = true;
            else if (p.section == sel.section && p.row < sel.row) --shift;
        }
        sel.row += shift;
        std::vector<IndexPath> ins = inserted;
        // Inserted paths use the new numbering and must be applied in rising order. With row 3
        // selected and row 1 deleted the selection is at 2; an insert at 0 makes it 3, and one at
        // 3 then pushes it to 4.
        std::sort(ins.begin(), ins.end());
        for (const auto& p : ins) {
            if (p.section == sel.section && p.row <= sel.row) ++sel.row;
        }
        if (gone) selected_.reset();
        else selected_ = sel;
    }
    // Cells in use are filed by index path and the paths have shifted, so all go back and are
    // fetched anew.
    cells_.recycleAll();
    rebuildGeometry();
}

// Carries the stored height along with the row instead of asking for heights again. The data
// source must have moved the row already, because layoutCells() fetches the cells from it.
void TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to) {
    ensureLoaded();
    auto valid = [this](const IndexPath& p, int extra) {
        return p.section >= 0 && p.section < int(sections_.size()) && p.row >= 0 &&
               p.row < int(sections_[p.section].rowTops.size()) + extra;
    };
    // In another section the row may also go behind the last one, so an index equal to the count
    // is allowed there; within one section the count does not grow.
    if (!valid(from, 0) || !valid(to, from.section == to.section ? 0 : 1)) {
        throwUiError(UiError::InvalidIndexPath, "moving a row the table does not have");
    }
    double h = sections_[from.section].rowHeights[from.row];
    auto& fs = sections_[from.section];
    fs.rowHeights.erase(fs.rowHeights.begin() + from.row);
    // Only the number of tops matters here, since restack() writes all of them again.
    fs.rowTops.pop_back();
    auto& ts = sections_[to.section];
    ts.rowHeights.insert(ts.rowHeights.begin() + to.row, h);
    ts.rowTops.push_back(0);
    if (selected_ == from) selected_ = to;
    cells_.recycleAll();
    restack();
    layoutCells();
}

Rect TableView::rectForSection(int section) const {
    ensureLoaded();
    if (section < 0 || section >= int(sections_.size())) return Rect();
    const auto& sec = sections_[section];
    return Rect(0, sec.top, bounds().width(), sec.bottom() - sec.top);
}

Rect TableView::rectForHeaderInSection(int section) const {
    ensureLoaded();
    if (section < 0 || section >= int(sections_.size())) return Rect();
    return Rect(0, sections_[section].top, bounds().width(), sections_[section].header);
}

Rect TableView::rectForFooterInSection(int section) const {
    ensureLoaded();
    if (section < 0 || section >= int(sections_.size())) return Rect();
    const auto& sec = sections_[section];
    return Rect(0, sec.bottom() - sec.footer, bounds().width(), sec.footer);
}

// An empty rectangle stands for a row that does not exist; selectRowAtIndexPath() and
// scrollToRowAtIndexPath() rely on that.
Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const {
    ensureLoaded();
    if (p.section < 0 || p.section >= int(sections_.size())) return Rect();
    const auto& sec = sections_[p.section];
    if (p.row < 0 || p.row >= int(sec.rowTops.size())) return Rect();
    return Rect(0, sec.rowTops[p.row], bounds().width(), sec.rowHeights[p.row]);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    ensureLoaded();
    if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& sec = sections_[s];
        if (sec.rowTops.empty() || p.y < sec.rowTops.front() || p.y >= sec.rowTops.back() + sec.rowHeights.back()) {
            continue;
        }
        // One before the first top beyond the point is the row: with tops 20, 64 and 108, y = 70
        // finds index 2, hence row 1. Of rows with equal tops the last is taken, which passes over
        // a row of zero height.
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), p.y);
        int r = int(it - sec.rowTops.begin()) - 1;
        if (r >= 0) return IndexPath(r, s);
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    return cells_.indexPathOf(cell);
}

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& p) { return laidOutCells().inUseAt(p); }

std::vector<TableViewCellPtr> TableView::visibleCells() { return laidOutCells().viewsInUse(); }

std::vector<IndexPath> TableView::indexPathsForVisibleRows() { return laidOutCells().indexPathsInUse(); }

ViewPtr TableView::headerViewForSection(int section) {
    ensureLoaded();
    layoutIfNeeded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

ViewPtr TableView::footerViewForSection(int section) {
    ensureLoaded();
    layoutIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

// Top, Middle and Bottom line up that part of the row with the same part of the view; None scrolls
// the least that brings the row in. For a row from 500 to 544 in a view 400 high, Bottom gives an
// offset of 144 and Top 500, before the clamp.
void TableView::scrollToRowAtIndexPath(const IndexPath& p, TableViewScrollPosition position, bool animated) {
    Rect r = rectForRowAtIndexPath(p);
    if (r.height() <= 0 && r == Rect()) return;
    Rect b = bounds();
    Point o = b.origin;
    switch (position) {
        case TableViewScrollPosition::Top: o.y = r.minY(); break;
        case TableViewScrollPosition::Middle: o.y = r.midY() - b.height() / 2; break;
        case TableViewScrollPosition::Bottom: o.y = r.maxY() - b.height(); break;
        case TableViewScrollPosition::None:
            if (r.minY() < o.y) o.y = r.minY();
            else if (r.maxY() > o.y + b.height()) o.y = r.maxY() - b.height();
            break;
    }
    o.y = std::clamp(o.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(o, animated);
}

// --- cells in view ---

void TableView::configureCell(TableViewCell& cell, const IndexPath& p) {
    // Sets frame, separator, editing and selection state anew, since a reused cell may still carry
    // those of its last row.
    const auto& sec = sections_[p.section];
    Rect r(0, sec.rowTops[p.row], bounds().width(), sec.rowHeights[p.row]);
    if (cell.frame() != r) cell.setFrame(r);
    bool lastInGroup = style_ == TableViewStyle::Grouped && p.row + 1 == int(sec.rowTops.size());
    cell.separatorVisible_ = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine;
    cell.separatorInsetLeft_ = lastInGroup ? 0 : separatorInset_.left;
    cell.separatorColor_ = separatorColor_;
    bool editable = editing_ && dataSource_->canEditRowAtIndexPath(*this, p);
    // Without a delegate an editable row offers Delete; a row that cannot be edited offers
    // nothing, and the delegate is not asked.
    cell.editingStyle_ = editable && tableDelegate_ ? tableDelegate_->editingStyleForRowAtIndexPath(*this, p)
                         : editable                ? TableViewCellEditingStyle::Delete
                                                   : TableViewCellEditingStyle::None;
    cell.showsReorderControl_ = editing_ && dataSource_->supportsMovingRows() &&
                                dataSource_->canMoveRowAtIndexPath(*this, p);
    cell.setEditing(editing_);
    cell.setSelected(selected_ == p);
    cell.setNeedsLayout();
}

// Brings the cells in line with the bounds: collects the rows in sight, recycles the others, then
// fetches what is missing. It runs on each change of the offset, so rows that stay in sight keep
// their cells and only new ones are asked of the data source.
void TableView::layoutCells() {
    if (!loaded_ || !dataSource_) return;
    Rect view = bounds();
    double top = view.minY(), bottom = view.maxY();
    std::vector<IndexPath> wanted;
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& sec = sections_[s];
        if (sec.rowTops.empty() || sec.bottom() <= top || sec.top >= bottom) continue;
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top);
        // One before the first row that starts below the top edge is the row crossing it. With
        // tops 0, 44 and 88 and the view at 60 that is row 1; the max covers a view that starts
        // above the first row.
        int r = std::max(0, int(first - sec.rowTops.begin()) - 1);
        for (; r < int(sec.rowTops.size()) && sec.rowTops[r] < bottom; ++r) {
            // Paths are added by section and then by row, so wanted is sorted, which the binary
            // search below needs.
            if (sec.rowTops[r] + sec.rowHeights[r] > top && sec.rowHeights[r] > 0) wanted.push_back(IndexPath(r, s));
        }
    }
    // Rows that left the view give their cells back first, so the new rows reuse them.
    cells_.recycleAll([&](const IndexPath& p) {
        // The dragged cell is kept even when its row is out of sight, or the drag would lose its
        // view.
        return reordering_ == p || std::binary_search(wanted.begin(), wanted.end(), p);
    });
    for (const auto& p : wanted) {
        if (auto shown = cells_.inUseAt(p)) {
            // Configuring the dragged cell would snap it back to its row.
            if (reordering_ != p) configureCell(*shown, p);
            continue;
        }
        TableViewCellPtr cell = dataSource_->cellForRowAtIndexPath(*this, p);
        if (!cell) throwUiError(UiError::NoCell, "the data source gave no cell for a row");
        configureCell(*cell, p);
        // Goes to the back, so that headers, footers and a cell being dragged stay above it.
        insertSubviewAtIndex(cell, 0);
        cells_.use(p, cell);
        if (tableDelegate_) tableDelegate_->willDisplayCell(*this, *cell, p);
        if (fadeIn_.count(p)) {
            // Set outside any animation, so the fade starts from 0.
            performWithoutAnimation([&] { cell->setAlpha(0); });
            animateWithDuration(kFadeDuration, [cell] { cell->setAlpha(1); });
        } else if (cell->alpha() < 1) {
            performWithoutAnimation([&] { cell->setAlpha(1); });
        }
    }
    // Marks for rows out of sight are dropped too, so those rows do not fade when scrolled in
    // later.
    fadeIn_.clear();
    layoutHeaders(view);
}

// The delegate's view comes first, then one built from the data source's title; the result is null
// when there is neither.
ViewPtr TableView::makeHeaderFooter(int section, bool header) {
    ViewPtr v;
    if (tableDelegate_) {
        v = header ? tableDelegate_->viewForHeaderInSection(*this, section)
                   : tableDelegate_->viewForFooterInSection(*this, section);
    }
    if (v) return v;
    auto title = header ? dataSource_->titleForHeaderInSection(*this, section)
                        : dataSource_->titleForFooterInSection(*this, section);
    if (!title) return nullptr;
    v = std::make_shared<View>();
    v->setBackgroundColor(style_ == TableViewStyle::Plain ? Color(0.97, 0.97, 0.97) : Color(0, 0, 0, 0));
    auto label = std::make_shared<Label>();
    label->setText(*title);
    label->setFont(Font::systemFont(style_ == TableViewStyle::Plain ? 14 : 13));
    label->setTextColor(style_ == TableViewStyle::Plain ? Color(0, 0, 0) : Color(0.43, 0.43, 0.45));
    label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    v->addSubview(label);
    v->setTag(-1);  // a title view: its label follows its size
    return v;
}

// Frames are the plain section rectangles, so headers scroll with their rows in both styles. Views
// that leave the sight are enqueued for reuse, and missing ones are made on the way in.
void TableView::layoutHeaders(const Rect& view) {
    for (int pass = 0; pass < 2; ++pass) {
        bool header = pass == 0;
        auto& shown = header ? headers_ : footers_;
        for (int s = 0; s < int(sections_.size()); ++s) {
            Rect r = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            bool inView = r.height() > 0 && r.maxY() > view.minY() && r.minY() < view.maxY();
            auto it = shown.find(s);
            if (!inView) {
                if (it != shown.end()) {
                    enqueueHeaderFooter(it->second);
                    shown.erase(it);
                }
                continue;
            }
            if (it == shown.end()) {
                ViewPtr v = makeHeaderFooter(s, header);
                if (!v) continue;
                addSubview(v);
                it = shown.emplace(s, v).first;
            }
            it->second->setFrame(r);
            if (it->second->tag() == -1 && !it->second->subviews().empty()) {
                it->second->subviews().front()->setFrame(Rect(15, 0, r.width() - 30, r.height()));
            }
        }
    }
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (!loaded_) {
        if (dataSource_) reloadData();
        return;
    }
    // A new width changes the frames but not the heights, which are not asked for again.
    if (bounds().width() != laidOutWidth_) restack();
    layoutCells();
}

void TableView::contentOffsetDidChange() { layoutCells(); }

// --- selection ---

void TableView::selectRowAtIndexPath(const IndexPath& p, bool animated, TableViewScrollPosition position) {
    // Selecting from code tells the delegate nothing; handleTap() does that for taps. A selected
    // row out of sight may have no cell yet and then gets its look from configureCell().
    ensureLoaded();
    if (rectForRowAtIndexPath(p) == Rect()) return;
    if (selected_ && *selected_ != p) {
        if (auto cell = cells_.inUseAt(*selected_)) cell->setSelected(false, animated);
    }
    selected_ = p;
    if (auto cell = cells_.inUseAt(p)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(p, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& p, bool animated) {
    if (selected_ != p) return;
    selected_.reset();
    if (auto cell = cells_.inUseAt(p)) cell->setSelected(false, animated);
}

// Returns whether the tap was used. While editing, a tap on any row counts as used, but only one
// on the left control strip of a row with an editing style commits, and nothing gets selected.
bool TableView::handleTap(Point p) {
    auto ip = indexPathForRowAtPoint(p);
    if (!ip) return false;
    if (editing_) {
        auto cell = cells_.inUseAt(*ip);
        if (cell && p.x < TableViewCell::kEditingControlWidth &&
            cell->editingStyle() != TableViewCellEditingStyle::None) {
            dataSource_->commitEditingStyle(*this, cell->editingStyle(), *ip);
        }
        return true;
    }
    if (!allowsSelection_) return false;
    if (selected_ && *selected_ != *ip) {
        IndexPath old = *selected_;
        // The old row is deselected and reported before the new one is selected, so at most one
        // row is selected whenever the delegate is called.
        deselectRowAtIndexPath(old, false);
        if (tableDelegate_) tableDelegate_->didDeselectRowAtIndexPath(*this, old);
    }
    selectRowAtIndexPath(*ip, false, TableViewScrollPosition::None);
    if (tableDelegate_) tableDelegate_->didSelectRowAtIndexPath(*this, *ip);
    return true;
}

void TableView::touchDidBegin(Point p) {
    if (!allowsSelection_ || editing_) return;
    auto ip = indexPathForRowAtPoint(p);
    if (!ip) return;
    if (auto cell = cells_.inUseAt(*ip)) {
        cell->setHighlighted(true);
        highlighted_ = ip;
    }
}

void TableView::touchDidFinish() {
    if (!highlighted_) return;
    if (auto cell = cells_.inUseAt(*highlighted_)) cell->setHighlighted(false);
    highlighted_.reset();
}

// --- editing ---

void TableView::setEditing(bool editing, bool animated) {
    (void)animated;
    editing = editing || alwaysEditing_;
    if (editing_ == editing) return;
    editing_ = editing;
    if (loaded_) {
        for (const auto& [p, c] : cells_.inUse()) configureCell(*c, p);
    }
}

void TableView::setAlwaysEditing(bool a) {
    alwaysEditing_ = a;
    // Turning it off leaves edit mode as it is; a later setEditing(false) can then end it.
    setEditing(a || editing_);
}

void TableView::touchesBegan(const TouchSet& touches, const Event* event) {
    if (editing_ && !touches.empty() && !reordering_) {
        Point p = touches.front()->locationInView(this);
        auto ip = indexPathForRowAtPoint(p);
        if (ip) {
            auto cell = cells_.inUseAt(*ip);
            if (cell && cell->showsReorderControl() &&
                p.x >= bounds().width() - TableViewCell::kEditingControlWidth) {
                reordering_ = ip;
                // The distance from the cell's top to the finger, kept so the cell does not jump
                // when the drag starts.
                reorderGrab_ = p.y - cell->frame().minY();
                bringSubviewToFront(cell.get());
                return;
            }
        }
    }
    ScrollView::touchesBegan(touches, event);
}

void TableView::touchesMoved(const TouchSet& touches, const Event* event) {
    if (!reordering_) {
        ScrollView::touchesMoved(touches, event);
        return;
    }
    if (touches.empty()) return;
    auto cell = cells_.inUseAt(*reordering_);
    if (!cell) return;
    Point p = touches.front()->locationInView(this);
    const auto& sec = sections_[reordering_->section];
    Rect f = cell->frame();
    double lo = sec.rowTops.front();
    double hi = sec.rowTops.back() + sec.rowHeights.back() - f.height();
    // Keeps the cell within its section's rows: with rows of 44 at 20, 64 and 108 its top stays
    // between 20 and 108. The inner max protects clamp(), which needs its lower bound not above
    // the upper one, from rounding.
    f.origin.y = std::clamp(p.y - reorderGrab_, lo, std::max(lo, hi));
    cell->setFrame(f);
}

void TableView::touchesEnded(const TouchSet& touches, const Event* event) {
    if (!reordering_) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    IndexPath from = *reordering_;
    // Cleared before the table is updated, or layoutCells() would treat the cell as still being
    // dragged.
    reordering_.reset();
    auto cell = cells_.inUseAt(from);
    if (!cell) return;
    // The row goes where the dragged cell's middle is (within its section).
    const auto& sec = sections_[from.section];
    double mid = cell->frame().midY();
    auto up = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), mid);
    // With tops 0, 44 and 88, a cell 44 high dropped at 50 has its middle at 72 and lands in row
    // 1.
    int row = std::clamp(int(up - sec.rowTops.begin()) - 1, 0, int(sec.rowTops.size()) - 1);
    IndexPath to(row, from.section);
    if (to != from) {
        // The data source moves first, because moveRowAtIndexPath() fetches cells from it right
        // away.
        dataSource_->moveRowAtIndexPath(*this, from, to);
        moveRowAtIndexPath(from, to);
    } else {
        configureCell(*cell, from);
    }
}

void TableView::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (!reordering_) {
        ScrollView::touchesCancelled(touches, event);
        return;
    }
    IndexPath from = *reordering_;
    reordering_.reset();
    // Puts the cell back in its row's frame; the data source heard nothing of the drag.
    if (auto cell = cells_.inUseAt(from)) configureCell(*cell, from);
}

}  // namespace phone
