#pragma once
// quillwork::ComAudio: the sound that a "SimpleAudio" entry of a scene carries, as a component
// of its node: the file, whether it loops, and its volume as the editor gave them.
#include <string>

#include "quillon/2d/QLComponent.h"

namespace quillwork {

class ComAudio : public quillon::Component {
public:
    static const char* const COMPONENT_NAME;

    static ComAudio* create();

    void setFile(const std::string& file) { _file = file; }
    const std::string& getFile() const { return _file; }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }
    void setVolume(float volume) { _volume = volume; }
    float getVolume() const { return _volume; }

protected:
    friend struct quillon::CreateAccess;
    ComAudio();

    std::string _file;
    bool _loop = false;
    float _volume = 1.0f;
};

}  // namespace quillwork
