#pragma once
// The voice-pack chooser on its own, laid over the key window from the in-run settings sheet:
// a top bar with back and "选择声音来源", one item per voice pack with its sample button. A tap
// selects and stores the pack; finishBlock runs when the overlay closes. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "app/Running/ZRRunAudioItemView.h"
#include "app/Running/ZRRunAudioSamplePlayer.h"
#include "phone/ui/View.h"

class ZRRunAudioConfigView : public phone::View, public ZRRunAudioSamplePlayer {
public:
    static constexpr const char* kTitle = "选择声音来源";
    static constexpr const char* kHintText = "点击播放按钮可以试听哦~";

    ZRRunAudioConfigView();

    std::function<void()> finishBlock;
    void show();
    void hide();
    void itemClick(ZRRunAudioItemView& item);
    // The items' sample buttons arrive here.
    void routerEventWithName(const std::string& name, const phone::UserInfo& userInfo = {}) override;

    const std::vector<ZRRunAudioConfig>& configArray() const { return configArray_; }
    const std::vector<std::shared_ptr<ZRRunAudioItemView>>& itemViews() const { return itemViews_; }

    // Builds one item per pack into `container` (180 points apart), the stored one selected,
    // each tap going to `onTap`.
    static std::vector<std::shared_ptr<ZRRunAudioItemView>> makeItems(phone::View& container,
                                                                      const std::vector<ZRRunAudioConfig>& packs,
                                                                      std::function<void(ZRRunAudioItemView&)> onTap);
    // Selects the tapped item alone and stores its pack; false when it was already selected.
    static bool selectItem(ZRRunAudioItemView& tapped, const std::vector<std::shared_ptr<ZRRunAudioItemView>>& items);

private:
    void initUI();
    std::vector<ZRRunAudioConfig> configArray_;
    std::vector<std::shared_ptr<ZRRunAudioItemView>> itemViews_;
};
