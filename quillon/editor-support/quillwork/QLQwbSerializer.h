#pragma once
// quillwork::QwbSerializer: what the readers' XML paths share while an editor scene is turned
// into a binary one: the sprite sheets the converted scene uses, and the flag that lets
// "MarkedSubImage" count as a local file. Its creation registers the readers the converter uses.
//
// Engine (or converting) thread only: made on first use without a lock.
#include <flatbuffers/flatbuffers.h>

#include <string>
#include <vector>

namespace quillwork {

class QwbSerializer {
public:
    static QwbSerializer* getInstance();

    // The resource-type number of an editor "Type" text: 0 a file through the search paths, 1 a
    // frame of a sprite sheet.
    static int getResourceType(const std::string& type);

    // Offsets, in the builder of the scene being converted, of the sheet names met so far.
    std::vector<flatbuffers::Offset<flatbuffers::String>> _textures;
    std::vector<flatbuffers::Offset<flatbuffers::String>> _texturesPNG;
    bool _isSimulator = false;
    // Kept for a converter that works on a builder and document of its own; this system's
    // converter hands the builder to each reader and uses none of them.
    flatbuffers::FlatBufferBuilder* _builder = nullptr;
    const void* _document = nullptr;
    std::string _documentPath;

    // Appends a sheet name (written into the builder) to the list.
    void addSpriteSheet(flatbuffers::FlatBufferBuilder* builder, const std::string& plist);
    // The names of the list's sheets, read back from `builder` (the one they were written
    // into, not cleared since), in the order met; an offset outside it gives "".
    std::vector<std::string> spriteSheetNames(flatbuffers::FlatBufferBuilder* builder) const;
    // Empties the lists: the converter calls it before each file.
    void clearSpriteSheets();

private:
    QwbSerializer();
};

}  // namespace quillwork
