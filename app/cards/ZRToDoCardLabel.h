#pragma once
// A to-do's note on ruled lines. It reports whether the note needs more room than it shows;
// that never goes back, so a label is made anew for each note.
#include <cstdint>

#include "phone/ui/Label.h"

class ZRToDoCardLabel : public phone::Label {
public:
    ZRToDoCardLabel(phone::Point origin, double width, int64_t lines, double lineHeight);

    int64_t lines() const { return lines_; }
    double lineHeight() const { return lineHeight_; }
    bool isNeedEllipsis() const { return isNeedEllipsis_; }
    // The text with line spacing 22, fitted to it.
    void setNoteText(const std::string& text, const phone::Color& colour);

private:
    int64_t lines_;
    double lineHeight_;
    bool isNeedEllipsis_ = false;
};
