/*
 * Handles plain nodes by handing every property to NodeReader. The XML path wraps the common table
 * in a SingleNodeOptions, and applyOptions unwraps it again and passes the inner table on.
 * Creation makes a bare node and sends it through that same apply step, so both routes set the
 * same properties.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLSingleNodeReader.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(SingleNodeReader)

flatbuffers::Offset<flatbuffers::Table> SingleNodeReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                flatbuffers::FlatBufferBuilder* builder) {
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    // The common table has to be finished before its wrapper is started, because flatbuffers
    // cannot nest tables under construction. The untyped offset keeps its value and changes type
    // only.
    auto table = qwb::CreateSingleNodeOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o));
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void SingleNodeReader::applyOptions(quillon::Node* node, const flatbuffers::Table* options) {
    // With no options the node stays as it was created.
    if (!options) return;
    NodeReader::getInstance()->applyOptions(node, asTable(optionsAs<qwb::SingleNodeOptions>(options)->commonOptions()));
}

quillon::Node* SingleNodeReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::Node* node = quillon::Node::create();
    if (node) applyOptions(node, options);
    return node;
}

bool SingleNodeReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::SingleNodeOptions>(verifier, options);
}

}  // namespace quillwork
