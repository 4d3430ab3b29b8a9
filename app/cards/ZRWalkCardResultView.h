#pragma once
// The result popup of one day's walk: punched or not, the steps and what they amount to, or
// the steps still missing; for today's unfinished walk a button to change the target.
#include <functional>
#include <memory>
#include <string>

#include "phone/ui/Button.h"
#include "phone/ui/Control.h"

class ZRWalkResult;
namespace phone {
class Label;
}

class ZRWalkCardResultView : public phone::Control {
public:
    static constexpr const char* kSetTargetNotification = "ZRWalkCardSetTargetNotification";
    static constexpr double kAnimationSeconds = 0.5;

    explicit ZRWalkCardResultView(const std::shared_ptr<ZRWalkResult>& result);

    std::function<void()> finishBlock;

    // The title and the detail for a result.
    static std::string titleFor(const ZRWalkResult& result);
    static std::string detailFor(const ZRWalkResult& result);
    static bool isOfToday(const ZRWalkResult& result);

    void show();
    void hide();
    void modifyTarget();

    phone::View* cardView() const { return card_.get(); }
    phone::Button* modifyButton() const { return modify_.get(); }
    phone::Label* titleLabel() const { return title_.get(); }
    phone::Label* detailLabel() const { return detail_.get(); }

private:
    void close(bool setTarget);

    std::shared_ptr<phone::Control> card_;
    std::shared_ptr<phone::Button> modify_;
    std::shared_ptr<phone::Label> title_, detail_;
    bool closing_ = false;
};
