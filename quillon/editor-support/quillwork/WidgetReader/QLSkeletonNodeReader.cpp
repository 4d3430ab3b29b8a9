#include "quillon/editor-support/quillwork/WidgetReader/QLSkeletonNodeReader.h"

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkeletonNode.h"

namespace {
const quillon::ObjectFactory::TypeEntry skeletonNodeReaderTypeEntry("SkeletonNodeReader",
                                                                    &SkeletonNodeReader::createInstance);
}

SkeletonNodeReader* SkeletonNodeReader::getInstance() {
    static SkeletonNodeReader* instance = new SkeletonNodeReader();
    return instance;
}

quillon::Ref* SkeletonNodeReader::createInstance() {
    return getInstance();
}

quillon::Node* SkeletonNodeReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillwork::timeline::SkeletonNode* skeleton = quillwork::timeline::SkeletonNode::create();
    if (!skeleton) return nullptr;
    applyOptions(skeleton, options);
    applyCommonOptions(skeleton, options);
    return skeleton;
}
