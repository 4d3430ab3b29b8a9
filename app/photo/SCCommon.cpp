/*
 * Attaches the new layer before returning it, so a caller that has no later use for the line can
 * ignore the result.
 */
#include "app/photo/SCCommon.h"

std::shared_ptr<phone::Layer> SCCommon::drawALineWithFrame(const phone::Rect& frame, const phone::Color& color,
                                                           phone::Layer& layer) {
    auto line = std::make_shared<phone::Layer>();
    line->setFrame(frame);
    line->setBackgroundColor(color);
    layer.addSublayer(line);
    return line;
}
