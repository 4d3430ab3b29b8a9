/*
 * Converts an armature node between its editor XML, its FlatBuffers options table and a live
 * Armature. The XML side writes the file path, animation name and play flags beside the common
 * node options. The loading side registers the armature's data file, initialises the armature by a
 * name taken from that file's path and starts or parks its animation. Loading reads the table
 * without checking it, so verifyOptions has to pass on file data first.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLArmatureNodeReader.h"

#include <tinyxml2.h>

#include <algorithm>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureAnimation.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/platform/QLFileUtils.h"

QUILLWORK_REGISTER_READER(ArmatureNodeReader)

flatbuffers::Offset<flatbuffers::Table> ArmatureNodeReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                  flatbuffers::FlatBufferBuilder* builder) {
    using namespace quillwork;
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    bool isLoop = false, isAutoPlay = false;
    std::string animationName, path;
    int resourceType = 0;
    // A null element skips both loops, so the table is still written, with empty texts and both
    // flags false.
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "IsLoop")) isLoop = xml::toFlag(a->Value());
        else if (xml::is(a->Name(), "IsAutoPlay")) isAutoPlay = xml::toFlag(a->Value());
        else if (xml::is(a->Name(), "CurrentAnimationName")) animationName = a->Value();
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (!xml::is(child->Name(), "FileData")) continue;
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "Type")) resourceType = 0;
            else if (xml::is(a->Name(), "Path")) path = a->Value();
        }
    }
    // FlatBuffers does not allow a string or table to be started while another table is open, so
    // the strings and the file data are finished before the options builder below is created.
    auto pathText = builder->CreateString(path);
    auto fileData = qwb::CreateArmatureFileData(*builder, resourceType, pathText);
    auto nameText = builder->CreateString(animationName);
    // Every value is written, the false flags too (a table without them reads true).
    qwb::ArmatureNodeOptionsBuilder table(*builder);
    // The common options come back typed as a plain table; only the offset's static type changes
    // here, not its value.
    table.add_nodeOptions(flatbuffers::Offset<qwb::NodeOptions>(common.o));
    table.add_fileData(fileData);
    table.add_currentAnimationName(nameText);
    // AddElement leaves out a field that equals the default it is given. Passing the opposite
    // value as the default makes them differ in both cases: false is compared with true and so
    // gets written.
    builder->AddElement<uint8_t>(qwb::ArmatureNodeOptions::VT_ISLOOP, isLoop, !isLoop);
    builder->AddElement<uint8_t>(qwb::ArmatureNodeOptions::VT_ISAUTOPLAY, isAutoPlay, !isAutoPlay);
    return flatbuffers::Offset<flatbuffers::Table>(table.Finish().o);
}

// Takes the last path component without its last extension, accepting either slash.
// "res/Hero.a.json" gives "Hero.a". In "res.v1/Hero" the dot at 3 lies before the name's start at
// 7, so it belongs to the folder and the result is "Hero".
std::string ArmatureNodeReader::armatureNameFromPath(const std::string& filePath) {
    const size_t dot = filePath.rfind('.');
    const size_t backslash = filePath.rfind('\\');
    const size_t slash = filePath.rfind('/');
    const size_t afterBackslash = backslash == std::string::npos ? 0 : backslash + 1;
    const size_t afterSlash = slash == std::string::npos ? 0 : slash + 1;
    const size_t start = std::max(afterBackslash, afterSlash);
    if (dot == std::string::npos || dot < start) return filePath.substr(start);
    return filePath.substr(start, dot - start);
}

// Does nothing for a node that is not an Armature. With an unusable path it returns before init,
// leaving the armature without data or animation.
void ArmatureNodeReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    using namespace quillwork;
    auto* armature = dynamic_cast<Armature*>(node);
    if (!armature || !table) return;
    const auto* options = optionsAs<qwb::ArmatureNodeOptions>(table);
    const qwb::ArmatureFileData* file = options->fileData();
    const std::string path = file && file->path() ? file->path()->str() : std::string();
    if (!isLocalFileUsable(path)) return;

    quillon::FileUtils* files = quillon::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    const size_t slash = fullPath.rfind('/');
    const std::string folder = slash == std::string::npos ? fullPath : fullPath.substr(0, slash);
    // The images and sheets the data file names lie beside it. Added once: one more copy per
    // loaded entry would only lengthen every later file search.
    const std::vector<std::string>& searchPaths = files->getSearchPaths();
    // A folder counts as known with or without its trailing slash, so "res/hero/" in the list also
    // covers "res/hero".
    const bool known = std::any_of(searchPaths.begin(), searchPaths.end(), [&](const std::string& searchPath) {
        return searchPath == folder || searchPath == folder + "/";
    });
    if (!known) files->addSearchPath(folder, false);
    // The data must be registered before init, which asks for the armature by name. That name is
    // the file's base name, so "hero/Hero.json" initialises "Hero".
    ArmatureDataManager::getInstance()->addArmatureFileInfo(fullPath);
    armature->init(armatureNameFromPath(path));

    const std::string name = options->currentAnimationName() ? options->currentAnimationName()->str() : std::string();
    ArmatureAnimation* animation = armature->getAnimation();
    if (!animation) return;
    if (options->isAutoPlay()) {
        animation->play(name, -1, options->isLoop() ? 1 : 0);
    } else {
        // The animation is still played first to select it; gotoAndPause then holds it at frame 0,
        // so the armature shows its starting pose.
        animation->play(name, -1, -1);
        animation->gotoAndPause(0);
    }
}

quillon::Node* ArmatureNodeReader::createNodeFromOptions(const flatbuffers::Table* table) {
    using namespace quillwork;
    Armature* armature = Armature::create();
    if (!armature) return nullptr;
    // The armature's own options go first and the common node options after them, so the latter
    // act on an initialised armature. With a null table both are skipped and a bare armature is
    // returned.
    applyOptions(armature, table);
    if (table) {
        NodeReader::getInstance()->applyOptions(armature, asTable(optionsAs<qwb::ArmatureNodeOptions>(table)->nodeOptions()));
    }
    return armature;
}

// A null table passes, which fits the loading functions, as they accept null too.
bool ArmatureNodeReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return quillwork::verifyOptionsAs<qwb::ArmatureNodeOptions>(verifier, options);
}
