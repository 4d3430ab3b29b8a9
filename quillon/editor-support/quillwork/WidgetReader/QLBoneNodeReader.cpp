/*
 * Carries a bone's rack length and blend function from scene XML into a FlatBuffers table, and
 * from that table onto a BoneNode. buildOptionsFromXml writes the table, and createNodeFromOptions
 * makes a bone from it by running applyOptions and then applyCommonOptions. The common node
 * options are left to NodeReader in both directions and sit inside the bone's table as
 * nodeOptions.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLBoneNodeReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBoneNode.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

QUILLWORK_REGISTER_READER(BoneNodeReader)

flatbuffers::Offset<flatbuffers::Table> BoneNodeReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                              flatbuffers::FlatBufferBuilder* builder) {
    using namespace quillwork;
    // Finished before the bone's own table is begun, because FlatBuffers does not allow one table
    // to be built while another is still open.
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    float length = 0;
    int src = 1, dst = 771;  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "Length")) length = xml::toFloat(a->Value());
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        // Without a BlendFunc child the pair stays 1 and 771, and a child with just Src="770"
        // gives 770 and 771.
        if (!xml::is(child->Name(), "BlendFunc")) continue;
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "Src")) src = xml::toInt(a->Value());
            else if (xml::is(a->Name(), "Dst")) dst = xml::toInt(a->Value());
        }
    }
    const qwb::BlendFuncStruct blend(src, dst);
    auto table = qwb::CreateBoneNodeOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), length, &blend);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void BoneNodeReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* bone = dynamic_cast<quillwork::timeline::BoneNode*>(node);
    // The cast also yields null for a null node, so that case and a node of another type both
    // leave here with nothing changed.
    if (!bone || !table) return;
    const auto* options = quillwork::optionsAs<qwb::BoneNodeOptions>(table);
    bone->setDebugDrawLength(options->length());
    // A struct field that was not stored reads back as null, and the bone then keeps the blend
    // function it has.
    if (const qwb::BlendFuncStruct* blend = options->blendFunc()) {
        bone->setBlendFunc(quillon::BlendFunc{static_cast<uint32_t>(blend->src()), static_cast<uint32_t>(blend->dst())});
    }
}

quillon::Node* BoneNodeReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillwork::timeline::BoneNode* bone = quillwork::timeline::BoneNode::create();
    if (!bone) return nullptr;
    // Both calls return early on null options, so the bone then stays as create() made it.
    applyOptions(bone, options);
    applyCommonOptions(bone, options);
    return bone;
}

bool BoneNodeReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return quillwork::verifyOptionsAs<qwb::BoneNodeOptions>(verifier, options);
}

void BoneNodeReader::applyCommonOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    const auto* options = quillwork::optionsAs<qwb::BoneNodeOptions>(table);
    quillwork::NodeReader::getInstance()->applyOptions(node, quillwork::asTable(options->nodeOptions()));
}
