// Tables and flow-layout collections: reuse while scrolling, heights and headers, selection,
// row updates and editing, and the column-by-column fill of horizontal pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/ui/CollectionView.h"
#include "phone/ui/TableView.h"
#include "tests/phone/ui/UIErrorAssertions.h"
#include "tests/phone/ui/UIFixture.h"

namespace phone {
namespace {

// Feeds table and collection views from small in-memory sources and checks their geometry, cell
// reuse, selection and edits. For each kind of view one object is both data source and delegate;
// the table's also changes its own rows when an edit is committed and logs selections. A test
// fills the data, builds the view, then scrolls, taps or drags it and reads back frames, texts and
// logs. Row updates have a fixed order: the data changes first, then the table is told and
// compares the counts. Views hold plain pointers to these sources, so they are detached before the
// sources go away.
struct Rows : TableViewDataSource, TableViewDelegate {
    // Starts as one section without rows, not as zero sections.
    std::vector<std::vector<std::string>> data{{}};
    // Counts cells built because none could be reused; the scrolling test puts a limit on it.
    int created = 0;
    std::vector<std::string> events;
    // Optional height rule. With no function set, or when it returns nullopt, a row gets the
    // table's default height, 44 in these tests.
    std::function<std::optional<double>(const IndexPath&)> height;
    int numberOfSectionsInTableView(TableView&) override { return int(data.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(data[s].size()); }
    // Asks for a reusable cell first and builds one only when there is none. The text is set on
    // both paths, since a reused cell still shows the row it had before.
    TableViewCellPtr cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>("row");
            ++created;
        }
        cell->textLabel()->setText(data[p.section][p.row]);
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& p) override {
        return height ? height(p) : std::nullopt;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        events.push_back("select " + data[p.section][p.row]);
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& p) override {
        events.push_back("deselect " + data[p.section][p.row]);
    }
    bool supportsMovingRows() const override { return true; }
    // The row must leave the data before the table is told: the table checks its new count against
    // the data source and refuses a delete that the data does not show. The style is not looked
    // at, so every commit deletes.
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle, const IndexPath& p) override {
        data[p.section].erase(data[p.section].begin() + p.row);
        t.deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Fade);
    }
    // `to` is a position in the list after the row has been taken out. Moving row 0 to 2 in {a, b,
    // c} first leaves {b, c}, then gives {b, c, a}. The text is copied before the erase, which
    // would invalidate a reference. The table is not called back, as it is the one that made the
    // move.
    void moveRowAtIndexPath(TableView&, const IndexPath& from, const IndexPath& to) override {
        auto v = data[from.section][from.row];
        data[from.section].erase(data[from.section].begin() + from.row);
        data[to.section].insert(data[to.section].begin() + to.row, v);
    }
};

std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("row " + std::to_string(i));
    return v;
}

class TableViewTest : public testing::UiScreensTest {
protected:
    void make(TableViewStyle style = TableViewStyle::Plain) {
        // 440 points hold exactly ten rows of the default 44.
        table = std::make_shared<TableView>(Rect(0, 0, 320, 440), style);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window->addSubview(table);
    }
    void TearDown() override {
        // Null in tests that make no table, and in those that use a source of their own and have
        // already reset it.
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
        UiScreensTest::TearDown();
    }
    // Covers only the rows on screen, so tests that compare whole lists with it keep fewer than
    // ten rows.
    std::vector<std::string> shownTexts() {
        std::vector<std::string> out;
        for (auto& c : table->visibleCells()) out.push_back(c->textLabel()->text());
        return out;
    }
    Rows rows;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, ScrollingReusesCellsAndShowsTheRightRows) {
    rows.data = {numbered(1000)};
    make();
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize(), Size(320, 44000));
    EXPECT_EQ(table->visibleCells().size(), 10u);  // 440 / 44
    // 97 is not a multiple of 44, so the table stops at many different partial rows and cells
    // leave at the top and enter at the bottom throughout.
    for (double y = 0; y <= 44000 - 440; y += 97) table->setContentOffset({0, y});
    // Ten points into row 500 the view spans 22010 to 22450, which cuts rows 500 and 510 and so
    // shows eleven rows instead of ten.
    table->setContentOffset({0, 44 * 500 + 10});
    auto paths = table->indexPathsForVisibleRows();
    ASSERT_EQ(paths.size(), 11u);
    // IndexPath takes the row first and the section second.
    EXPECT_EQ(paths.front(), IndexPath(500, 0));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(505, 0))->textLabel()->text(), "row 505");
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(505, 0))->frame(), Rect(0, 44 * 505, 320, 44));
    // A row that is off screen has no cell, even though it exists in the data.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 0)), nullptr);
    // At most eleven rows show at once, so twelve leaves room for one spare over the whole scroll.
    // The next check makes sure the table still holds every cell that was built.
    EXPECT_LE(rows.created, 12);
    EXPECT_EQ(table->cellCount(), std::size_t(rows.created));
}

TEST_F(TableViewTest, HeightsHeadersAndFootersStackPerSection) {
    rows.data = {numbered(2), numbered(3)};
    // Only the middle row of section 1 is 100 high, which makes that section's rows 44 + 100 + 44
    // = 188.
    rows.height = [](const IndexPath& p) -> std::optional<double> {
        if (p.section == 1 && p.row == 1) return 100.0;
        return std::nullopt;
    };
    struct Headers : Rows {
        std::optional<double> heightForHeaderInSection(TableView&, int s) override { return s == 0 ? 0.0 : 0.1; }
        std::optional<double> heightForFooterInSection(TableView&, int) override { return 5.0; }
    } grouped;
    grouped.data = rows.data;
    grouped.height = rows.height;
    // Built by hand because make() would connect `rows` and not the local source with the header
    // heights.
    table = std::make_shared<TableView>(Rect(0, 0, 320, 440), TableViewStyle::Grouped);
    table->setDataSource(&grouped);
    table->setDelegate(&grouped);
    window->addSubview(table);
    // Grouped: 0 means the default header height (18); 0.1 is kept.
    EXPECT_EQ(table->rectForHeaderInSection(0), Rect(0, 0, 320, 18));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(1, 0)), Rect(0, 18 + 44, 320, 44));
    EXPECT_EQ(table->rectForFooterInSection(0), Rect(0, 18 + 88, 320, 5));
    // Section 0 ends at 111: header 18, two rows of 44 and footer 5. Everything in section 1 is
    // measured from here.
    double s1 = 18 + 88 + 5;
    EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, s1, 320, 0.1));
    // The rows above it take 44 + 100 = 144.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(2, 1)), Rect(0, s1 + 0.1 + 144, 320, 44));
    EXPECT_DOUBLE_EQ(table->contentSize().height, s1 + 0.1 + 188 + 5);
    // 50 points below the header is past the first row's 44 and inside the 100-point row.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, s1 + 0.1 + 50}), IndexPath(1, 1));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 5}), std::nullopt);  // a header
    // The source is a local that dies with this test, so the table lets go of it here. The reset
    // then makes TearDown skip its own detaching.
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
    table.reset();
}

TEST_F(TableViewTest, PlainTitlesGetHeaderViewsAndNoTitleNoHeader) {
    struct Titled : Rows {
        std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
            return s == 1 ? std::optional<std::string>("B") : std::nullopt;
        }
    } titled;
    titled.data = {numbered(1), numbered(1)};
    table = std::make_shared<TableView>(Rect(0, 0, 320, 440));
    // No delegate is set: the title comes from the data source, and it alone is enough to produce
    // a header.
    table->setDataSource(&titled);
    window->addSubview(table);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
    // Starts at 44, right under the single row of section 0, whose missing header takes no space.
    EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 44, 320, 22));
    EXPECT_NE(table->headerViewForSection(1), nullptr);
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    table->setDataSource(nullptr);
    table.reset();
}

TEST_F(TableViewTest, TapSelectsAndDeselectsWithTheDelegateTold) {
    rows.data = {numbered(5)};
    make();
    table->layoutIfNeeded();
    // Twenty points into row 1; the next tap lands at the same depth in row 3.
    tap({100, 44 * 1 + 20});
    tap({100, 44 * 3 + 20});
    // The old row's deselection is reported before the new row's selection.
    EXPECT_EQ(rows.events, (std::vector<std::string>{"select row 1", "deselect row 1", "select row 3"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(3, 0));
    auto cell = table->cellForRowAtIndexPath(IndexPath(3, 0));
    EXPECT_TRUE(cell->isSelected());
    // Animated deselection fades the selected background.
    table->deselectRowAtIndexPath(IndexPath(3, 0), true);
    EXPECT_FALSE(cell->isSelected());
    // The alpha already reads as its final value although no time has passed; only the animation
    // run counted below is still in progress.
    EXPECT_EQ(cell->selectedBackgroundView()->alpha(), 0);
    EXPECT_GT(AnimationDriver::shared().runCount(), 0u);  // the fade runs on the clock
    table->setAllowsSelection(false);
    tap({100, 20});
    // Still three events: the tap was ignored, and the deselection made by code above was not
    // reported either.
    EXPECT_EQ(rows.events.size(), 3u);
}

TEST_F(TableViewTest, InsertAndDeleteRowsCheckTheCountsAndKeepTheSelection) {
    rows.data = {numbered(4)};
    make();
    table->selectRowAtIndexPath(IndexPath(2, 0), false, TableViewScrollPosition::None);
    // Data first, then the table, as the row count is compared during the call.
    rows.data[0].insert(rows.data[0].begin(), "new");
    table->insertRowsAtIndexPaths({IndexPath(0, 0)}, TableViewRowAnimation::Fade);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"new", "row 0", "row 1", "row 2", "row 3"}));
    // The selection belongs to the row, not to its number: "row 2" moved from index 2 to 3 when a
    // row came in above it.
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(3, 0));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(3, 0))->isSelected());

    // Index 1 is now "row 0", which lies above the selected row, so the selection goes back from 3
    // to 2.
    rows.data[0].erase(rows.data[0].begin() + 1);
    table->deleteRowsAtIndexPaths({IndexPath(1, 0)}, TableViewRowAnimation::Fade);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"new", "row 1", "row 2", "row 3"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(2, 0));

    // The data source did not change: the update is refused and nothing moves.
    EXPECT_UI_ERROR(table->deleteRowsAtIndexPaths({IndexPath(0, 0)}, TableViewRowAnimation::None),
                    UiError::InconsistentUpdate);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
}

TEST_F(TableViewTest, ReloadRowReplacesItsCellAndReloadDataClearsSelection) {
    rows.data = {numbered(3)};
    make();
    table->layoutIfNeeded();
    // Changing the data alone does not touch the cell already on screen; the reload asks for it
    // again.
    rows.data[0][1] = "changed";
    table->reloadRowsAtIndexPaths({IndexPath(1, 0)}, TableViewRowAnimation::None);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(1, 0))->textLabel()->text(), "changed");
    table->selectRowAtIndexPath(IndexPath(0, 0), false, TableViewScrollPosition::None);
    // Unlike the row updates, a full reload does not carry the selection over.
    table->reloadData();
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // Rows and sections the table does not have, in reloads and moves.
    EXPECT_UI_ERROR(table->reloadRowsAtIndexPaths({IndexPath(3, 0)}, TableViewRowAnimation::None),
                    UiError::InvalidIndexPath);
    EXPECT_UI_ERROR(table->reloadSections({1}, TableViewRowAnimation::None), UiError::InvalidIndexPath);
    // The source row exists and only the destination is out of range, so both ends of a move are
    // checked.
    EXPECT_UI_ERROR(table->moveRowAtIndexPath(IndexPath(0, 0), IndexPath(5, 0)), UiError::InvalidIndexPath);
}

TEST_F(TableViewTest, AlwaysEditingDeletesByTheControlAndReordersByTheGrip) {
    rows.data = {numbered(4)};
    make();
    table->setAlwaysEditing(true);
    // Always-editing wins over this call, so the table is still editing afterwards.
    table->setEditing(false);
    EXPECT_TRUE(table->isEditing());
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(IndexPath(0, 0));
    EXPECT_TRUE(cell->isEditing());
    EXPECT_TRUE(cell->showsReorderControl());
    // The tap runs through commitEditingStyle, which erases the row from the data and then deletes
    // it from the table.
    tap({20, 44 + 22});  // the delete control of row 1
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"row 0", "row 2", "row 3"}));
    EXPECT_TRUE(rows.events.empty());  // no selection while editing

    // Drag row 0 by its grip below row 2.
    window->touchDown(0, {300, 22});
    advance(0.05);
    window->touchMove(0, {300, 22 + 60});
    advance(0.05);
    // y = 122 lies in the third slot, from 88 to 132, so the row is dropped at index 2.
    window->touchMove(0, {300, 22 + 100});
    window->touchUp(0, {300, 22 + 100});
    // The drop reaches moveRowAtIndexPath from 0 to 2: {row 0, row 2, row 3} without its first
    // row, which is then put at the end.
    EXPECT_EQ(rows.data[0], (std::vector<std::string>{"row 2", "row 3", "row 0"}));
    EXPECT_EQ(shownTexts(), rows.data[0]);
}

TEST_F(TableViewTest, DequeueWithIndexPathNeedsARegisteredIdentifier) {
    rows.data = {numbered(1)};
    make();
    // This form throws for an unknown identifier, whereas the form without an index path returns
    // null, which the row source relies on to build its first cells.
    EXPECT_UI_ERROR(table->dequeueReusableCellWithIdentifier("nope", IndexPath(0, 0)),
                    UiError::UnregisteredReuseIdentifier);
    // The factory is handed the identifier and has to pass it to the cell, or the check on
    // reuseIdentifier below would fail.
    table->registerCellFactory("fansCell", [](const std::string& id) { return std::make_shared<TableViewCell>(id); });
    auto cell = table->dequeueReusableCellWithIdentifier("fansCell", IndexPath(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "fansCell");
}

TEST_F(TableViewTest, DisclosureIndicatorTakesTheRightOfTheContentAndDrawsAChevron) {
    // The cell stands alone without a table, so its frame and layout have to be driven by hand.
    TableViewCell cell;
    cell.setFrame({0, 0, 320, 44});
    cell.setBackgroundColor(Color::white());
    cell.setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.contentView()->frame(), Rect(0, 0, 320 - TableViewCell::kAccessoryWidth, 44));
    auto image = cell.snapshotImage(1.0, true);
    // The chevron's point, 15 points from the right edge, is grey; the cell's left is white.
    const Color tip = image->pixelColor(320 - 15 - 1, 22);
    // White would be 1.0 in red, so a value between 0.6 and 0.9 shows that something grey was
    // drawn there.
    EXPECT_LT(tip.red, 0.9);
    EXPECT_GT(tip.red, 0.6);
    EXPECT_EQ(image->pixelColor(160, 22), Color::white());
    // While editing, the indicator gives its width back and the content spans all 320 points
    // again.
    cell.setEditing(true);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.contentView()->frame().width(), 320);
}

TEST_F(TableViewTest, ScrollToRowPositions) {
    rows.data = {numbered(100)};
    make();
    // Row 50 starts at 50 × 44 = 2200.
    table->scrollToRowAtIndexPath(IndexPath(50, 0), TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 2200);
    // The row's lower edge, 2244, meets the bottom of the view, which gives 1804.
    table->scrollToRowAtIndexPath(IndexPath(50, 0), TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y, 2200 + 44 - 440);
    // Row 99 starts at 4356, but 4400 of content less the 440 of the view allows no more than
    // 3960.
    table->scrollToRowAtIndexPath(IndexPath(99, 0), TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 4400 - 440);  // clamped
}

// --- collections ---

struct Pages : CollectionViewDataSource, CollectionViewDelegate {
    int sections = 3;
    int items = 8;
    // While empty, items take the layout's itemSize; once set, it applies to every item.
    std::optional<Size> override;
    std::vector<IndexPath> selected;
    int numberOfSectionsInCollectionView(CollectionView&) override { return sections; }
    int numberOfItemsInSection(CollectionView&, int) override { return items; }
    // No null check or building here: the collection makes missing cells itself through the
    // factory that make() registers under the same identifier.
    CollectionViewCellPtr cellForItemAtIndexPath(CollectionView& c, const IndexPath& p) override {
        return c.dequeueReusableCellWithReuseIdentifier("cell", p);
    }
    std::optional<Size> sizeForItemAtIndexPath(CollectionView&, const IndexPath&) override { return override; }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& p) override { selected.push_back(p); }
};

class CollectionViewTest : public testing::UiScreensTest {
protected:
    void make(CollectionViewScrollDirection dir) {
        layout = std::make_shared<CollectionViewFlowLayout>();
        layout->scrollDirection = dir;
        // Pages of two rows of four: 4 × 50 + 3 × 10 + 2 × 35 = 300 wide, 2 × 50 + 10 + 2 × 20 = 150 high.
        layout->itemSize = Size(50, 50);
        layout->minimumLineSpacing = 10;
        layout->minimumInteritemSpacing = 10;
        layout->sectionInset = EdgeInsets(20, 35, 20, 35);
        // The view is exactly as large as one section of eight items, so in the horizontal layout
        // each section is one page.
        collection = std::make_shared<CollectionView>(Rect(0, 0, 300, 150), layout);
        // Runs only when no cell can be reused, so `created` measures reuse. It captures the
        // fixture by pointer.
        collection->registerCellFactory("cell", [this](const std::string&) {
            ++created;
            return std::make_shared<CollectionViewCell>();
        });
        collection->setDataSource(&pages);
        collection->setDelegate(&pages);
        window->addSubview(collection);
    }
    void TearDown() override {
        if (collection) {
            collection->setDataSource(nullptr);
            collection->setDelegate(nullptr);
        }
        UiScreensTest::TearDown();
    }
    Pages pages;
    int created = 0;
    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<CollectionView> collection;
};

TEST_F(CollectionViewTest, HorizontalPagesFillColumnByColumnTopThenBottom) {
    make(CollectionViewScrollDirection::Horizontal);
    collection->layoutIfNeeded();
    // Three sections of 300 side by side.
    EXPECT_EQ(collection->contentSize(), Size(900, 150));
    // Item i sits in column i / 2, row i % 2 of its page.
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 8; ++i) {
            // Columns and rows are both 60 apart, 50 for the item and 10 for the gap. Item 3 of
            // section 1 is in column 1, row 1, so it starts at 300 + 35 + 60 = 395 across and 80
            // down.
            EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(i, s)),
                      Rect(s * 300 + 35 + (i / 2) * 60, 20 + (i % 2) * 60, 50, 50))
                << s << "/" << i;
        }
    }
    // A page read row by row shows items 0 2 4 6 over 1 3 5 7.
    EXPECT_EQ(collection->indexPathForItemAtPoint({300 + 35 + 60 + 5, 85}), IndexPath(3, 1));
}

TEST_F(CollectionViewTest, VerticalLinesAreRowsAndTheDelegateSizeWins) {
    pages.sections = 1;
    pages.items = 5;
    make(CollectionViewScrollDirection::Vertical);
    // Four fit across 230 points: the fifth starts a second row, in the first column.
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(3, 0)), Rect(35 + 180, 20, 50, 50));
    // The second row starts at 20 + 50 + 10 = 80.
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(4, 0)), Rect(35, 80, 50, 50));
    EXPECT_EQ(collection->contentSize(), Size(300, 150));
    // A short last row keeps the columns of the rows above; one lone row still spreads, and a
    // lone item is centred.
    for (int items : {6, 7}) {
        pages.items = items;
        // Counts are read again only on a reload; without it the frames would still be those of
        // five items.
        collection->reloadData();
        for (int i = 4; i < items; ++i)
            EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(i, 0)), Rect(35 + (i - 4) * 60, 80, 50, 50)) << items;
    }
    // A lone row of two goes to both edges: 230 − 2 × 50 leaves 130 between them, so the second
    // starts at 35 + 50 + 130 = 215.
    pages.items = 2;
    collection->reloadData();
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(1, 0)), Rect(35 + 180, 20, 50, 50));
    // A single item has (230 − 50) / 2 = 90 free on each side.
    pages.items = 1;
    collection->reloadData();
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(0, 0)), Rect(35 + 90, 20, 50, 50));
    // A content inset across the rows narrows them: 200 points hold three of 50.
    pages.items = 5;
    // The right inset leaves 300 − 30 − 70 = 200. Three items with gaps need 170 and four need
    // 230, so item 3 opens the second row.
    collection->setContentInset(EdgeInsets(0, 0, 0, 30));
    collection->reloadData();
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(3, 0)), Rect(35, 80, 50, 50));
    // Removed again so that the case below has the full 230 points to fill.
    collection->setContentInset(EdgeInsets());
    pages.items = 5;

    pages.override = Size(100, 30);
    collection->reloadData();
    // Two of 100 fit in 230: they spread to both edges of the row.
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(0, 0)), Rect(35, 20, 100, 30));
    // Two items and a gap need 210 of 230; the second is pushed to the right edge, 35 + 230 − 100
    // = 165.
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(1, 0)), Rect(165, 20, 100, 30));
    // The row height follows the delegate's size too: 20 + 30 + 10 = 60.
    EXPECT_EQ(collection->frameForItemAtIndexPath(IndexPath(2, 0)), Rect(35, 60, 100, 30));
}

TEST_F(CollectionViewTest, PagedStripReusesCellsAndSelectsWithoutScrolling) {
    pages.sections = 10;
    make(CollectionViewScrollDirection::Horizontal);
    collection->setPagingEnabled(true);
    EXPECT_EQ(collection->visibleCells().size(), 8u);
    for (int page = 1; page < 10; ++page) {
        // Each pass moves 50 points in 0.05 s. That is well under half a page, so it is the speed
        // that turns the page.
        window->touchDown(0, {250, 75});
        for (int i = 1; i <= 5; ++i) {
            advance(0.01);
            window->touchMove(0, {250.0 - 10 * i, 75});
        }
        window->touchUp(0, {200, 75});
        // The snap has to finish before the next touch, or the offsets would not be whole pages.
        advance(1);
        EXPECT_EQ(collection->contentOffset(), Point(page * 300, 0));
    }
    // During a turn at most two pages of eight are on screen, so 16 cells serve all 80 items.
    EXPECT_LE(created, 16);
    // Item 7 of section 0 is nine pages away. Position None selects it without scrolling there,
    // and a selection made by code is not reported to the delegate.
    collection->selectItemAtIndexPath(IndexPath(7, 0), false, CollectionViewScrollPosition::None);
    EXPECT_EQ(collection->contentOffset(), Point(2700, 0));
    EXPECT_TRUE(pages.selected.empty());
    // Window coordinates on the last page: 2700 + 100 across and 85 down is column 1, row 1, which
    // is item 3 of section 9.
    tap({35 + 60 + 5, 85});
    EXPECT_EQ(pages.selected, std::vector<IndexPath>{IndexPath(3, 9)});
    // The tap replaces the selection made by code above; the two do not add up.
    EXPECT_EQ(collection->indexPathsForSelectedItems(), std::vector<IndexPath>{IndexPath(3, 9)});
    collection->scrollToItemAtIndexPath(IndexPath(0, 2), CollectionViewScrollPosition::Left, false);
    // Lines up the item itself, not its page: section 2 starts at 600 and its first item 35 points
    // further in.
    EXPECT_EQ(collection->contentOffset(), Point(600 + 35, 0));
}

}  // namespace
}  // namespace phone
