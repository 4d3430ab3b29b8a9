#pragma once
// The top tip: a dark strip that slides down from the top edge with a success or error icon
// and one line of text, stays a second and slides away. At most one is on the key window; a
// tip asked for while one shows is dropped.
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRTopTipsView : public phone::View {
public:
    static constexpr double kSlideInSeconds = 0.3;
    static constexpr double kStaySeconds = 1;
    static constexpr double kSlideOutSeconds = 0.8;
    // What a message without a Chinese character (a server's or the platform's own) reads as.
    static constexpr const char* kForeignMessageText = "服务器开小差了";

    static void showWithTips(const std::string& tips, bool isPositive);
    static bool needToShow();

    explicit ZRTopTipsView(const phone::Rect& frame);
    void layoutViewWithTips(const std::string& tips, bool isPositive);
    void presentTipsViewWithTips(const std::string& tips, bool isPositive);

    const std::shared_ptr<phone::ImageView>& tipsLogo() const { return tipsLogo_; }
    const std::shared_ptr<phone::Label>& tipsLabel() const { return tipsLabel_; }

private:
    std::shared_ptr<phone::ImageView> tipsLogo_;
    std::shared_ptr<phone::Label> tipsLabel_;
};
