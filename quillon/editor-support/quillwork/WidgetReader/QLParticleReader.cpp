/*
 * Writes a 2D particle entry into an options table and builds a node from such a table. The table
 * holds the common node options, a file reference and a blend pair, and comes from the builder
 * shared with sprites. Creation chooses between a particle system and a plain node by whether the
 * file can be used. Both go through applyOptions, which sets the blend pair only on a node that
 * really is a particle system.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLParticleReader.h"

#include <tinyxml2.h>

#include <string>

#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(ParticleReader)

flatbuffers::Offset<flatbuffers::Table> ParticleReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                              flatbuffers::FlatBufferBuilder* builder) {
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string path, plist;
    // These values stand for whatever the XML leaves out, so a pair is written for every entry: a
    // BlendFunc with only Src="770" is stored as 770 and 771, and an entry without BlendFunc as 1
    // and 771.
    int blendSrc = 1, blendDst = 771;  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA: premultiplied alpha
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "FileData")) {
            // "Type" is accepted, but a particle file is always a plain file.
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (xml::is(a->Name(), "Path")) path = a->Value();
                else if (xml::is(a->Name(), "Plist")) plist = a->Value();
            }
        } else if (xml::is(child->Name(), "BlendFunc")) {
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (xml::is(a->Name(), "Src")) blendSrc = xml::toInt(a->Value());
                else if (xml::is(a->Name(), "Dst")) blendDst = xml::toInt(a->Value());
            }
        }
    }
    auto pathText = builder->CreateString(path);
    auto plistText = builder->CreateString(plist);
    // The type is fixed at 0, the one value createNodeFromOptions accepts before it makes a
    // particle system.
    auto resource = qwb::createResourceData(*builder, pathText, plistText, 0);
    const qwb::BlendFuncStruct blend(blendSrc, blendDst);
    // The pair is a FlatBuffers struct, copied into the table itself, so the pointer to the local
    // variable has to last only for this call.
    return qwb::createNodeFileAndBlendOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), resource,
                                              &blend);
}

void ParticleReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    const auto* options = optionsAs<qwb::ParticleOptions>(table);
    if (auto* particles = dynamic_cast<quillon::ParticleSystemQuad*>(node)) {
        // A struct field that is absent from the table reads as null; the system then keeps the
        // blend function it already has.
        if (const qwb::BlendFuncStruct* blend = options->blendFunc()) {
            particles->setBlendFunc(
                quillon::BlendFunc{static_cast<uint32_t>(blend->src()), static_cast<uint32_t>(blend->dst())});
        }
    }
    NodeReader::getInstance()->applyOptions(node, asTable(options->nodeOptions()));
}

quillon::Node* ParticleReader::createNodeFromOptions(const flatbuffers::Table* table) {
    // A missing table gives no node at all, unlike a missing file, which gives the plain node at
    // the end.
    if (!table) return nullptr;
    const auto* options = optionsAs<qwb::ParticleOptions>(table);
    const qwb::ResourceData* file = options->fileNameData();
    const std::string path = resourcePath(file);
    // All the conditions must hold, or control falls through to the plain node: a reference of
    // type 1 ends there even if its path names an existing file.
    if (file && file->resourceType() == 0 && isLocalFileUsable(path)) {
        quillon::ParticleSystemQuad* particles = quillon::ParticleSystemQuad::create(path);
        // A file that passed the check but yields no particle system returns null here; the plain
        // node below is not used for that case.
        if (!particles) return nullptr;
        applyOptions(particles, table);
        // Set after the table: new particles start at the emitter and move with it.
        particles->setPositionType(quillon::ParticleSystem::PositionType::EMITTER);
        return particles;
    }
    quillon::Node* node = quillon::Node::create();
    if (node) applyOptions(node, table);
    return node;
}

bool ParticleReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::ParticleOptions>(verifier, options);
}

}  // namespace quillwork
