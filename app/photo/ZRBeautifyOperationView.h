#pragma once
// The beautify screen's tool bar: four function buttons (美颜, 滤镜, 贴纸, 相框) in a row, and
// under it the chosen function's panel; one panel shows at a time and each keeps its state
// while hidden. The panels' router events pass through unchanged to the screen.
#include <array>
#include <memory>

#include "app/photo/ZRBeautifyFunctionBtn.h"
#include "app/photo/ZRFilterOperationView.h"
#include "app/photo/ZRGrindingOperationView.h"
#include "app/photo/ZRPhotoOperationView.h"
#include "app/photo/ZRStickerOperationView.h"
#include "phone/ui/ScrollView.h"

class ZRBeautifyOperationView : public phone::View {
public:
    ZRBeautifyOperationView(const phone::Rect& frame, bool isRunningData, bool isRunningIndoor);

    void functionBtnClick(phone::Button& button);

    bool isRunningData() const { return isRunningData_; }
    bool isRunningIndoor() const { return isRunningIndoor_; }
    double kFunctionBtnHeight() const { return functionBtnHeight_; }
    ZRGrindingOperationView* grindingOperationView() const { return grindingOperationView_.get(); }
    ZRFilterOperationView* filterOperationView() const { return filterOperationView_.get(); }
    ZRStickerOperationView* stickerOperationView() const { return stickerOperationView_.get(); }
    ZRPhotoOperationView* photoOperationView() const { return photoOperationView_.get(); }
    ZRBeautifyFunctionBtn* functionButton(int i) const { return buttons_.at(static_cast<size_t>(i)).get(); }

private:
    bool isRunningData_, isRunningIndoor_;
    double functionBtnHeight_ = 50;
    std::shared_ptr<phone::ScrollView> buttonRow_;
    std::array<std::shared_ptr<ZRBeautifyFunctionBtn>, 4> buttons_;
    std::shared_ptr<ZRGrindingOperationView> grindingOperationView_;
    std::shared_ptr<ZRFilterOperationView> filterOperationView_;
    std::shared_ptr<ZRStickerOperationView> stickerOperationView_;
    std::shared_ptr<ZRPhotoOperationView> photoOperationView_;
};
