/*
 * Turns a sound entry's XML into a flatbuffer table and, at load time, that table into an audio
 * component. Loading is split in two: applyOptions touches only the node, through NodeReader,
 * while createComponentFromOptions makes the component and leaves attaching it to the caller. No
 * state is kept between calls. verifyOptions belongs before either of them for a table that comes
 * from outside, because flatbuffers accessors check no bounds.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLComAudioReader.h"

#include <tinyxml2.h>

#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

ComAudioReader* ComAudioReader::getInstance() {
    static ComAudioReader* instance = new ComAudioReader();
    return instance;
}

flatbuffers::Offset<flatbuffers::Table> ComAudioReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                              flatbuffers::FlatBufferBuilder* builder) {
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string name, path, plist;
    int volume = 0;
    bool loop = false;
    // A null element skips both loops, so the result is a table of defaults: empty strings, volume
    // 0, no looping.
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "Loop")) loop = xml::toFlag(a->Value());
        else if (xml::is(a->Name(), "Volume")) volume = xml::toTruncatedInt(a->Value());
        else if (xml::is(a->Name(), "Name")) name = a->Value();
    }
    // With several FileData children, each overwrites just the attributes it carries: Path and
    // Plist in the first and Path alone in the second leave the second's path beside the first's
    // plist.
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (!xml::is(child->Name(), "FileData")) continue;
        // "Type" is accepted but a sound is always a plain file.
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "Path")) path = a->Value();
            else if (xml::is(a->Name(), "Plist")) plist = a->Value();
        }
    }
    // Strings and the resource table are finished before the outer table is made, since
    // flatbuffers does not allow building one object inside another that is still open.
    auto pathText = builder->CreateString(path);
    auto plistText = builder->CreateString(plist);
    auto resource = qwb::createResourceData(*builder, pathText, plistText, 0);
    auto nameText = builder->CreateString(name);
    auto table = qwb::CreateComAudioOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), nameText, false,
                                            loop, volume, resource);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void ComAudioReader::applyOptions(quillon::Node* node, const flatbuffers::Table* options) {
    if (!options) return;
    NodeReader::getInstance()->applyOptions(node, asTable(optionsAs<qwb::ComAudioOptions>(options)->nodeOptions()));
}

quillon::Node* ComAudioReader::createNodeFromOptions(const flatbuffers::Table* options) {
    (void)options;
    return nullptr;
}

bool ComAudioReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::ComAudioOptions>(verifier, options);
}

ComAudio* ComAudioReader::createComponentFromOptions(const flatbuffers::Table* table) {
    ComAudio* audio = ComAudio::create();
    // A null table still yields a component, with nothing set on it.
    if (!audio || !table) return audio;
    const auto* options = optionsAs<qwb::ComAudioOptions>(table);
    const qwb::ResourceData* file = options->fileNameData();
    // Only a local file within the resource folders; a frame of a sheet is no sound.
    if (file && file->resourceType() == 0 && file->path() && quillon::utils::isSafeRelativePath(file->path()->str())) {
        audio->setFile(file->path()->str());
    }
    // Reached also when the file was refused, so such an entry gives a component with its name and
    // loop flag but no file.
    audio->setLoop(options->loop());
    audio->setName(options->name() ? options->name()->str() : std::string());
    return audio;
}

}  // namespace quillwork
