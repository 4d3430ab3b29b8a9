/*
 * Writes a map entry's XML as a flatbuffer table and builds the node for such a table. Creation
 * parses the map file once just to check its layers; only when that passes is the real tile map
 * made from the same path. Each branch that yields a node sends it through applyOptions, so
 * placeholders get the entry's common options just as a map does. No state is kept between calls.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLGameMapReader.h"

#include <tinyxml2.h>

#include <cstdio>

#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLTMXTiledMap.h"
#include "quillon/2d/QLTMXXMLParser.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

namespace {

// Whether some tileset, last to first, draws one of the layer's tiles.
bool gameMapLayerDrawable(quillon::TMXMapInfo* info, quillon::TMXLayerInfo* layer) {
    // Tiles are stored row by row: in a layer 5 wide, x = 2, y = 1 is index 7. One match is
    // enough, so a layer mixing drawable and undrawable tiles passes. For example gid 0x80000005
    // masks to 5, which a tileset starting at 1 draws, while a layer whose gids are all 0 fails.
    const auto& tilesets = info->getTilesets();
    const int width = static_cast<int>(layer->_layerSize.width);
    const int height = static_cast<int>(layer->_layerSize.height);
    if (!layer->_tiles || width <= 0 || height <= 0) return false;
    // The signed index lets the loop end at once when there are no tilesets, as it then starts at
    // -1.
    for (ssize_t t = tilesets.size() - 1; t >= 0; --t) {
        const uint32_t firstGid = tilesets.at(t)->_firstGid;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t gid = layer->_tiles[x + width * y];
                // The top three bits are the tile's flips.
                if (gid != 0 && (gid & 0x1FFFFFFFu) >= firstGid) return true;
            }
        }
    }
    return false;
}

}  // namespace

QUILLWORK_REGISTER_READER(GameMapReader)

flatbuffers::Offset<flatbuffers::Table> GameMapReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                             flatbuffers::FlatBufferBuilder* builder) {
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string path, plist;
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (!xml::is(child->Name(), "FileData")) continue;
        // "Type" is accepted, but a map is always a plain file.
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "Path")) path = a->Value();
            else if (xml::is(a->Name(), "Plist")) plist = a->Value();
        }
    }
    auto pathText = builder->CreateString(path);
    auto plistText = builder->CreateString(plist);
    auto resource = qwb::createResourceData(*builder, pathText, plistText, 0);
    return qwb::createNodeAndFileOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), resource);
}

void GameMapReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    NodeReader::getInstance()->applyOptions(node, asTable(optionsAs<qwb::GameMapOptions>(table)->nodeOptions()));
}

bool GameMapReader::checkLayers(quillon::TMXMapInfo* info, std::string* badLayer) {
    // Cleared first so that a failure without a layer to blame, or a success, never leaves the
    // caller's old text in place.
    if (badLayer) badLayer->clear();
    if (!info || info->getLayers().empty()) return false;
    for (quillon::TMXLayerInfo* layer : info->getLayers()) {
        // Hidden layers are not judged, so a map whose layers are all hidden passes.
        if (!layer->_visible) continue;
        if (!gameMapLayerDrawable(info, layer)) {
            if (badLayer) *badLayer = layer->_name;
            return false;
        }
    }
    return true;
}

quillon::Node* GameMapReader::createNodeFromOptions(const flatbuffers::Table* table) {
    if (!table) return nullptr;
    const auto* options = optionsAs<qwb::GameMapOptions>(table);
    const qwb::ResourceData* file = options->fileNameData();
    const std::string path = resourcePath(file);
    if (file && file->resourceType() == 0 && isLocalFileUsable(path)) {
        // A file that is no map description fails the check like a map without layers.
        std::string badLayer;
        // The parsed info serves this check only and is not handed on to the map below.
        if (!checkLayers(quillon::TMXMapInfo::create(path), &badLayer)) {
            quillon::Node* node = quillon::Node::create();
            if (!node) return nullptr;
            applyOptions(node, table);
            if (quillon::Label* label = quillon::Label::create()) {
                char text[512];
                // snprintf cuts a long layer name so that the text and its closing zero fit the
                // 512 bytes.
                std::snprintf(text, sizeof text, "Some error of gid are in TMX Layer '%s'", badLayer.c_str());
                label->setString(text);
                // Comes after applyOptions, so it overrides any scale the entry set on this node.
                node->setScale(1.0f);
                node->addChild(label);
            }
            return node;
        }
        quillon::TMXTiledMap* map = quillon::TMXTiledMap::create(path);
        if (!map) return nullptr;
        // The map's own size wins over the size the editor gave the entry.
        const quillon::Size mapSize = map->getContentSize();
        applyOptions(map, table);
        // Has to follow applyOptions, which may have put the entry's size on the map.
        map->setContentSize(mapSize);
        return map;
    }
    // Also taken when the resource type is not 0 or the path is empty or unusable.
    quillon::Node* node = quillon::Node::create();
    if (node) applyOptions(node, table);
    return node;
}

bool GameMapReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::GameMapOptions>(verifier, options);
}

}  // namespace quillwork
