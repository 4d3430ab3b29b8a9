#pragma once
// What one armature data file brought into the data manager, in the order of adding.
#include <string>
#include <vector>

namespace quillwork {

struct ConfigFileRecords {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatureNames;
    std::vector<std::string> animationNames;
    std::vector<std::string> textureNames;
};

}  // namespace quillwork
