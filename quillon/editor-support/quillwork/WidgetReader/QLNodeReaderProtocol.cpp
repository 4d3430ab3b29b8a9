#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

#include "quillon/editor-support/quillwork/QWSceneOptions.h"

namespace quillwork {

bool NodeReaderProtocol::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // Every kind's table keeps the common options at field 0, as the single node's does.
    return verifyOptionsAs<qwb::SingleNodeOptions>(verifier, options);
}

}  // namespace quillwork
