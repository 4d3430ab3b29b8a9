#pragma once
// quillchime::QCBufferLoadRequest: one entry of an asynchronous load, a sound id and its file.
#include <string>

namespace quillchime {

class QCBufferLoadRequest {
public:
    QCBufferLoadRequest(int soundId, std::string filePath) : _soundId(soundId), _filePath(std::move(filePath)) {}
    int soundId() const { return _soundId; }
    const std::string& filePath() const { return _filePath; }

private:
    int _soundId;
    std::string _filePath;
};

}  // namespace quillchime
