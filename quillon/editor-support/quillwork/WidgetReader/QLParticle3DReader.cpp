/*
 * Turns a 3D particle entry's XML into an options table, and such a table into a running particle
 * system. Both directions lean on Node3DReader for the shared 3D options: writing nests its table
 * beside the file reference, and applying hands that nested table back to it. The script path is
 * used at creation only; applyOptions does not read it.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLParticle3DReader.h"

#include <tinyxml2.h>

#include <string>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(Particle3DReader)

flatbuffers::Offset<flatbuffers::Table> Particle3DReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                flatbuffers::FlatBufferBuilder* builder) {
    // The nested 3D table, the two strings and the file reference are all finished before the
    // options table is made, because a FlatBufferBuilder cannot build a string or table while
    // another table is open.
    auto node3D = Node3DReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string path;
    int resourceType = 0;
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (!xml::is(child->Name(), "FileData")) continue;
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "Path")) path = a->Value();
            else if (xml::is(a->Name(), "Type")) {
                // Any other text leaves the number as it was, so an entry without a recognised
                // Type keeps 0.
                if (xml::is(a->Value(), "Normal")) resourceType = 1;
                else if (xml::is(a->Value(), "Default")) resourceType = 0;
            }
        }
    }
    auto pathText = builder->CreateString(path);
    auto plistText = builder->CreateString("");
    auto file = qwb::createResourceData(*builder, pathText, plistText, resourceType);
    auto table = qwb::CreateParticle3DOptions(*builder, flatbuffers::Offset<qwb::Node3DOptions>(node3D.o), file);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void Particle3DReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    Node3DReader::getInstance()->applyOptions(node, asTable(optionsAs<qwb::Particle3DOptions>(table)->node3DOptions()));
}

quillon::Node* Particle3DReader::createNodeFromOptions(const flatbuffers::Table* table) {
    quillon::PUParticleSystem3D* system = quillon::PUParticleSystem3D::create();
    if (!system) return nullptr;
    // A null table gives an empty path here and makes applyOptions return early, yet the system is
    // still started and returned.
    const std::string path = table ? resourcePath(optionsAs<qwb::Particle3DOptions>(table)->fileData()) : std::string();
    // A script that does not compile leaves the system empty.
    if (isLocalFileUsable(path)) system->initWithFilePath(path);
    applyOptions(system, table);
    // Starting comes last, when the script and the 3D options have already been handed to the
    // system.
    system->startParticleSystem();
    return system;
}

bool Particle3DReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::Particle3DOptions>(verifier, options);
}

}  // namespace quillwork
