/*
 * Writes an entry for a nested scene into a table of common options, file name and timeline speed,
 * and applies the common options back to a node. The file name is converted while the XML is read,
 * so the table already holds the name of the binary file to open. The common options are delegated
 * to NodeReader in both directions.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLProjectNodeReader.h"

#include <tinyxml2.h>

#include <string>

#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

ProjectNodeReader* ProjectNodeReader::getInstance() {
    // Written out here instead of through QUILLWORK_REGISTER_READER, since that macro would also
    // enter the class in the object factory.
    static ProjectNodeReader* instance = new ProjectNodeReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table> ProjectNodeReader::buildOptionsFromXml(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) {
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string fileName;
    // Kept when the entry has no InnerActionSpeed. An attribute whose text does not begin with a
    // number gives 0 instead, through xml::toFloat.
    float speed = 1.0f;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "InnerActionSpeed")) {
            speed = xml::toFloat(a->Value());
            break;
        }
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (!xml::is(child->Name(), "FileData")) continue;
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (!xml::is(a->Name(), "Path")) continue;
            // The editor names its project source; the scene loads the converted binary.
            const std::string path = a->Value();
            const size_t dot = path.rfind('.');
            // The text from the last dot on is replaced: "ui/Menu.v2.src" becomes
            // "ui/Menu.v2.qwb", and "ui/Menu", which has no dot, becomes "ui/Menu.qwb". Without a
            // Path attribute the name stays empty.
            fileName = (dot == std::string::npos ? path : path.substr(0, dot)) + ".qwb";
        }
    }
    auto fileNameText = builder->CreateString(fileName);
    auto table = qwb::CreateProjectNodeOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o),
                                               fileNameText, speed);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void ProjectNodeReader::applyOptions(quillon::Node* node, const flatbuffers::Table* options) {
    if (!options) return;
    NodeReader::getInstance()->applyOptions(node,
                                            asTable(optionsAs<qwb::ProjectNodeOptions>(options)->commonOptions()));
}

quillon::Node* ProjectNodeReader::createNodeFromOptions(const flatbuffers::Table* options) {
    (void)options;
    return nullptr;
}

bool ProjectNodeReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // The base class default covers just the common options; this table also has a file name, so
    // it is verified as its own type.
    return verifyOptionsAs<qwb::ProjectNodeOptions>(verifier, options);
}

}  // namespace quillwork
