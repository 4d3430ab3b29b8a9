#pragma once
// The run result screen: what the outdoor run hands it when a run ends (the run, its calendar
// card and that it came straight from running). Its pages (map, mascot, header), sharing and
// back action come with the result screens. Main thread only.
#include <memory>

#include "phone/ui/ViewController.h"

class ZRCalendarCard;
class ZRRunningResult;

class ZRRunningResultViewController2 : public phone::ViewController {
public:
    ZRRunningResultViewController2() = default;

    void setFromRunning(bool fromRunning) { fromRunning_ = fromRunning; }
    bool fromRunning() const { return fromRunning_; }
    void setResult(std::shared_ptr<ZRRunningResult> result) { result_ = std::move(result); }
    const std::shared_ptr<ZRRunningResult>& result() const { return result_; }
    void setCalendarCard(std::shared_ptr<ZRCalendarCard> card) { calendarCard_ = std::move(card); }
    const std::shared_ptr<ZRCalendarCard>& calendarCard() const { return calendarCard_; }

    bool prefersStatusBarHidden() const override { return true; }

private:
    bool fromRunning_ = false;
    std::shared_ptr<ZRRunningResult> result_;
    std::shared_ptr<ZRCalendarCard> calendarCard_;
};
