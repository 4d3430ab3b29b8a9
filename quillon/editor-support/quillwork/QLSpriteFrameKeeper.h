#pragma once
// Loads the sprite sheets of armature files into the engine's frame cache and holds one
// reference on each of their frames while the armature data that names them is loaded.
#include <map>
#include <string>
#include <vector>

namespace quillon {
class SpriteFrame;
}

namespace quillwork {

class SpriteFrameKeeper {
public:
    static SpriteFrameKeeper* getInstance();

    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath);
    void removeSpriteFrameFromFile(const std::string& plistPath);
    void retainSpriteFrames(const std::string& plistPath);
    void releaseSpriteFrames(const std::string& plistPath);
    // Every sheet's frames, as at the end of an engine run.
    void releaseAllSpriteFrames();

    // The frames held for a sheet (null entries for names the cache did not have).
    const std::vector<quillon::SpriteFrame*>* framesOf(const std::string& plistPath) const;

private:
    SpriteFrameKeeper() = default;
    std::map<std::string, std::vector<quillon::SpriteFrame*>> _framesByPlist;
};

}  // namespace quillwork
