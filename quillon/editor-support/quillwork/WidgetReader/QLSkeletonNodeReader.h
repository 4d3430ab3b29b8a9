/*
 * Reuses the bone reader for skeleton entries and replaces only node creation.
 */
#pragma once
// SkeletonNodeReader: "SkeletonNode" entries, read as bones are (qwb::BoneNodeOptions).
#include "quillon/editor-support/quillwork/WidgetReader/QLBoneNodeReader.h"

class SkeletonNodeReader : public BoneNodeReader {
public:
    static SkeletonNodeReader* getInstance();
    static quillon::Ref* createInstance();

    // Overridden so that the options land on a SkeletonNode; null if that cannot be created.
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    SkeletonNodeReader() = default;
};
