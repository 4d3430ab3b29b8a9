#pragma once
// Resource references of the readers' two paths: an editor XML element's "Path", "Type" and
// "Plist" into a qwb::ResourceData (a sprite sheet handed to the serializer's list), and whether a
// stored reference can be shown here (a local file inside the resource folders, or a frame the
// sprite-frame cache already holds).
#include <tinyxml2.h>

#include <string>

#include <flatbuffers/flatbuffers.h>

#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"

namespace quillwork {

struct XmlResource {
    std::string path;
    std::string plist;
    int type = 0;

    // Reads the element's attributes over what is set (a later element keeps what it does not
    // set); with `toSerializer`, a sheet frame's plist joins the serializer's list.
    void read(const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder, bool toSerializer);
    flatbuffers::Offset<qwb::ResourceData> write(flatbuffers::FlatBufferBuilder* builder) const;
};

// True when the reference names a local file found through the search paths (type 0) or a frame
// in the sprite-frame cache (type 1).
bool isResourceUsable(const qwb::ResourceData* resource);
std::string resourcePath(const qwb::ResourceData* resource);

// A name from a scene that may only be opened as a file below the resource folders: true when it
// is relative without ".." and found through the search paths.
bool isLocalFileUsable(const std::string& path);
// A font name from a scene as the text widgets may use it: a name that climbs out of the resource
// folders (absolute, or with "..") becomes the default font's empty name, since the widgets open
// an existing file of that name as a font file.
std::string sceneFontName(const std::string& name);

}  // namespace quillwork

namespace qwb {

// The table builders the readers' XML paths share.
// A ResourceData of the path, plist and resource type (a type of 0 is left out).
flatbuffers::Offset<ResourceData> createResourceData(flatbuffers::FlatBufferBuilder& builder,
                                                     flatbuffers::Offset<flatbuffers::String> path,
                                                     flatbuffers::Offset<flatbuffers::String> plistFile,
                                                     int32_t resourceType);
// A two-field table: 0 node options, 1 file data (the tile map's options).
flatbuffers::Offset<flatbuffers::Table> createNodeAndFileOptions(flatbuffers::FlatBufferBuilder& builder,
                                                                 flatbuffers::Offset<NodeOptions> nodeOptions,
                                                                 flatbuffers::Offset<ResourceData> fileData);
// A three-field table: 0 node options, 1 file data, 2 the blend pair when given (the sprite's and
// the particle system's options).
flatbuffers::Offset<flatbuffers::Table> createNodeFileAndBlendOptions(flatbuffers::FlatBufferBuilder& builder,
                                                                      flatbuffers::Offset<NodeOptions> nodeOptions,
                                                                      flatbuffers::Offset<ResourceData> fileData,
                                                                      const BlendFuncStruct* blend);

}  // namespace qwb
