#include "phone/ui/TextView.h"

namespace phone {

TextView::TextView(const Rect& frame) : TextField(frame) {
    multiline_ = true;
    setFont(Font::systemFont(12));
    addAction(ControlEventEditingChanged, [this](Control&) {
        if (tvDelegate_) tvDelegate_->textViewDidChange(*this);
    });
}

bool TextView::askShouldChange(TextRange range, const std::string& replacement) {
    return !tvDelegate_ || tvDelegate_->shouldChangeTextInRange(*this, range, replacement);
}
bool TextView::askShouldBegin() { return !tvDelegate_ || tvDelegate_->textViewShouldBeginEditing(*this); }
void TextView::tellDidBegin() {
    if (tvDelegate_) tvDelegate_->textViewDidBeginEditing(*this);
}
bool TextView::askShouldEnd() { return !tvDelegate_ || tvDelegate_->textViewShouldEndEditing(*this); }
void TextView::tellDidEnd() {
    if (tvDelegate_) tvDelegate_->textViewDidEndEditing(*this);
}

}  // namespace phone
