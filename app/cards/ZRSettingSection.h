#pragma once
// The look the target editor's sections share (the weekly days, the reminder): a white section
// with a light-grey rule along its top, its title at the top left and a small centred note at
// its foot.
#include <memory>

#include "phone/ui/Label.h"

namespace zr_setting_section {

// The section white with its rule; answers the title label.
inline std::shared_ptr<phone::Label> setUp(phone::View& section, const char* title) {
    section.setBackgroundColor(phone::Color::white());
    auto line = std::make_shared<phone::View>(phone::Rect(20, 0, section.frame().width() - 40, 1));
    line->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    section.addSubview(line);
    auto label = std::make_shared<phone::Label>(phone::Rect(20, 22, 200, 25));
    label->setText(title);
    label->setFont(phone::Font::systemFont(16));
    section.addSubview(label);
    return label;
}

inline std::shared_ptr<phone::Label> addNote(phone::View& section, const phone::Rect& frame, const char* text) {
    auto note = std::make_shared<phone::Label>(frame);
    note->setText(text);
    note->setFont(phone::Font::systemFont(12));
    note->setTextAlignment(phone::TextAlignment::Center);
    section.addSubview(note);
    return note;
}

}  // namespace zr_setting_section
