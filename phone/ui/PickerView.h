#pragma once
// A wheel picker: components side by side, each a column of rows (44 points by default) with
// the selected row in the middle between two 0.5-point lines (hideable). A vertical drag turns
// a component by whole rows when the finger lifts; a tap above or below the middle picks that
// row. Either tells the delegate's didSelectRow; selectRow (animated or not) does not.
#include <optional>
#include <string>
#include <vector>

#include "phone/ui/View.h"

namespace phone {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) { return 1; }
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView&, int row, int component) { (void)row; (void)component; return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, int) { return std::nullopt; }
    // A component's column width; nullopt shares what the given widths leave equally among the
    // others. The columns stand side by side, centred in the picker.
    virtual std::optional<double> widthForComponent(PickerView&, int) { return std::nullopt; }
    virtual void didSelectRow(PickerView&, int row, int component) { (void)row; (void)component; }
};

class PickerView : public View {
public:
    static constexpr double kDefaultRowHeight = 44;
    explicit PickerView(const Rect& frame = Rect(0, 0, 320, 216));

    void setDataSource(PickerViewDataSource* ds) { dataSource_ = ds; reloadAllComponents(); }
    void setDelegate(PickerViewDelegate* d) { delegate_ = d; reloadAllComponents(); }
    int numberOfComponents() const { return int(selected_.size()); }
    int numberOfRowsInComponent(int component) const;
    double rowHeightForComponent(int component);
    // The component's column in the picker's bounds (empty for a component that is not there).
    Rect frameForComponent(int component);
    void reloadAllComponents();
    void reloadComponent(int component);
    // -1 when the component has no rows.
    int selectedRowInComponent(int component) const;
    // Clamped to the component's rows.
    void selectRow(int row, int component, bool animated);
    bool showsSelectionIndicator() const { return showsLines_; }
    void setShowsSelectionIndicator(bool s) { showsLines_ = s; setNeedsDisplay(); }

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

private:
    int componentAt(double x);
    std::vector<Rect> componentFrames();
    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    std::vector<int> selected_;
    std::vector<int> rows_;
    bool showsLines_ = true;
    std::optional<int> touchComponent_;
    Point touchStart_;
    double dragY_ = 0;
};

}  // namespace phone
