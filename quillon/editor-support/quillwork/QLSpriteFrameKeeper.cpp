/*
 * Holds an extra reference on the frames of each loaded sprite sheet, so they outlive their
 * removal from the shared frame cache. Frames are listed under the plist path exactly as given, so
 * a sheet must be released with the same spelling it was added with.
 */
#include "quillon/editor-support/quillwork/QLSpriteFrameKeeper.h"

#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLValue.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillwork {

SpriteFrameKeeper* SpriteFrameKeeper::getInstance() {
    // Created on first use and not destroyed at exit, so held frames are given back through the
    // release methods.
    static SpriteFrameKeeper* keeper = new SpriteFrameKeeper();
    return keeper;
}

void SpriteFrameKeeper::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath) {
    // The cache must be filled first, because the retain step looks the frames up there by name.
    quillon::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    retainSpriteFrames(plistPath);
}

void SpriteFrameKeeper::removeSpriteFrameFromFile(const std::string& plistPath) {
    quillon::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistPath);
    releaseSpriteFrames(plistPath);
}

void SpriteFrameKeeper::retainSpriteFrames(const std::string& plistPath) {
    // Repeated calls for one path do not add up: after two adds, a single remove gives up the
    // hold.
    if (_framesByPlist.count(plistPath) != 0) return;
    auto* files = quillon::FileUtils::getInstance();
    quillon::ValueMap dict = files->getValueMapFromFile(files->fullPathForFilename(plistPath));
    std::vector<quillon::SpriteFrame*> frames;
    auto it = dict.find("frames");
    // A plist without a "frames" dictionary is no sprite sheet: nothing to hold.
    if (it != dict.end() && it->second.getType() == quillon::Value::Type::MAP) {
        auto* cache = quillon::SpriteFrameCache::getInstance();
        for (const auto& entry : it->second.asValueMap()) {
            quillon::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            // Names the cache lacks are kept as null, so the list has one entry per name; the
            // release loops skip them.
            frames.push_back(frame);
            if (frame != nullptr) frame->retain();
        }
    }
    // Stored even when empty, so the plist is not read again on the next call.
    _framesByPlist.emplace(plistPath, std::move(frames));
}

void SpriteFrameKeeper::releaseSpriteFrames(const std::string& plistPath) {
    auto it = _framesByPlist.find(plistPath);
    if (it == _framesByPlist.end()) return;
    for (auto* frame : it->second) {
        if (frame != nullptr) frame->release();
    }
    _framesByPlist.erase(it);
}

void SpriteFrameKeeper::releaseAllSpriteFrames() {
    for (auto& entry : _framesByPlist) {
        for (auto* frame : entry.second) {
            if (frame != nullptr) frame->release();
        }
    }
    _framesByPlist.clear();
}

const std::vector<quillon::SpriteFrame*>* SpriteFrameKeeper::framesOf(const std::string& plistPath) const {
    auto it = _framesByPlist.find(plistPath);
    // The pointer is valid until this sheet's entry is released.
    return it == _framesByPlist.end() ? nullptr : &it->second;
}

}  // namespace quillwork
