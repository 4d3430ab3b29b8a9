#pragma once
// The walking card's step-target picker popup: a wheel of 5000..30000 steps (every 1000) on a
// white card over the dimmed screen. "保存" hands the target to the finish block and the walk
// service; a tap on the background closes it without either. While it shows, the walk service
// adds no walking card by itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/Control.h"
#include "phone/ui/PickerView.h"

class ZRWalkCardTargetView : public phone::Control, public phone::PickerViewDataSource, public phone::PickerViewDelegate {
public:
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr double kHiddenScale = 0.85;

    // One flag for the process: from show() until hide() begins.
    static bool onScreen();
    // The rows' values, every 1000 steps from 5000 to 30000, as texts.
    static std::vector<std::string> targetRows();
    // The row to preselect for a target (0 when no row has that value).
    static int rowForTarget(int64_t target);

    // Full screen; made with std::make_shared.
    ZRWalkCardTargetView();
    ~ZRWalkCardTargetView() override;

    std::function<void(int64_t)> finishBlock;
    int64_t targetValue() const;

    void show();
    void hide();
    void done();

    int numberOfRowsInComponent(phone::PickerView&, int) override { return int(dataSource_.size()); }
    std::optional<std::string> titleForRow(phone::PickerView&, int row, int) override;
    std::optional<double> rowHeightForComponent(phone::PickerView&, int) override { return 44; }
    void didSelectRow(phone::PickerView& picker, int row, int component) override;

    phone::View* containerView() const { return container_.get(); }
    phone::PickerView* pickerView() const { return picker_.get(); }

private:
    std::vector<std::string> dataSource_;
    std::shared_ptr<phone::View> container_;
    std::shared_ptr<phone::PickerView> picker_;
    bool hiding_ = false;
};
