/*
 * Holds one optional string and counts its changes: setString counts even an equal text, clear
 * only a text removed.
 */
#include "phone/services/Pasteboard.h"

namespace phone {

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(const std::string& text) {
    text_ = text;
    ++changes_;
}

void Pasteboard::clear() {
    if (!text_) return;
    text_.reset();
    ++changes_;
}

void Pasteboard::reset() {
    text_.reset();
    changes_ = 0;
}

}  // namespace phone
