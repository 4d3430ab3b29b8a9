// The wheel picker: rows picked by taps and drags tell the delegate; selectRow clamps and does not.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "phone/ui/PickerView.h"
#include "tests/phone/ui/UIFixture.h"

namespace phone {
namespace {

// One wheel of ten rows titled "0" to "9". Rows reported by the picker collect in picked, which
// separates the user's choices from those made by code.
struct Wheel : PickerViewDataSource, PickerViewDelegate {
    std::vector<int> picked;
    int numberOfRowsInComponent(PickerView&, int) override { return 10; }
    std::optional<std::string> titleForRow(PickerView&, int row, int) override { return std::to_string(row); }
    void didSelectRow(PickerView&, int row, int) override { picked.push_back(row); }
};

class PickerTest : public testing::UiScreensTest {};

// Mixes the two ways to change the row. selectRow(3) and selectRow(99) move the wheel and leave no
// entry in picked, while the tap and the drag leave one each.
TEST_F(PickerTest, TapsAndDragsPickRowsSelectRowClamps) {
    Wheel wheel;
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 320, 216));
    picker->setDataSource(&wheel);
    picker->setDelegate(&wheel);
    window->addSubview(picker);
    EXPECT_EQ(picker->rowHeightForComponent(0), 44);
    picker->selectRow(3, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    // The wheel is 216 high, so its middle is at y = 108, and with 44-point rows y = 152 is one
    // row further down: from 3 to 4.
    tap({160, 108 + 44});  // the row below the middle
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    window->touchDown(0, {160, 100});
    advance(0.05);
    // 90 points up at 44 a row is just over two rows, so the wheel settles two rows on, from 4 to
    // 6.
    window->touchMove(0, {160, 100 - 90});  // two rows up
    window->touchUp(0, {160, 100 - 90});
    EXPECT_EQ(wheel.picked, (std::vector<int>{4, 6}));
    // Rows run from 0 to 9, so 99 is clamped to 9. The next check shows that even a clamped,
    // animated selection is not reported.
    picker->selectRow(99, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 9);
    EXPECT_EQ(wheel.picked.size(), 2u);
    picker->setShowsSelectionIndicator(false);
    EXPECT_FALSE(picker->showsSelectionIndicator());
    // The window still holds the picker when this local wheel goes out of scope, so both pointers
    // to it are cleared first.
    picker->setDataSource(nullptr);
    picker->setDelegate(nullptr);
}

// Columns of the widths the delegate gives stand centred; the others share what is left. A tap
// turns the column it lands in.
TEST_F(PickerTest, ColumnsTakeTheDelegatesWidthsAndTapsFindTheirColumn) {
    // Sets the number of columns by the length of widths, one entry per column; nullopt leaves the
    // width to the picker. The index passed in must stay below that length, since widths is read
    // without a check.
    struct Columns : Wheel {
        std::vector<std::optional<double>> widths;
        std::vector<int> components;
        int numberOfComponentsInPickerView(PickerView&) override { return int(widths.size()); }
        std::optional<double> widthForComponent(PickerView&, int c) override { return widths[size_t(c)]; }
        void didSelectRow(PickerView&, int, int c) override { components.push_back(c); }
    } wheel;
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 320, 216));
    window->addSubview(picker);
    picker->setDataSource(&wheel);
    // In a picker 320 wide, fixed widths are taken first and the open columns get the rest: 100
    // leaves 320 - 100 = 220. With fixed widths alone the group is centred: one of 100 starts at
    // (320 - 100) / 2 = 110, and two of 200 start at (320 - 400) / 2 = -40, hanging over both
    // sides.
    const struct {
        std::vector<std::optional<double>> widths;
        std::vector<Rect> frames;
    } cases[] = {
        {{std::nullopt, std::nullopt}, {Rect(0, 0, 160, 216), Rect(160, 0, 160, 216)}},
        {{100.0}, {Rect(110, 0, 100, 216)}},
        {{100.0, std::nullopt}, {Rect(0, 0, 100, 216), Rect(100, 0, 220, 216)}},
        {{200.0, 200.0}, {Rect(-40, 0, 200, 216), Rect(160, 0, 200, 216)}},
    };
    for (const auto& c : cases) {
        wheel.widths = c.widths;
        // The delegate is set again, though it is the same object, so that the picker takes up the
        // widths just changed.
        picker->setDelegate(&wheel);
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(picker->frameForComponent(int(i)), c.frames[i]) << i;
    }
    wheel.widths = {100.0, std::nullopt};
    picker->setDelegate(&wheel);
    // The columns meet at x = 100, so the taps at 90 and 110 fall on either side of the border.
    // Both are one row below the middle, so each turns its column and is reported.
    tap({90, 108 + 44});
    tap({110, 108 + 44});
    EXPECT_EQ(wheel.components, (std::vector<int>{0, 1}));
    picker->setDataSource(nullptr);
    picker->setDelegate(nullptr);
}

}  // namespace
}  // namespace phone

#include "phone/ui/DatePicker.h"

namespace phone {
namespace {

// Limits apply to dates set by code and by the user alike, but the action fires just for a user's
// pick that changes the date. The count of 1 at the end covers both halves.
TEST_F(PickerTest, DatePickerClampsAndTellsOnlyUserChanges) {
    DatePicker picker;
    picker.setLocale("zh_Hans_CN");
    picker.setDatePickerMode(DatePickerMode::Date);
    int changes = 0;
    picker.addAction(ControlEventValueChanged, [&](Control&) { ++changes; });
    // Read once and reused, so the expected dates can be compared exactly, without the time that
    // passes between two readings of the clock.
    Date now = Date::now();
    picker.setDate(now);
    picker.setMinimumDate(now.addingTimeInterval(86400));  // tomorrow at the earliest
    EXPECT_EQ(picker.date(), now.addingTimeInterval(86400));
    picker.setMaximumDate(now.addingTimeInterval(10 * 86400));
    // 30 days on is past the maximum, so the date becomes 10 days on. It was 1 day on before, so
    // this counts as a change.
    picker.userPickedDate(now.addingTimeInterval(30 * 86400));
    EXPECT_EQ(picker.date(), now.addingTimeInterval(10 * 86400));
    picker.userPickedDate(now.addingTimeInterval(40 * 86400));  // clamps to the same date: no change
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace phone
