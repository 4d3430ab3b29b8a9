#pragma once
// The nickname input rules of the profile screens (completion step 1 and the editor): no
// special characters, punctuation or emoji typed, no single space, a line break ends editing,
// and the text cut to 10 Chinese characters or 20 letters (20 GB18030 bytes) once no Chinese
// composition is under way. Messages go to ZRHUD. Main thread.
#include <string>

#include "phone/ui/TextField.h"

class ZRNickNameRule {
public:
    static constexpr const char* kSpecialCharacters =
        "~!@#$^&*()=\\|{}':;',[].<>/?~！@#￥……&*（）——|{}【】《》‘；：”“'。，、？";

    // Before a change: whether `replacement` may go in (with the refusal's message shown).
    static bool shouldChange(phone::TextField& field, const std::string& replacement);
    // After a change: the emoji cut or the length cut.
    static void didChange(phone::TextField& field);
    // Ideographs U+4E00..U+9FA5 count 2, every other UTF-16 unit 1; true above 20.
    static bool reachLengthLimit(const std::string& text);
};
