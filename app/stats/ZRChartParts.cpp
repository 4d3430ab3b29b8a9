#include "app/stats/ZRChartParts.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#if __has_include("app/photo/ZRCalendarStyleService.h")
#include "app/photo/ZRCalendarStyleService.h"
#define ZR_CHART_PARTS_HAS_STYLE_SERVICE 1
#endif
#include "phone/ui/Animation.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

phone::Color ZRChartParts::grey(double alpha) { return ColorHelper::colorWithHexString("#222222", static_cast<float>(alpha)); }

phone::Color ZRChartParts::ringBackground() {
#ifdef ZR_CHART_PARTS_HAS_STYLE_SERVICE
    return ZRCalendarStyleService::sharedService().calendarBackgroundColor();
#else
    // The default skin's background, until the skin service is part of the build.
    return phone::Color::white();
#endif
}

std::shared_ptr<phone::ShapeLayer> ZRChartParts::segment(phone::Point a, phone::Point b, bool curved,
                                                         const phone::Color& color, std::function<void(bool)> done) {
    auto layer = std::make_shared<phone::ShapeLayer>();
    layer->setLineCap(phone::LineCap::Round);
    layer->setLineJoin(phone::LineJoin::Bevel);
    layer->setFillColor(phone::Color::clear());
    layer->setLineWidth(4);
    layer->setStrokeEnd(0);
    phone::Path path;
    path.moveTo(a);
    if (curved) {
        double m = a.x + std::fabs(a.x - b.x) / 2;
        path.curveTo({m, a.y}, {m, b.y}, b);
    } else {
        path.lineTo(b);
    }
    layer->setPath(path);
    layer->setStrokeColor(color);
    auto grow = phone::BasicAnimation::create("strokeEnd");
    grow->fromValue = 0.0;
    grow->toValue = 1.0;
    grow->duration = std::hypot(b.x - a.x, b.y - a.y) / 53 * 0.13;
    grow->timingFunction = phone::TimingFunction::easeInEaseOut();
    grow->autoreverses = false;
    grow->onStop = std::move(done);
    layer->addAnimation(grow, "strokeEndAnimation");
    layer->setStrokeEnd(1);
    return layer;
}

std::shared_ptr<phone::ShapeLayer> ZRChartParts::flatLine(phone::Point a, phone::Point b, const phone::Color& color) {
    auto layer = std::make_shared<phone::ShapeLayer>();
    layer->setLineCap(phone::LineCap::Round);
    layer->setLineJoin(phone::LineJoin::Bevel);
    layer->setFillColor(phone::Color::clear());
    layer->setLineWidth(1);
    layer->setStrokeEnd(0);
    layer->setPath(phone::Path::line(a, b));
    layer->setStrokeColor(color);
    layer->setStrokeEnd(1);
    return layer;
}

std::shared_ptr<phone::TextLayer> ZRChartParts::smallText(const phone::Rect& frame, const std::string& text) {
    auto layer = std::make_shared<phone::TextLayer>();
    layer->setFrame(frame);
    layer->setForegroundColor(grey(0.5));
    layer->setAlignmentMode(phone::TextLayerAlignment::Center);
    layer->setFont(phone::Font::systemFont(9));
    layer->setFontSize(9);
    layer->setString(text);
    return layer;
}

std::shared_ptr<ZRExpandButton> ZRChartParts::ring(phone::View& chart, phone::Point p, int tag,
                                                   const phone::Color& background, const phone::Color& dotColor) {
    auto button = std::make_shared<ZRExpandButton>(phone::Rect(0, 0, 18, 18));
    button->setExpandMargin(10);
    button->setBackgroundColor(background);
    button->layer()->setCornerRadius(9);
    button->layer()->setMasksToBounds(true);
    button->layer()->setBorderWidth(3);
    button->layer()->setBorderColor(phone::Color::white());
    button->setTag(tag);
    button->setCenter({p.x, p.y - 1});
    button->setAlpha(0);
    chart.addSubview(button);
    auto dot = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 4, 4));
    dot->layer()->setCornerRadius(2);
    dot->setBackgroundColor(dotColor);
    dot->layer()->setMasksToBounds(true);
    dot->setCenter(button->center());
    chart.addSubview(dot);
    std::weak_ptr<ZRExpandButton> weak = button;
    phone::animateWithDuration(0.2, 0.1, 0, [weak] {
        if (auto b = weak.lock()) b->setAlpha(1);
    });
    return button;
}

std::shared_ptr<phone::View> ZRChartParts::bubble(const std::string& text, phone::Point ringCentre,
                                                  const phone::Color& dotColor) {
    phone::Font font = FontHelper::customFontOfSize(11);
    double tw = StringHelper::textSizeWithFont(text, font).ceiled().width;
    auto container = std::make_shared<phone::View>(phone::Rect(0, 0, tw + 16, 50));
    container->setTag(kBubbleTag);
    container->setBackgroundColor(phone::Color::clear());
    container->setCenter({ringCentre.x, ringCentre.y - 12});
    auto label = std::make_shared<phone::Label>(phone::Rect(0, 0, tw + 16, 22));
    label->layer()->setCornerRadius(2);
    label->layer()->setMasksToBounds(true);
    label->setBackgroundColor(phone::Color::white());
    label->setTextColor(ColorHelper::colorWithHexString("#ffbc44"));
    label->setFont(font);
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setText(text);
    container->addSubview(label);
    auto arrow = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 6, 5));
    arrow->setImage(phone::imageNamed("statistical_arrow"));
    arrow->setCenter({label->center().x, label->frame().maxY() + 2.5});
    container->addSubview(arrow);
    auto ringView = std::make_shared<phone::View>(phone::Rect(0, 0, 18, 18));
    ringView->setBackgroundColor(ColorHelper::colorWithHexString("#ffbc44"));
    ringView->layer()->setCornerRadius(9);
    ringView->layer()->setBorderWidth(3);
    ringView->layer()->setBorderColor(phone::Color::white());
    ringView->layer()->setMasksToBounds(true);
    ringView->setCenter({arrow->center().x, arrow->frame().maxY() + 1 + 9});
    container->addSubview(ringView);
    auto dot = std::make_shared<phone::View>(phone::Rect(0, 0, 4, 4));
    dot->layer()->setCornerRadius(2);
    dot->setBackgroundColor(dotColor);
    dot->layer()->setMasksToBounds(true);
    dot->setCenter(ringView->center());
    container->addSubview(dot);
    return container;
}

void ZRChartParts::removeSubviewsWithTag(phone::View& chart, int tag) {
    auto subviews = chart.subviews();
    for (auto& v : subviews)
        if (v->tag() == tag) v->removeFromSuperview();
}
