#pragma once
// The general pasteboard: the text the user copied, shared by every app on the device. It lives
// as long as the process here (nothing else on this machine pastes from it). Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace phone {

class Pasteboard {
public:
    static Pasteboard& general();

    // The copied text; nullopt when nothing was copied (or it was cleared).
    std::optional<std::string> string() const { return text_; }
    void setString(const std::string& text);
    bool hasStrings() const { return text_.has_value(); }
    // Grows by one with every change, as the platform's change count does.
    int64_t changeCount() const { return changes_; }
    void clear();

    // Empty, change count 0 (tests).
    void reset();

private:
    Pasteboard() = default;
    std::optional<std::string> text_;
    int64_t changes_ = 0;
};

}  // namespace phone
