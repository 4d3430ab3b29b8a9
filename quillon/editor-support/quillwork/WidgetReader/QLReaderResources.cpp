/*
 * Carries file references from editor XML into scene tables, and from those tables to the engine's
 * lookups. XmlResource gathers attributes in plain members first and writes them later, so several
 * elements can be read, and other builder work done, before the reference is stored. The usability
 * checks pair a test of the path with a lookup in the file system or the sprite-frame cache. The
 * builders at the end wrap the generated ones for the readers to share.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"

#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillwork {

// The element must not be null, as its attributes are walked without a test.
void XmlResource::read(const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder, bool toSerializer) {
    // Holds the Plist of this element alone. The member may still carry one from an earlier
    // element, and that older name must not be handed to the serializer again.
    std::string sheet;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        if (xml::is(a->Name(), "Path")) path = a->Value();
        else if (xml::is(a->Name(), "Type")) type = QwbSerializer::getResourceType(a->Value());
        else if (xml::is(a->Name(), "Plist")) plist = sheet = a->Value();
    }
    // Done after the loop because Type and Plist can come in either order, and both are needed
    // here.
    if (toSerializer && type == 1) QwbSerializer::getInstance()->addSpriteSheet(builder, sheet);
}

// Call this while no table is open on the builder, since it creates two strings and a table of its
// own.
flatbuffers::Offset<qwb::ResourceData> XmlResource::write(flatbuffers::FlatBufferBuilder* builder) const {
    auto pathText = builder->CreateString(path);
    auto plistText = builder->CreateString(plist);
    return qwb::createResourceData(*builder, pathText, plistText, type);
}

std::string resourcePath(const qwb::ResourceData* resource) {
    return resource && resource->path() ? resource->path()->str() : std::string();
}

bool isResourceUsable(const qwb::ResourceData* resource) {
    if (!resource) return false;
    const std::string path = resourcePath(resource);
    if (resource->resourceType() == 0) {
        // The path test comes first, so a path that leaves the resource folders is turned down
        // before any file lookup.
        return quillon::utils::isSafeRelativePath(path) && quillon::FileUtils::getInstance()->isFileExist(path);
    }
    if (resource->resourceType() == 1) {
        // The path is a frame name here, not a file name, so it gets no relative-path test; the
        // frame must be in the cache by now, as this code loads no sheet.
        return !path.empty() && quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName(path) != nullptr;
    }
    // A type other than 0 or 1 is refused whatever its path says.
    return false;
}

bool isLocalFileUsable(const std::string& path) {
    return quillon::utils::isSafeRelativePath(path) && quillon::FileUtils::getInstance()->isFileExist(path);
}

std::string sceneFontName(const std::string& name) {
    return quillon::utils::isSafeRelativePath(name) ? name : std::string();
}

}  // namespace quillwork

namespace qwb {

flatbuffers::Offset<ResourceData> createResourceData(flatbuffers::FlatBufferBuilder& builder,
                                                     flatbuffers::Offset<flatbuffers::String> path,
                                                     flatbuffers::Offset<flatbuffers::String> plistFile,
                                                     int32_t resourceType) {
    return CreateResourceData(builder, path, plistFile, resourceType);
}

// The generated builders of GameMapOptions and SpriteOptions write these layouts; ParticleOptions
// has the sprite's.
flatbuffers::Offset<flatbuffers::Table> createNodeAndFileOptions(flatbuffers::FlatBufferBuilder& builder,
                                                                 flatbuffers::Offset<NodeOptions> nodeOptions,
                                                                 flatbuffers::Offset<ResourceData> fileData) {
    // Only the offset's static type changes: typed and plain table offsets hold the same position
    // in the buffer, so nothing is written again.
    return flatbuffers::Offset<flatbuffers::Table>(CreateGameMapOptions(builder, nodeOptions, fileData).o);
}

flatbuffers::Offset<flatbuffers::Table> createNodeFileAndBlendOptions(flatbuffers::FlatBufferBuilder& builder,
                                                                      flatbuffers::Offset<NodeOptions> nodeOptions,
                                                                      flatbuffers::Offset<ResourceData> fileData,
                                                                      const BlendFuncStruct* blend) {
    return flatbuffers::Offset<flatbuffers::Table>(CreateSpriteOptions(builder, nodeOptions, fileData, blend).o);
}

}  // namespace qwb
