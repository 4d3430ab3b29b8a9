/*
 * Turns a JSON or binary description into a sound held by a component, and passes playback on to
 * the simple audio engine. serialize extracts the texts, refuses unusable ones, resolves the path,
 * then starts music or preloads an effect. The components share one pointer to the last of them
 * that started music: playing sets it, stopping or the owner's destruction clears it, and onExit
 * consults it before stopping anything.
 */
#include "quillon/editor-support/quillwork/QLComAudio.h"

#include <cstdlib>

#include "quillon/audio/QLSimpleAudioEngine.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillwork {

namespace {

const quillon::ObjectFactory::TypeEntry comAudioTypeEntry("ComAudio", &ComAudio::createInstance);

// The component whose playBackgroundMusic started the track playing now (not counted: a
// component clears it when it goes).
const ComAudio* s_musicOwner = nullptr;

// The child at `index` of a binary node, or null.
BinaryJsonNode* comAudioChild(BinaryJsonNode* node, BinaryJsonLoader* loader, int index) {
    // An index past the last child gives null, and so does a null node, so lookups can be chained
    // without a check between them.
    if (!node || index >= node->getChildCount()) return nullptr;
    BinaryJsonNode* children = node->getChildren(loader);
    return children ? &children[index] : nullptr;
}

const char* comAudioValue(BinaryJsonNode* node, BinaryJsonLoader* loader) {
    return node ? node->getValue(loader) : nullptr;
}

}  // namespace

const char* const ComAudio::COMPONENT_NAME = "QLComAudio";

ComAudio::ComAudio() {
    _name = COMPONENT_NAME;
}

ComAudio::~ComAudio() {
    // A later component may be allocated at this same address and would otherwise pass for the one
    // that started the music.
    if (s_musicOwner == this) s_musicOwner = nullptr;
}

ComAudio* ComAudio::create() {
    return quillon::createAutoreleased<ComAudio>();
}

quillon::Ref* ComAudio::createInstance() {
    return create();
}

// The cast is unchecked, so the pointer has to be null or a SerData. When both kinds of source are
// set, the JSON value wins.
bool ComAudio::serialize(void* r) {
    const SerData* data = static_cast<const SerData*>(r);
    if (!data) return false;
    // The answer for a description that was read but leads to no sound. It stays false for JSON
    // and turns true for binary, so an unknown class name fails in the one and succeeds in the
    // other.
    bool ret = false;
    std::string className, componentName, path;
    bool haveName = false;
    int resourceType = -1;
    bool loop = false;
    if (const rapidjson::Value* json = data->_rData) {
        const JsonValueHelper* helper = JsonValueHelper::getInstance();
        const char* classText = helper->getStringMember(*json, "classname");
        if (!classText) return false;
        className = classText;
        if (const char* nameText = helper->getStringMember(*json, "name")) {
            componentName = nameText;
            haveName = true;
        }
        const rapidjson::Value& fileData = helper->getMemberValue(*json, "fileData");
        if (!fileData.IsObject()) return false;
        const char* pathText = helper->getStringMember(fileData, "path");
        if (!pathText) return false;
        path = pathText;
        resourceType = helper->getIntMember(fileData, "resourceType", -1);
        // An absent type arrives as -1 and is refused here, while the binary branch counts an
        // absent one as 0 and goes on.
        if (resourceType != 0) return false;
        loop = helper->getIntMember(*json, "loop", 0) != 0;
    } else if (BinaryJsonNode* node = data->_cocoNode) {
        BinaryJsonLoader* loader = data->_cocoLoader;
        // Binary members are taken by position: class at 1, name at 2, file data at 4 (its path at
        // 0, its type at 2) and loop flag at 5.
        const char* classText = comAudioValue(comAudioChild(node, loader, 1), loader);
        if (!classText) return false;
        className = classText;
        if (const char* nameText = comAudioValue(comAudioChild(node, loader, 2), loader)) {
            componentName = nameText;
            haveName = true;
        }
        BinaryJsonNode* fileData = comAudioChild(node, loader, 4);
        const char* pathText = comAudioValue(comAudioChild(fileData, loader, 0), loader);
        if (!pathText) return false;
        path = pathText;
        const char* typeText = comAudioValue(comAudioChild(fileData, loader, 2), loader);
        resourceType = typeText ? std::atoi(typeText) : 0;
        if (resourceType != 0) return false;
        const char* loopText = comAudioValue(comAudioChild(node, loader, 5), loader);
        loop = loopText && std::atoi(loopText) != 0;
        ret = true;
    } else {
        return false;
    }

    // The name is taken before the path is checked, so it changes even when the path is then
    // refused.
    setName(haveName ? componentName : className);
    // A sound is a file of the resource folders: a name that climbs out of them counts as none.
    if (path.empty() || !quillon::utils::isSafeRelativePath(path)) return ret;
    const std::string fullPath = quillon::FileUtils::getInstance()->fullPathForFilename(path);
    if (className == "QLBackgroundAudio") {
        preloadBackgroundMusic(fullPath);
        // Has to follow the preload, which resets the loop flag to false, and come before the play
        // call that reads it.
        setLoop(loop);
        playBackgroundMusic(fullPath, _loop);
        return true;
    }
    if (className == "QLComAudio") {
        preloadEffect(fullPath);
        return true;
    }
    return ret;
}

void ComAudio::onExit() {
    // Only the music this component started: stopping every sound of the process would cut the
    // game's own music and the other components' sounds whenever one node leaves.
    if (startedTheBackgroundMusic()) stopBackgroundMusic(true);
}

// After an exit that stopped the music the shared pointer is null, so a removal that follows does
// not stop anything again.
void ComAudio::onRemove() {
    onExit();
}

void ComAudio::preloadBackgroundMusic(const std::string& filePath) {
    if (auto* engine = quillchime::SimpleAudioEngine::getInstance()) engine->preloadBackgroundMusic(filePath.c_str());
    setFile(filePath);
    setLoop(false);
}

// The arguments are not stored: getFile and isLoop keep their earlier values. A later call by
// another component takes the ownership over, and this one's exit then leaves the music alone.
void ComAudio::playBackgroundMusic(const std::string& filePath, bool loop) {
    if (auto* engine = quillchime::SimpleAudioEngine::getInstance()) {
        engine->playBackgroundMusic(filePath.c_str(), loop);
        s_musicOwner = this;
    }
}

void ComAudio::stopBackgroundMusic(bool releaseData) {
    if (auto* engine = quillchime::SimpleAudioEngine::getInstance()) engine->stopBackgroundMusic(releaseData);
    // Cleared whichever component makes the call: if one starts the music and another stops it,
    // neither is the owner afterwards.
    s_musicOwner = nullptr;
}

void ComAudio::preloadEffect(const std::string& filePath) {
    if (auto* engine = quillchime::SimpleAudioEngine::getInstance()) engine->preloadEffect(filePath.c_str());
    setFile(filePath);
    setLoop(false);
}

void ComAudio::stopAllEffects() {
    if (auto* engine = quillchime::SimpleAudioEngine::getInstance()) engine->stopAllEffects();
}

bool ComAudio::startedTheBackgroundMusic() const {
    return s_musicOwner == this;
}

}  // namespace quillwork
