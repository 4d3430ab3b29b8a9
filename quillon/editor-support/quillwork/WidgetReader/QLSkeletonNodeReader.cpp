/*
 * Creates a skeleton node and fills it from a table in two passes; everything else is inherited
 * from the bone reader.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLSkeletonNodeReader.h"

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkeletonNode.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"

QUILLWORK_REGISTER_READER(SkeletonNodeReader)

quillon::Node* SkeletonNodeReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillwork::timeline::SkeletonNode* skeleton = quillwork::timeline::SkeletonNode::create();
    if (!skeleton) return nullptr;
    applyOptions(skeleton, options);
    // Runs second, so it has the last word on a property that both passes set.
    applyCommonOptions(skeleton, options);
    return skeleton;
}
