#pragma once
// quillchime::QCBufferManager: effect file names to the sound ids of the engine's buffer table.
// New names take the most recently freed id, else the next unused one (0, 1, 2, ...). The key is
// the name exactly as passed, so two texts for one file get two ids.
#include <map>
#include <string>
#include <vector>

namespace quillchime {

class QCSoundEngine;

class QCBufferManager {
public:
    // The engine is not owned and must outlive the manager.
    explicit QCBufferManager(QCSoundEngine* engine) : _soundEngine(engine) {}

    // The name's id; when it has none and `create` is set, loads the file into a new id. -1 when
    // there is none or the load failed (the id is then kept for reuse).
    int bufferForFile(const std::string& filePath, bool create);
    // Unloads the name's buffer and frees its id; unknown names are ignored.
    void releaseBufferForFile(const std::string& filePath);

private:
    std::map<std::string, int> _loadedBuffers;
    std::vector<int> _freedBuffers;
    QCSoundEngine* _soundEngine;
    int _nextBufferId = 0;
};

}  // namespace quillchime
