#pragma once
// The reader of the icon list a user-made card can take: the resource "customCard" of type
// "plist", an array of image names in file order.
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

class ZRReadWritePlistData {
public:
    static ZRReadWritePlistData& sharedPlistData();

    // The array, read from the file anew at each call; nothing when the file is missing, does
    // not parse or holds no array (logged at error level).
    std::optional<phone::Json> readCustomCardPlist();
    // The image name at `index` of the list; nothing outside it.
    std::optional<std::string> customCardIconAtIndex(int64_t index);

private:
    ZRReadWritePlistData() = default;
};
