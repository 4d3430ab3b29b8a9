#pragma once
// The on-screen keyboard: shown when a text field or view becomes first responder, hidden when
// it resigns. Each change posts will-show / will-hide at once and did-show / did-hide when the
// slide (kAnimationDuration on the main run loop's clock) ends. Their user info carries the
// begin and end frames in screen coordinates as {"x","y","width","height"} and the duration.
#include <string>

#include "phone/graphics/Geometry.h"

namespace phone {

class UiState;

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad,
                          EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
// Text traits an input asks of the keyboard (kept by the input; the stand-in keyboard types as given).
enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class TextAutocorrectionType { Default, No, Yes };

class Keyboard {
public:
    static constexpr const char* kWillShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "KeyboardDidHideNotification";
    static constexpr const char* kFrameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* kFrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* kAnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kHeight = 216;

    static Keyboard& shared();

    bool isVisible() const { return visible_; }
    // Where the keyboard is (shown) or would be (hidden), in screen coordinates.
    Rect frame() const;
    void show();
    void hide();

    // The input mode's primary language: "en-US" unless set ("zh-Hans" for Chinese pinyin).
    const std::string& primaryLanguage() const { return language_; }
    void setPrimaryLanguage(std::string language) { language_ = std::move(language); }

    // Hidden, "en-US" (test fixtures).
    void reset();

private:
    friend class UiState;
    Keyboard() = default;
    Rect shownFrame() const;
    Rect hiddenFrame() const;
    void post(const char* name, const Rect& begin, const Rect& end);

    bool visible_ = false;
    unsigned generation_ = 0;
    std::string language_ = "en-US";
};

}  // namespace phone
