#pragma once
// quillwork::ComAudio: a sound attached to a node as a component: a file and a loop flag, played
// as background music or preloaded as an effect through the simple audio engine. Scenes carry it
// as "SimpleAudio" entries (the reader fills the fields, nothing is played), as "ComAudio"
// components of JSON scenes, and as descriptions read by serialize.
//
// Leaving the scene or being removed stops the background music only when this component is the
// one that last started it: other components' and the game's own sounds play on.
#include <string>

#include <rapidjson/document.h>

#include "quillon/2d/QLComponent.h"

namespace quillwork {

class BinaryJsonLoader;
class BinaryJsonNode;

// What serialize reads a component from: a JSON object, or else a node of a binary JSON-like
// document with its loader.
struct SerData {
    const rapidjson::Value* _rData = nullptr;
    BinaryJsonNode* _cocoNode = nullptr;
    BinaryJsonLoader* _cocoLoader = nullptr;
};

class ComAudio : public quillon::Component {
public:
    // The name a new component has, and its key in the node's components until renamed.
    static const char* const COMPONENT_NAME;

    static ComAudio* create();
    static quillon::Ref* createInstance();
    ~ComAudio() override;

    bool init() override { return true; }
    // Reads the class, name, file and loop flag of the description (a SerData); "QLBackgroundAudio"
    // starts the music at once, "QLComAudio" preloads an effect. False when the description is
    // missing or incomplete (or, from JSON, names another class or a file that is not a local one).
    bool serialize(void* data) override;
    void onEnter() override {}
    void onExit() override;
    void onAdd() override {}
    void onRemove() override;

    void setFile(const std::string& file) { _filePath = file; }
    const std::string& getFile() const { return _filePath; }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic(bool releaseData);
    void preloadEffect(const std::string& filePath);
    void stopAllEffects();

    // Whether the background music playing now was started by this component.
    bool startedTheBackgroundMusic() const;

protected:
    friend struct quillon::CreateAccess;
    ComAudio();

    std::string _filePath;
    bool _loop = false;
};

}  // namespace quillwork
