#pragma once
// The record of one armature file load, handed to the format reader.
#include <queue>
#include <string>

namespace quillwork {

struct DataInfo {
    // Versions a document may leave out: an armature without "version" is 0.1, and an XML root
    // without "version" reads the unprefixed x/y/pX/pY of the older editor.
    static constexpr float kDefaultDataVersion = 0.1f;
    static constexpr float kDefaultXmlVersion = 1.0f;

    void* asyncRequest = nullptr;  // no load of this system is asynchronous
    std::queue<std::string> configFileQueue;
    float contentScale = 1.0f;
    std::string filename;
    std::string baseFilePath;
    float xmlVersion = kDefaultXmlVersion;
    float dataVersion = kDefaultDataVersion;
};

}  // namespace quillwork
