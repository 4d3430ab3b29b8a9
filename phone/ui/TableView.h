#pragma once
// A vertical list of sections of rows over a scroll view. Only the rows in view have cells:
// a cell that scrolls out goes to the reuse queue of its identifier (phone/ui/ReusePool.h), and
// the data source gets it back from dequeueReusableCellWithIdentifier. Row, header and footer heights are asked
// once per reload (or update) and kept.
//
// The data source and delegate are not owned (clear them before they go away).
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "phone/ui/IndexPath.h"
#include "phone/ui/ReusePool.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/TableViewCell.h"

namespace phone {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // The user confirmed a delete (or insert) in editing mode; the data source updates its
    // data and calls deleteRowsAtIndexPaths / insertRowsAtIndexPaths.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
    // Whether rows show a reorder grip while editing (also needs supportsMovingRows).
    virtual bool canMoveRowAtIndexPath(TableView&, const IndexPath&) { return supportsMovingRows(); }
    virtual bool supportsMovingRows() const { return false; }
    // The user dragged a row to a new place (the table already shows it there).
    virtual void moveRowAtIndexPath(TableView&, const IndexPath& from, const IndexPath& to) { (void)from; (void)to; }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // nullopt: the table's rowHeight / sectionHeaderHeight / sectionFooterHeight.
    virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual ViewPtr viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual ViewPtr viewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
};

class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainSectionHeaderHeight = 22;
    static constexpr double kGroupedSectionHeaderHeight = 18;

    explicit TableView(const Rect& frame = Rect(), TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* ds);
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h);
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double h);
    const ViewPtr& tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(ViewPtr v);
    const ViewPtr& tableFooterView() const { return tableFooter_; }
    void setTableFooterView(ViewPtr v);

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& c);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& e);

    // --- reuse ---
    using CellFactory = std::function<TableViewCellPtr(const std::string& identifier)>;
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    // A cell from the identifier's queue, else a new one from its factory, else nullptr.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    // As above, but an identifier with no factory and an empty queue throws
    // UiError::UnregisteredReuseIdentifier (phone/ui/UiError.h).
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& indexPath);
    using HeaderFooterFactory = std::function<ViewPtr(const std::string& identifier)>;
    void registerHeaderFooterFactory(const std::string& identifier, HeaderFooterFactory factory);
    ViewPtr dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);

    // --- data ---
    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    // The data source has already changed; its new counts must be the old ones plus the
    // inserted and minus the deleted rows, else UiError::InconsistentUpdate; a row or section
    // the table does not have is UiError::InvalidIndexPath (also for reloads and moves).
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    // Moves a row in the table alone (the data source has moved it already).
    void moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);

    // --- geometry and cells ---
    Rect rectForSection(int section) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    Rect rectForRowAtIndexPath(const IndexPath& p) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;  // content coordinates
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The visible cell of the row (nullptr when the row is out of view).
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& p);
    std::vector<TableViewCellPtr> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    ViewPtr headerViewForSection(int section);
    ViewPtr footerViewForSection(int section);
    void scrollToRowAtIndexPath(const IndexPath& p, TableViewScrollPosition position, bool animated);

    // --- selection ---
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // Selects without telling the delegate (as on the platform).
    void selectRowAtIndexPath(const IndexPath& p, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& p, bool animated);

    // --- editing ---
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    // Keeps the table editing whatever setEditing says (rows always show their controls).
    void setAlwaysEditing(bool a);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    // How many cells the table holds now (visible and queued), for tests and benchmarks.
    std::size_t cellCount() const;

protected:
    void contentOffsetDidChange() override;
    bool handleTap(Point p) override;
    void touchDidBegin(Point p) override;
    void touchDidFinish() override;

private:
    struct Section {
        double top = 0;
        double header = 0;
        double footer = 0;
        std::vector<double> rowTops;  // content y of each row
        std::vector<double> rowHeights;
        double bottom() const;
    };
    void rebuildGeometry();
    Section measureSection(int s);
    void restack();
    void layoutCells();
    void enqueueHeaderFooter(const ViewPtr& view);
    void configureCell(TableViewCell& cell, const IndexPath& p);
    void applyUpdate(const std::vector<IndexPath>& inserted, const std::vector<IndexPath>& deleted);
    ViewPtr makeHeaderFooter(int section, bool header);
    double contentHeight() const;
    void ensureLoaded() const;
    // The cells once the data is loaded and laid out (what the queries answer from).
    const ReusePool<TableViewCell>& laidOutCells();
    void layoutHeaders(const Rect& visible);

    TableViewStyle style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    double rowHeight_ = kDefaultRowHeight;
    double headerHeight_, footerHeight_;
    ViewPtr tableHeader_, tableFooter_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_{0.78, 0.78, 0.8};
    EdgeInsets separatorInset_{0, 15, 0, 0};

    bool loaded_ = false;
    std::vector<Section> sections_;
    ReusePool<TableViewCell> cells_{prepareCellForReuse<TableViewCell>};
    ReusePool<View> headerFooters_;
    std::map<int, ViewPtr> headers_, footers_;
    std::map<const View*, std::string> headerFooterIds_;  // the identifiers of dequeued ones
    double laidOutWidth_ = -1;
    std::set<IndexPath> fadeIn_;

    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    bool editing_ = false;
    bool alwaysEditing_ = false;
    // A row being dragged by its reorder grip.
    std::optional<IndexPath> reordering_;
    double reorderGrab_ = 0;
};

}  // namespace phone
