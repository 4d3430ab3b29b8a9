#include "quillon/editor-support/quillwork/QLComAudio.h"

#include "quillon/base/QLCreate.h"

namespace quillwork {

const char* const ComAudio::COMPONENT_NAME = "ComAudio";

ComAudio::ComAudio() {
    _name = COMPONENT_NAME;
}

ComAudio* ComAudio::create() {
    return quillon::createAutoreleased<ComAudio>();
}

}  // namespace quillwork
