/*
 * Opens a 3D model bundle, either JSON text (".q3t") or a binary container (".q3b"), and turns its
 * sections into mesh, material, skin, node and animation data. A successful load has to come
 * first: it fills the JSON document or the table of section references and records the version
 * text, which later steers the loaders to the layout they have to parse. The binary loaders share
 * one read cursor, so each begins by seeking to its own section and then consumes the fields
 * strictly in file order. Many counts are weighed against the bytes left before they are acted on.
 */
#include "quillon/3d/QLBundle3D.h"

#include <cstring>
#include <new>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLJsonText.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

namespace bundle3d {

// Bone and node trees deeper than this are refused: a file cannot make the readers recurse
// without bound.
constexpr int kMaxTreeDepth = 256;
// Components of one vertex attribute (a matrix row at most).
constexpr unsigned int kMaxAttributeSize = 16;

// The whole text is compared, so "0.10" does not match "0.1", and no version counts as older or
// newer than another. A version outside a caller's list falls to that caller's other branch, so an
// unknown version is parsed like the ones that are not listed.
bool isVersion(const std::string& version, std::initializer_list<const char*> versions) {
    for (const char* v : versions) {
        if (version == v) return true;
    }
    return false;
}

// RapidJSON's FindMember may be called on objects only, so the type test comes first and lets
// callers pass array elements of unchecked type. The returned pointer refers into the document and
// lasts until that document is changed or parsed again.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Folds two failures into one null: the key is absent, or it holds something other than an array.
// A caller that has to tell them apart uses member instead.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value && value->IsArray() ? value : nullptr;
}

// The length is passed along so that a string with a zero character inside is copied whole. On
// failure out keeps its old value.
bool stringMember(const rapidjson::Value& object, const char* key, std::string* out) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsString()) return false;
    out->assign(value->GetString(), value->GetStringLength());
    return true;
}

// IsNumber covers integers as well as decimals, so a length of 2 and one of 2.0 read the same. On
// failure out is untouched.
bool numberMember(const rapidjson::Value& object, const char* key, double* out) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsNumber()) return false;
    *out = value->GetDouble();
    return true;
}

// Up to 16 numbers into a matrix that starts as the identity; more, or a value that is not a
// number, is refused.
bool readJsonMatrix(const rapidjson::Value* array, Mat4* matrix) {
    // Entries the array leaves out keep their identity value: with 12 numbers, m[12] to m[15] stay
    // 0, 0, 0 and 1, and an empty array gives the plain identity and true. A null array fails, so
    // an absent matrix key is an error for the callers. When an element is refused midway, the
    // matrix holds the numbers read so far and has to be discarded.
    matrix->setIdentity();
    if (!array || !array->IsArray() || array->Size() > 16) return false;
    for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
        if (!(*array)[i].IsNumber()) return false;
        matrix->m[i] = static_cast<float>((*array)[i].GetDouble());
    }
    return true;
}

// Exactly n numbers.
bool readJsonFloats(const rapidjson::Value* array, float* out, rapidjson::SizeType n) {
    // Unlike in readJsonMatrix, a short list is refused, since nothing fills the gaps in out. A
    // wrong length leaves out alone, but a bad element can leave it half filled.
    if (!array || !array->IsArray() || array->Size() != n) return false;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!(*array)[i].IsNumber()) return false;
        out[i] = static_cast<float>((*array)[i].GetDouble());
    }
    return true;
}

// Fills the attribute list from the mesh's "attributes" array and stops at the first bad element.
// The list is partly filled after a failure, so both callers drop the MeshData. unsignedSize picks
// the integer test that "size" has to pass: the legacy loader passes true, the current one false.
bool readJsonAttributes(const rapidjson::Value& mesh, MeshData* meshData, bool unsignedSize) {
    const rapidjson::Value* attributes = arrayMember(mesh, "attributes");
    if (!attributes || attributes->Empty()) return false;
    meshData->attributeCount = static_cast<int32_t>(attributes->Size());
    meshData->attributes.resize(attributes->Size());
    for (rapidjson::SizeType i = 0; i < attributes->Size(); ++i) {
        const rapidjson::Value& a = (*attributes)[i];
        const rapidjson::Value* size = member(a, "size");
        std::string type, name;
        if (!size || !(unsignedSize ? size->IsUint() : size->IsInt()) || !stringMember(a, "type", &type) ||
            !stringMember(a, "attribute", &name)) {
            return false;
        }
        // Held in 64 bits so that the result of either getter fits: an unsigned 4294967295 keeps
        // its value instead of turning into -1, and the range test below sees the number the file
        // states.
        const int64_t components = unsignedSize ? size->GetUint() : size->GetInt();
        if (components <= 0 || components > kMaxAttributeSize) return false;
        MeshVertexAttrib& attrib = meshData->attributes[i];
        attrib.size = static_cast<int32_t>(components);
        // Four bytes per component, because vertex data is held as floats: a size of 3 gives 12
        // bytes. computePartAabb and indicesInRange divide the stride by the same 4.
        attrib.byteSize = attrib.size * 4;
        attrib.type = Bundle3D::parseGLType(type);
        attrib.attribute = Bundle3D::parseGLProgramAttribute(name);
        // The parsers report an unknown name as 0 and as -1. Attribute 0 is valid, being the
        // position, so the two tests differ.
        if (attrib.type == 0 || attrib.attribute < 0) return false;
    }
    return true;
}

// Accepts the null that arrayMember may return and reports it as a failure, so callers can nest
// the two calls. An empty array is fine and gives a part without indices. The values are not
// compared with the vertex list here; the caller does that with indicesInRange.
bool readJsonIndices(const rapidjson::Value* array, MeshData::IndexArray* indices) {
    if (!array || !array->IsArray()) return false;
    indices->reserve(array->Size());
    for (const rapidjson::Value& v : array->GetArray()) {
        if (!v.IsUint()) return false;
        indices->push_back(static_cast<unsigned short>(v.GetUint() & 0xFFFF));
    }
    return true;
}

}  // namespace bundle3d

// Creates an object with no file open, so load has to succeed before the loaders are of use.
// Returns null when the allocation fails. The caller owns the result and gives it back through
// destroyBundle.
Bundle3D* Bundle3D::createBundle() { return new (std::nothrow) Bundle3D(); }

// Null is accepted, because deleting a null pointer does nothing.
void Bundle3D::destroyBundle(Bundle3D* bundle) { delete bundle; }

Bundle3D::Bundle3D() = default;

Bundle3D::~Bundle3D() { clear(); }

void Bundle3D::clear() {
    if (_isBinary) {
        _binaryData.reset();
        // The table holds offsets into the bytes released above, so it goes with them, and
        // seekToFirstType then finds nothing.
        _references.clear();
    } else {
        _jsonBuffer.reset();
    }
    // No section may read through freed bytes: the reader forgets them and the bundle is unloaded.
    _reader.init(nullptr, 0);
    // load returns early when the requested path equals _path. A path kept here would make the
    // next load of the same file report success over emptied data.
    _path.clear();
}

// Asking again for the path that is already open returns true without reading the file, so a
// change on disk is not picked up that way. _path is set after a loader has succeeded and is empty
// after a failed read, so the next attempt reads the file anew. _isBinary is set ahead of the
// loader and later selects the parser in the section loaders.
bool Bundle3D::load(const std::string& path) {
    if (path.empty()) return false;
    if (_path == path) return true;

    // The folder keeps its trailing slash so that joinModelPath can append a name directly:
    // "models/hero.q3b" gives "models/", and a path without a slash gives an empty prefix.
    const size_t slash = path.find_last_of('/');
    _modelPath = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

    const std::string ext = FileUtils::getInstance()->getFileExtension(path);
    bool ret = false;
    if (ext == ".q3t") {
        _isBinary = false;
        ret = loadJson(path);
    } else if (ext == ".q3b") {
        _isBinary = true;
        ret = loadBinary(path);
    } else {
        log("warning: %s is invalid file formate", path.c_str());
    }
    _path = ret ? path : std::string();
    return ret;
}

// Parses the text into _jsonDocument, where the JSON loaders later look up their sections. The
// messages use the path parameter because _path is empty while this runs: clear empties it, and
// load sets it after the result is known.
bool Bundle3D::loadJson(const std::string& path) {
    clear();
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    const size_t size = static_cast<size_t>(data.getSize());
    // The extra byte holds a terminator, so the text also works with C string functions such as
    // the strlen in loadMeshDatasJsonLegacy. An empty file gives a buffer of one byte, the
    // terminator alone.
    _jsonBuffer.reset(new (std::nothrow) char[size + 1]);
    if (!_jsonBuffer) return false;
    if (size > 0) std::memcpy(_jsonBuffer.get(), data.getBytes(), size);
    _jsonBuffer[size] = '\0';
    // The root has to be an object, since the sections are looked up in it by key.
    if (!utils::parseJsonText(_jsonDocument, _jsonBuffer.get(), size, path) || !_jsonDocument.IsObject()) {
        clear();
        log("Parse json failed in Bundle3D::loadJson function");
        return false;
    }
    const rapidjson::Value* version = bundle3d::member(_jsonDocument, "version");
    // An array here marks the layout handled as "1.2". The loaders then look for the singular keys
    // "mesh", "material" and "animation", and the nodes are derived from the skin.
    if (version && version->IsArray()) {
        _version = "1.2";
    } else if (version && version->IsString()) {
        _version = version->GetString();
    } else {
        clear();
        log("warning: Failed to read version: '%s'.", path.c_str());
        return false;
    }
    return true;
}

// Reads the header in file order: four signature bytes, two version bytes, the reference count,
// then an id, a type and an offset per section. The sections themselves stay unread until a loader
// seeks to them. Each failure goes through clear, so a rejected file leaves no bytes or references
// behind.
bool Bundle3D::loadBinary(const std::string& path) {
    clear();
    _binaryData.reset(new (std::nothrow) Data(FileUtils::getInstance()->getDataFromFile(path)));
    if (!_binaryData || _binaryData->isNull()) {
        clear();
        log("warning: Failed to read file: %s", path.c_str());
        return false;
    }
    // The reader works on the bytes held by _binaryData, so that buffer has to outlive the
    // reader's use of it. clear releases the one and detaches the other together.
    _reader.init(reinterpret_cast<char*>(_binaryData->getBytes()), _binaryData->getSize());

    // The zero byte is part of the signature: four bytes are compared, so a file that begins with
    // Q3B and some other character is refused.
    const char identifier[] = {'Q', '3', 'B', '\0'};
    char sig[4];
    if (_reader.read(sig, 1, 4) != 4 || std::memcmp(sig, identifier, 4) != 0) {
        clear();
        log("warning: Invalid identifier: %s", path.c_str());
        return false;
    }
    unsigned char ver[2];
    if (_reader.read(ver, 1, 2) != 2) {
        clear();
        log("warning: Failed to read version:");
        return false;
    }
    char version[20];
    // The two bytes become text, 0 and 7 giving "0.7", so that binary and JSON versions are
    // compared in the same way. The longest result, "255.255", takes 8 bytes with its terminator
    // and fits the buffer.
    snprintf(version, sizeof(version), "%d.%d", ver[0], ver[1]);
    _version = version;

    if (!_reader.readValue(&_referenceCount)) {
        clear();
        log("warning: Failed to read ref table size '%s'.", path.c_str());
        return false;
    }
    // Each reference takes at least 12 bytes: a larger count cannot be in the file.
    if (static_cast<int64_t>(_referenceCount) * 12 > _reader.remaining()) {
        clear();
        log("warning: Failed to read ref table size '%s'.", path.c_str());
        return false;
    }
    _references.assign(_referenceCount, Reference());
    for (unsigned int i = 0; i < _referenceCount; ++i) {
        Reference& ref = _references[i];
        ref.id = _reader.readString();
        // An empty id is refused just like a short read, so each entry of a finished table has a
        // name it can be found by.
        if (ref.id.empty() || !_reader.readValue(&ref.type) || !_reader.readValue(&ref.offset)) {
            clear();
            log("warning: Failed to read ref number %u for bundle '%s'.", i, path.c_str());
            return false;
        }
    }
    return true;
}

// Puts the shared cursor at the start of the first section of this type, and of this id when one
// is given; an empty id takes the first of the type. Once an entry matches, a failed seek ends the
// search and later entries are not tried. The pointer refers into _references, so it lasts until
// the next clear; the loaders here use it just as a yes or no.
Bundle3D::Reference* Bundle3D::seekToFirstType(unsigned int type, const std::string& id) {
    for (Reference& ref : _references) {
        if (ref.type == type && (id.empty() || ref.id == id)) {
            if (_reader.seek(ref.offset, 0)) return &ref;
            log("warning: Failed to seek to object '%s' in bundle '%s'.", ref.id.c_str(), _path.c_str());
            return nullptr;
        }
    }
    return nullptr;
}

// Refuses names with a leading slash or backslash, with ':' as second character, or with a ".."
// component. Whole components are compared, so "skin/../../a.png" is refused while "a..b.png"
// passes. For a refused name the result is empty, and the callers store it as the filename and
// carry on with the material.
std::string Bundle3D::joinModelPath(const std::string& modelPath, const std::string& name) {
    if (name.empty()) return std::string();
    bool outside = name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':');
    size_t start = 0;
    // The test allows start to equal the size because the last component may be empty: for "tex/"
    // the second round begins at 4, which compare still accepts. The round after that would begin
    // at 5, where compare would throw, but the loop has ended by then.
    while (!outside && start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) outside = true;
        start = end + 1;
    }
    if (outside) {
        log("warning: texture '%s' is outside the model folder and is not loaded", name.c_str());
        return std::string();
    }
    return modelPath + name;
}

// Serves two kinds of names, the component types of vertex attributes and the wrap modes of
// textures, which is why "REPEAT" and "CLAMP" stand beside the GL types. The 0 for an unknown name
// cannot be mistaken for a result, since no constant in the table is 0.
unsigned int Bundle3D::parseGLType(const std::string& str) {
    static const struct {
        const char* name;
        unsigned int value;
    } table[] = {{"GL_BYTE", GL_BYTE},   {"GL_UNSIGNED_BYTE", GL_UNSIGNED_BYTE},
                 {"GL_SHORT", GL_SHORT}, {"GL_UNSIGNED_SHORT", GL_UNSIGNED_SHORT},
                 {"GL_INT", GL_INT},     {"GL_UNSIGNED_INT", GL_UNSIGNED_INT},
                 {"GL_FLOAT", GL_FLOAT}, {"REPEAT", GL_REPEAT},
                 {"CLAMP", GL_CLAMP_TO_EDGE}};
    for (const auto& entry : table) {
        if (str == entry.name) return entry.value;
    }
    QLREPORT(false, "Invalid GL type");
    return 0;
}

// The position in the list is the attribute number, so the order must not change:
// "VERTEX_ATTRIB_POSITION" gives 0, "VERTEX_ATTRIB_NORMAL" gives 6 and "VERTEX_ATTRIB_BINORMAL"
// gives 10. loadMeshDatasBinaryLegacy writes some of these numbers directly and has to change
// along with the list.
int Bundle3D::parseGLProgramAttribute(const std::string& str) {
    static const char* const names[] = {
        "VERTEX_ATTRIB_POSITION",   "VERTEX_ATTRIB_COLOR",        "VERTEX_ATTRIB_TEX_COORD",
        "VERTEX_ATTRIB_TEX_COORD1", "VERTEX_ATTRIB_TEX_COORD2",   "VERTEX_ATTRIB_TEX_COORD3",
        "VERTEX_ATTRIB_NORMAL",     "VERTEX_ATTRIB_BLEND_WEIGHT", "VERTEX_ATTRIB_BLEND_INDEX",
        "VERTEX_ATTRIB_TANGENT",    "VERTEX_ATTRIB_BINORMAL"};
    for (int i = 0; i < static_cast<int>(sizeof(names) / sizeof(names[0])); ++i) {
        if (str == names[i]) return i;
    }
    QLREPORT(false, "Wrong Attribute type");
    return -1;
}

// The result is the list position plus one, so "NONE" gives 1 and "DIFFUSE" gives 2. The order
// therefore has to follow TextureData::Usage, and the loop limit of 10 has to follow the length of
// the list.
TextureData::Usage Bundle3D::parseGLTextureType(const std::string& str) {
    static const char* const names[] = {"NONE",      "DIFFUSE", "EMISSIVE", "AMBIENT",      "SPECULAR",
                                        "SHININESS", "NORMAL",  "BUMP",     "TRANSPARENCY", "REFLECTION"};
    for (int i = 0; i < 10; ++i) {
        if (str == names[i]) return static_cast<TextureData::Usage>(i + 1);
    }
    QLREPORT(false, "Wrong Texture type");
    return TextureData::Usage::Unknown;
}

// Grows a box over the vertices that the indices name, so vertices used by other parts do not
// count. The position is taken to be the first three floats of a vertex, whatever the attributes
// say: a stride of 32 bytes means 8 floats, and index 5 reads vertices[40] to vertices[42]. An
// empty index list or a stride under 12 bytes gives the default box.
AABB Bundle3D::computePartAabb(const std::vector<float>& vertices, int stride,
                               const std::vector<unsigned short>& indices) {
    AABB aabb;
    const size_t floats = static_cast<size_t>(stride / 4);
    if (floats < 3) return aabb;
    for (unsigned short index : indices) {
        const size_t at = index * floats;
        if (at + 2 >= vertices.size()) continue;  // callers check first; never read past the list
        const Vec3 point(vertices[at], vertices[at + 1], vertices[at + 2]);
        aabb.includePoints(&point, 1);
    }
    return aabb;
}

// Counts whole vertices, so a trailing fragment gives no valid index: 26 floats at 8 per vertex
// hold 3 vertices, and index 3 is refused. With fewer than 3 floats per vertex there is no
// position to read, so just an empty index list passes. The mesh loaders run this before
// computePartAabb and before they store a part.
bool Bundle3D::indicesInRange(const std::vector<float>& vertices, int stride,
                              const std::vector<unsigned short>& indices) {
    const size_t floats = static_cast<size_t>(stride / 4);
    if (floats < 3) return indices.empty();
    const size_t vertexCount = vertices.size() / floats;
    for (unsigned short index : indices) {
        if (index >= vertexCount) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------- meshes

bool Bundle3D::loadMeshDatas(MeshDatas& meshdatas) {
    // Binary "0.1" and "0.2" and JSON "1.2" and "0.2" are read as one mesh with one part; other
    // versions go to the loaders that take lists of both. What meshdatas held before is dropped
    // even if the loading then fails.
    meshdatas.resetData();
    if (_isBinary) {
        if (bundle3d::isVersion(_version, {"0.1", "0.2"})) return loadMeshDatasBinaryLegacy(meshdatas);
        return loadMeshDatasBinary(meshdatas);
    }
    if (bundle3d::isVersion(_version, {"1.2", "0.2"})) return loadMeshDatasJsonLegacy(meshdatas);
    return loadMeshDatasJson(meshdatas);
}

// Reads the attribute records, the float count with the vertices, and the index count with the
// indices, in that order. The mesh joins meshdatas in the last step, so after a failure meshdatas
// is empty and the unique_ptr frees what was built.
bool Bundle3D::loadMeshDatasBinaryLegacy(MeshDatas& meshdatas) {
    if (!seekToFirstType(Mesh)) return false;
    meshdatas.resetData();
    std::unique_ptr<MeshData> meshData(new MeshData());
    const char* path = _path.c_str();

    unsigned int attribSize = 0;
    // An attribute record is two 4-byte numbers, usage and size, hence the 8: a count of 100 is
    // refused when fewer than 800 bytes remain.
    if (!_reader.readValue(&attribSize) || attribSize < 1 ||
        static_cast<int64_t>(attribSize) * 8 > _reader.remaining()) {
        log("warning: Failed to read meshdata: attribCount '%s'.", path);
        return false;
    }
    for (unsigned int i = 0; i < attribSize; ++i) {
        unsigned int usage = 0, size = 0;
        if (!_reader.readValue(&usage) || !_reader.readValue(&size) || size < 1 || size > bundle3d::kMaxAttributeSize) {
            log("warning: Failed to read meshdata: usage or size '%s'.", path);
            return false;
        }
        MeshVertexAttrib attrib;
        attrib.size = static_cast<int32_t>(size);
        attrib.byteSize = attrib.size * 4;
        attrib.type = GL_FLOAT;
        // This layout numbers normals, blend weights and blend indices as 3, 4 and 5, where
        // parseGLProgramAttribute has the extra texture coordinates, so they are moved to 6, 7 and
        // 8. Other numbers pass unchanged; 2, for example, stays the first texture coordinate.
        switch (usage) {
        case 3: attrib.attribute = 6; break;
        case 4: attrib.attribute = 7; break;
        case 5: attrib.attribute = 8; break;
        default: attrib.attribute = static_cast<int32_t>(usage); break;
        }
        // 10 is the last position in the name list of parseGLProgramAttribute, so a higher number
        // stands for no attribute.
        if (attrib.attribute > 10) {
            log("warning: Failed to read meshdata: usage or size '%s'.", path);
            return false;
        }
        meshData->attributes.push_back(attrib);
    }
    meshData->attributeCount = static_cast<int32_t>(meshData->attributes.size());

    unsigned int floatCount = 0;
    // readArray reads the count and then that many elements. A count of 0 is an error too, since a
    // mesh needs vertices, and floatCount decides which of the two messages is logged.
    if (!_reader.readArray(&floatCount, &meshData->vertices) || floatCount == 0) {
        log(floatCount == 0 ? "warning: Failed to read meshdata: vertexSizeInFloat '%s'."
                            : "warning: Failed to read meshdata: vertex element '%s'.",
            path);
        return false;
    }
    meshData->vertexFloatCount = static_cast<int32_t>(floatCount);

    MeshData::IndexArray indices;
    unsigned int indexCount = 0;
    if (!_reader.readValue(&indexCount)) {
        log("warning: Failed to read meshdata: nIndexCount '%s'.", path);
        return false;
    }
    // readArray reads the count itself, so the cursor goes back over the 4 bytes just consumed.
    // The count is read ahead so that its absence is logged apart from index data that ends too
    // soon.
    _reader.seek(-4, 1);
    if (!_reader.readArray(&indexCount, &indices)) {
        log("warning: Failed to read meshdata: indices '%s'.", path);
        return false;
    }
    const int stride = meshData->getVertexStride();
    if (!indicesInRange(meshData->vertices, stride, indices)) {
        log("warning: Failed to read meshdata: index out of range '%s'.", path);
        return false;
    }
    // The box has to be computed before the next line moves the indices away, or it would be built
    // from an emptied list.
    meshData->partAabbs.push_back(computePartAabb(meshData->vertices, stride, indices));
    meshData->partIndices.push_back(std::move(indices));
    meshData->partCount = 1;
    meshdatas.meshes.push_back(meshData.release());
    return true;
}

// Reads a list of meshes: for each, the attributes with type and name as strings, the vertices,
// then the parts with an id, indices and, outside versions "0.3" to "0.5", a stored box. partIds,
// partIndices and partAabbs grow together, so entry k of each describes part k.
bool Bundle3D::loadMeshDatasBinary(MeshDatas& meshdatas) {
    if (!seekToFirstType(Mesh)) return false;
    const char* path = _path.c_str();
    // A failure also drops the meshes already stored, so the caller gets the complete list or
    // none.
    auto fail = [&meshdatas](const char* message, const char* p) {
        log(message, p);
        meshdatas.resetData();
        return false;
    };

    unsigned int meshCount = 0;
    // Each mesh begins with a 4-byte attribute count, so the meshes need at least 4 bytes apiece.
    if (!_reader.readValue(&meshCount) || static_cast<int64_t>(meshCount) * 4 > _reader.remaining()) {
        return fail("warning: Failed to read meshdata: attribCount '%s'.", path);
    }
    const bool boxesComputed = bundle3d::isVersion(_version, {"0.3", "0.4", "0.5"});
    for (unsigned int m = 0; m < meshCount; ++m) {
        unsigned int attribSize = 0;
        // Twelve bytes is the least an attribute takes in this layout: a 4-byte size and two
        // strings, each with a 4-byte length even when empty.
        if (!_reader.readValue(&attribSize) || attribSize < 1 ||
            static_cast<int64_t>(attribSize) * 12 > _reader.remaining()) {
            return fail("warning: Failed to read meshdata: attribCount '%s'.", path);
        }
        std::unique_ptr<MeshData> meshData(new MeshData());
        meshData->attributeCount = static_cast<int32_t>(attribSize);
        meshData->attributes.resize(attribSize);
        for (unsigned int j = 0; j < attribSize; ++j) {
            unsigned int size = 0;
            if (!_reader.readValue(&size) || size < 1 || size > bundle3d::kMaxAttributeSize) {
                return fail("warning: Failed to read meshdata: usage or size '%s'.", path);
            }
            // Separate statements fix the order of the two reads, type before name as in the file.
            // As arguments of one call, their order would be up to the compiler.
            const std::string type = _reader.readString();
            const std::string attribute = _reader.readString();
            MeshVertexAttrib& attrib = meshData->attributes[j];
            attrib.size = static_cast<int32_t>(size);
            attrib.byteSize = attrib.size * 4;
            attrib.type = parseGLType(type);
            attrib.attribute = parseGLProgramAttribute(attribute);
            if (attrib.type == 0 || attrib.attribute < 0) {
                return fail("warning: Failed to read meshdata: usage or size '%s'.", path);
            }
        }

        unsigned int floatCount = 0;
        if (!_reader.readValue(&floatCount) || floatCount == 0) {
            return fail("warning: Failed to read meshdata: vertexSizeInFloat '%s'.", path);
        }
        _reader.seek(-4, 1);
        if (!_reader.readArray(&floatCount, &meshData->vertices)) {
            return fail("warning: Failed to read meshdata: vertex element '%s'.", path);
        }
        meshData->vertexFloatCount = static_cast<int32_t>(floatCount);
        const int stride = meshData->getVertexStride();

        unsigned int partCount = 1;
        _reader.readValue(&partCount);
        // A part takes at least 8 bytes, an id length and an index count of 4 bytes each. The
        // stored box is left out of the sum, so one bound suits the versions with and without it.
        // A count of 0 passes and gives a mesh without parts.
        if (static_cast<int64_t>(partCount) * 8 > _reader.remaining()) {
            return fail("warning: Failed to read meshdata: nIndexCount '%s'.", path);
        }
        for (unsigned int k = 0; k < partCount; ++k) {
            meshData->partIds.push_back(_reader.readString());
            MeshData::IndexArray indices;
            unsigned int indexCount = 0;
            if (!_reader.readValue(&indexCount)) {
                return fail("warning: Failed to read meshdata: nIndexCount '%s'.", path);
            }
            _reader.seek(-4, 1);
            if (!_reader.readArray(&indexCount, &indices)) {
                return fail("warning: Failed to read meshdata: indices '%s'.", path);
            }
            if (!indicesInRange(meshData->vertices, stride, indices)) {
                return fail("warning: Failed to read meshdata: index out of range '%s'.", path);
            }
            if (boxesComputed) {
                meshData->partAabbs.push_back(computePartAabb(meshData->vertices, stride, indices));
            } else {
                // These versions carry the box, and it is taken as stated, without a comparison
                // with the vertices. The first three floats form one corner and the last three the
                // other. The 24 bytes have to be consumed in any case, because the next part
                // follows them.
                float box[6];
                if (_reader.read(box, 4, 6) != 6) {
                    return fail("warning: Failed to read meshdata: aabb '%s'.", path);
                }
                meshData->partAabbs.emplace_back(Vec3(box[0], box[1], box[2]), Vec3(box[3], box[4], box[5]));
            }
            meshData->partIndices.push_back(std::move(indices));
            meshData->partCount = static_cast<int32_t>(meshData->partIndices.size());
        }
        meshdatas.meshes.push_back(meshData.release());
    }
    return true;
}

// Takes the first element of "mesh" and the first element of its "body" array and ignores further
// ones. The part states its sizes in "vertexsize" and "indexnum" beside the arrays, and these
// stated sizes, not the array lengths, decide how long the stored lists are.
bool Bundle3D::loadMeshDatasJsonLegacy(MeshDatas& meshdatas) {
    auto fail = [this]() {
        log("warning: Failed to read meshdata: invalid mesh section '%s'.", _path.c_str());
        return false;
    };
    const rapidjson::Value* meshes = bundle3d::arrayMember(_jsonDocument, "mesh");
    if (!meshes || meshes->Empty()) return fail();
    const rapidjson::Value& mesh = (*meshes)[0];
    const rapidjson::Value* body = bundle3d::arrayMember(mesh, "body");
    if (!body || body->Empty()) return fail();
    const rapidjson::Value& part = (*body)[0];

    std::unique_ptr<MeshData> meshData(new MeshData());
    if (!bundle3d::readJsonAttributes(mesh, meshData.get(), true)) return fail();

    const rapidjson::Value* vertexSize = bundle3d::member(part, "vertexsize");
    const rapidjson::Value* vertices = bundle3d::arrayMember(part, "vertices");
    const rapidjson::Value* indexNum = bundle3d::member(part, "indexnum");
    const rapidjson::Value* indices = bundle3d::arrayMember(part, "indices");
    if (!vertexSize || !vertexSize->IsUint() || !vertices || !indexNum || !indexNum->IsUint() || !indices) {
        return fail();
    }
    // The stated sizes bound the arrays: a longer list would not fit them.
    if (vertices->Size() > vertexSize->GetUint() || indices->Size() > indexNum->GetUint()) return fail();
    // Each listed value takes at least two bytes of text, so a stated size beyond the file is false.
    const uint64_t textSize = std::strlen(_jsonBuffer ? _jsonBuffer.get() : "");
    // This test has to come before the two lists are sized from the stated numbers: a vertexsize
    // of 1,000,000 in a text of 2,000 bytes would otherwise set aside 4,000,000 bytes.
    if (vertexSize->GetUint() > textSize || indexNum->GetUint() > textSize) return fail();

    meshData->vertexFloatCount = static_cast<int32_t>(vertexSize->GetUint());
    // Values the array leaves out stay 0: a vertexsize of 24 with 20 listed numbers ends in four
    // zeros. The index list below is padded in the same way, and its zeros name vertex 0, which
    // then has to exist for indicesInRange to pass.
    meshData->vertices.assign(vertexSize->GetUint(), 0.0f);
    for (rapidjson::SizeType i = 0; i < vertices->Size(); ++i) {
        if (!(*vertices)[i].IsNumber()) return fail();
        meshData->vertices[i] = static_cast<float>((*vertices)[i].GetDouble());
    }
    MeshData::IndexArray indexArray(indexNum->GetUint(), 0);
    for (rapidjson::SizeType i = 0; i < indices->Size(); ++i) {
        if (!(*indices)[i].IsUint()) return fail();
        indexArray[i] = static_cast<unsigned short>((*indices)[i].GetUint() & 0xFFFF);
    }
    const int stride = meshData->getVertexStride();
    if (!indicesInRange(meshData->vertices, stride, indexArray)) {
        log("warning: Failed to read meshdata: index out of range '%s'.", _path.c_str());
        return false;
    }
    meshData->partAabbs.push_back(computePartAabb(meshData->vertices, stride, indexArray));
    meshData->partIndices.push_back(std::move(indexArray));
    meshData->partCount = 1;
    meshdatas.meshes.push_back(meshData.release());
    return true;
}

// Reads the elements of "meshes" with their parts. An empty "meshes" array succeeds and leaves
// meshdatas empty, while a bad mesh further down the list also drops the good ones before it.
bool Bundle3D::loadMeshDatasJson(MeshDatas& meshdatas) {
    auto fail = [this, &meshdatas](const char* message) {
        log(message, _path.c_str());
        meshdatas.resetData();
        return false;
    };
    const char* invalid = "warning: Failed to read meshdata: invalid mesh section '%s'.";
    const rapidjson::Value* meshes = bundle3d::arrayMember(_jsonDocument, "meshes");
    if (!meshes) return fail(invalid);
    for (const rapidjson::Value& mesh : meshes->GetArray()) {
        std::unique_ptr<MeshData> meshData(new MeshData());
        if (!bundle3d::readJsonAttributes(mesh, meshData.get(), false)) return fail(invalid);
        const rapidjson::Value* vertices = bundle3d::arrayMember(mesh, "vertices");
        const rapidjson::Value* parts = bundle3d::arrayMember(mesh, "parts");
        if (!vertices || !parts) return fail(invalid);
        meshData->vertices.reserve(vertices->Size());
        for (const rapidjson::Value& v : vertices->GetArray()) {
            if (!v.IsNumber()) return fail(invalid);
            meshData->vertices.push_back(static_cast<float>(v.GetDouble()));
        }
        meshData->vertexFloatCount = static_cast<int32_t>(vertices->Size());
        const int stride = meshData->getVertexStride();
        for (const rapidjson::Value& part : parts->GetArray()) {
            std::string id;
            MeshData::IndexArray indices;
            if (!bundle3d::stringMember(part, "id", &id) || !bundle3d::readJsonIndices(bundle3d::arrayMember(part, "indices"), &indices)) {
                return fail(invalid);
            }
            if (!indicesInRange(meshData->vertices, stride, indices)) {
                return fail("warning: Failed to read meshdata: index out of range '%s'.");
            }
            float box[6];
            const rapidjson::Value* aabb = bundle3d::arrayMember(part, "aabb");
            // The box is optional in this layout. Six numbers are taken as written; if the key is
            // absent, has another length or holds something that is not a number, the box is
            // computed from the vertices. In the last case box may be half written, so it is used
            // in the first branch alone.
            if (aabb && aabb->Size() == 6 && bundle3d::readJsonFloats(aabb, box, 6)) {
                meshData->partAabbs.emplace_back(Vec3(box[0], box[1], box[2]), Vec3(box[3], box[4], box[5]));
            } else {
                meshData->partAabbs.push_back(computePartAabb(meshData->vertices, stride, indices));
            }
            meshData->partIds.push_back(id);
            meshData->partIndices.push_back(std::move(indices));
            meshData->partCount = static_cast<int32_t>(meshData->partIndices.size());
        }
        meshdatas.meshes.push_back(meshData.release());
    }
    return true;
}

// ------------------------------------------------------------------------------- materials

bool Bundle3D::loadMaterials(MaterialDatas& materialdatas) {
    // The version picks one of three layouts per format, and the first two of each yield nothing
    // but diffuse textures. Materials from an earlier call are dropped first, even if this call
    // then fails.
    materialdatas.resetData();
    if (_isBinary) {
        if (_version == "0.1") return loadMaterialsBinaryOnePath(materialdatas);
        if (_version == "0.2") return loadMaterialsBinaryPathList(materialdatas);
        return loadMaterialsBinary(materialdatas);
    }
    if (_version == "1.2") return loadMaterialsJsonBase(materialdatas);
    if (_version == "0.2") return loadMaterialsJsonTextureList(materialdatas);
    return loadMaterialsJson(materialdatas);
}

namespace bundle3d {
// Builds the material for layouts that store a texture path and nothing else; the ids and wrap
// modes keep the defaults of their types. An empty filename, left by a path that joinModelPath
// refused, still gives a material, so the number of materials stays in step with the file.
MaterialData diffuseOnlyMaterial(const std::string& filename) {
    TextureData texture;
    texture.filename = filename;
    texture.type = TextureData::Usage::Diffuse;
    MaterialData material;
    material.textures.push_back(texture);
    return material;
}
}  // namespace bundle3d

// The whole section is one string, so there is no count to read and the result is a single
// material.
bool Bundle3D::loadMaterialsBinaryOnePath(MaterialDatas& materialdatas) {
    if (!seekToFirstType(Materials)) return false;
    const std::string name = _reader.readString();
    if (name.empty()) {
        log("warning: Failed to read Materialdata: texturePath is empty '%s'.", _path.c_str());
        return false;
    }
    materialdatas.materials.push_back(bundle3d::diffuseOnlyMaterial(joinModelPath(_modelPath, name)));
    return true;
}

// Each path becomes a material of its own. An empty path ends the list early yet counts as
// success, so the materials gathered up to that point are kept.
bool Bundle3D::loadMaterialsBinaryPathList(MaterialDatas& materialdatas) {
    if (!seekToFirstType(Materials)) return false;
    unsigned int count = 1;
    _reader.readValue(&count);
    for (unsigned int i = 0; i < count; ++i) {
        const std::string name = _reader.readString();
        if (name.empty()) {
            log("warning: Failed to read Materialdata: texturePath is empty '%s'.", _path.c_str());
            return true;
        }
        materialdatas.materials.push_back(bundle3d::diffuseOnlyMaterial(joinModelPath(_modelPath, name)));
    }
    return true;
}

// Records follow one another without stored lengths, so fields that are not kept still have to be
// read to hold the cursor in step. A bad texture ends the loading with false, and the materials
// completed before it stay in materialdatas.
bool Bundle3D::loadMaterialsBinary(MaterialDatas& materialdatas) {
    if (!seekToFirstType(Materials)) return false;
    unsigned int materialCount = 1;
    _reader.readValue(&materialCount);
    for (unsigned int i = 0; i < materialCount; ++i) {
        MaterialData material;
        material.id = _reader.readString();
        float colours[14];
        // Fourteen floats, 56 bytes, are read and not kept. Without this read the texture count
        // would be taken from the colour bytes.
        _reader.read(colours, 4, 14);
        unsigned int textureCount = 1;
        _reader.readValue(&textureCount);
        for (unsigned int j = 0; j < textureCount; ++j) {
            TextureData texture;
            texture.id = _reader.readString();
            if (texture.id.empty()) {
                log("warning: Failed to read Materialdata: texturePath is empty '%s'.", texture.id.c_str());
                return false;
            }
            const std::string name = _reader.readString();
            if (name.empty()) {
                log("warning: Failed to read Materialdata: texturePath is empty '%s'.", _path.c_str());
                return false;
            }
            texture.filename = joinModelPath(_modelPath, name);
            float uvdata[4];
            // Another 16 bytes that are not kept; the type string comes right after them.
            _reader.read(uvdata, 4, 4);
            // Type, then U, then V is the order in the file, so these three reads cannot be
            // swapped.
            texture.type = parseGLTextureType(_reader.readString());
            texture.wrapModeU = parseGLType(_reader.readString());
            texture.wrapModeV = parseGLType(_reader.readString());
            if (texture.type == TextureData::Usage::Unknown || texture.wrapModeU == 0 || texture.wrapModeV == 0) {
                log("warning: Failed to read Materialdata: texture type or wrap '%s'.", _path.c_str());
                return false;
            }
            material.textures.push_back(texture);
        }
        materialdatas.materials.push_back(material);
    }
    return true;
}

// Takes the first texture of the first material. An empty "material" array, or a first entry
// without a "base" array, is accepted and adds nothing. An absent "material" section, an empty
// "base" or a first texture without a filename is a failure.
bool Bundle3D::loadMaterialsJsonBase(MaterialDatas& materialdatas) {
    const rapidjson::Value* materials = bundle3d::arrayMember(_jsonDocument, "material");
    if (!materials) return false;
    if (materials->Empty()) return true;
    const rapidjson::Value* base = bundle3d::arrayMember((*materials)[0], "base");
    if (!base) return true;
    if (base->Empty()) return false;
    std::string filename;
    if (!bundle3d::stringMember((*base)[0], "filename", &filename)) return false;
    materialdatas.materials.push_back(bundle3d::diffuseOnlyMaterial(joinModelPath(_modelPath, filename)));
    return true;
}

// The entries are textures of one shared material, unlike in loadMaterialsBinaryPathList, where
// each path makes its own. Three entries give one material with three diffuse textures, and an
// empty array gives one material with none.
bool Bundle3D::loadMaterialsJsonTextureList(MaterialDatas& materialdatas) {
    const rapidjson::Value* materials = bundle3d::arrayMember(_jsonDocument, "material");
    if (!materials) return false;
    MaterialData material;
    for (const rapidjson::Value& entry : materials->GetArray()) {
        std::string filename;
        // In this layout "textures" holds one path as a string, not a list as in
        // loadMaterialsJson.
        if (!bundle3d::stringMember(entry, "textures", &filename)) return false;
        TextureData texture;
        texture.filename = joinModelPath(_modelPath, filename);
        texture.type = TextureData::Usage::Diffuse;
        material.textures.push_back(texture);
    }
    materialdatas.materials.push_back(material);
    return true;
}

bool Bundle3D::loadMaterialsJson(MaterialDatas& materialdatas) {
    const rapidjson::Value* materials = bundle3d::arrayMember(_jsonDocument, "materials");
    auto fail = [this]() {
        log("warning: Failed to read Materialdata: invalid materials section '%s'.", _path.c_str());
        return false;
    };
    if (!materials) return fail();
    for (const rapidjson::Value& entry : materials->GetArray()) {
        MaterialData material;
        if (!bundle3d::stringMember(entry, "id", &material.id)) return fail();
        // A material without "textures" is accepted and has none, but a value of another type is
        // an error. arrayMember would give null for both, so member is used and the type is tested
        // separately.
        if (const rapidjson::Value* textures = bundle3d::member(entry, "textures")) {
            if (!textures->IsArray()) return fail();
            for (const rapidjson::Value& t : textures->GetArray()) {
                std::string filename, type, wrapU, wrapV;
                if (!bundle3d::stringMember(t, "filename", &filename) || !bundle3d::stringMember(t, "type", &type) ||
                    !bundle3d::stringMember(t, "wrapModeU", &wrapU) || !bundle3d::stringMember(t, "wrapModeV", &wrapV)) {
                    return fail();
                }
                TextureData texture;
                texture.filename = joinModelPath(_modelPath, filename);
                texture.type = parseGLTextureType(type);
                texture.wrapModeU = parseGLType(wrapU);
                texture.wrapModeV = parseGLType(wrapV);
                if (texture.type == TextureData::Usage::Unknown || texture.wrapModeU == 0 || texture.wrapModeV == 0) {
                    return fail();
                }
                material.textures.push_back(texture);
            }
        }
        materialdatas.materials.push_back(material);
    }
    return true;
}

// ------------------------------------------------------------------------------------ skin

bool Bundle3D::loadSkinData(const std::string& /*id*/, SkinData* skindata) {
    // The id is ignored and the file's first skin is used. After a failure skindata may hold the
    // bones read so far, so its content counts only when this returns true.
    if (!skindata) return false;
    skindata->resetData();
    return _isBinary ? loadSkinDataBinary(skindata) : loadSkinDataJson(skindata);
}

// The file order is name, bind shape, deform bones, root, then the links between children and
// parents. Deform bones are the ones listed with an inverse bind pose; a bone met just in the root
// or link records becomes a passive bone. A negative result from getDeformBoneIndex is what tells
// the two apart.
bool Bundle3D::loadSkinDataBinary(SkinData* skindata) {
    if (!seekToFirstType(Skin)) return false;
    const char* path = _path.c_str();
    _reader.readString();  // the skin's name

    float bindShape[16];
    if (!_reader.readMatrix(bindShape)) {
        log("warning: Failed to read SkinData: bindShape matrix  '%s'.", path);
        return false;
    }
    unsigned int boneCount = 0;
    if (!_reader.readValue(&boneCount)) {
        log("warning: Failed to read SkinData: boneNum  '%s'.", path);
        return false;
    }
    // A skin without bones fails without a message. loadNodesFromSkin takes such a failure to mean
    // a model without a skin.
    if (boneCount == 0) return false;
    // A bone record is a name and a matrix: at least 68 bytes.
    if (static_cast<int64_t>(boneCount) * 68 > _reader.remaining()) {
        log("warning: Failed to read SkinData: boneNum  '%s'.", path);
        return false;
    }
    for (unsigned int i = 0; i < boneCount; ++i) {
        skindata->deformBoneNames.push_back(_reader.readString());
        Mat4 bindpos;
        if (!_reader.readMatrix(bindpos.m)) {
            log("warning: Failed to load SkinData: bindpos '%s'.", path);
            return false;
        }
        skindata->inverseBindPoses.push_back(bindpos);
    }
    // One slot per deform bone has to exist before the root and link records are handled, because
    // they write rest transforms by index.
    skindata->deformBoneRestTransforms.resize(boneCount);

    const std::string rootName = _reader.readString();
    Mat4 rootTransform;
    std::memcpy(rootTransform.m, bindShape, sizeof(bindShape));
    _reader.readMatrix(rootTransform.m);
    int index = skindata->getDeformBoneIndex(rootName);
    if (index < 0) {
        skindata->addPassiveBoneName(rootName);
        skindata->setPassiveBoneRestTransform(rootName, rootTransform);
        // Asked after the name has been added. This number counts deform and passive bones in one
        // sequence, which is what rootBoneIndex and boneChildren hold.
        index = skindata->getBoneIndex(rootName);
    } else {
        skindata->deformBoneRestTransforms[index] = rootTransform;
    }
    skindata->rootBoneIndex = index;

    unsigned int linkCount = 0;
    _reader.readValue(&linkCount);
    // A link is two strings with 4-byte lengths and a 64-byte matrix, so 72 bytes at the least.
    if (static_cast<int64_t>(linkCount) * 72 > _reader.remaining()) {
        log("warning: Failed to load SkinData: transform '%s'.", path);
        return false;
    }
    for (unsigned int i = 0; i < linkCount; ++i) {
        const std::string childName = _reader.readString();
        const std::string parentName = _reader.readString();
        Mat4 transform;
        if (!_reader.readMatrix(transform.m)) {
            log("warning: Failed to load SkinData: transform '%s'.", path);
            return false;
        }
        int child = skindata->getDeformBoneIndex(childName);
        if (child < 0) {
            // A bone first named as a parent already has an entry; its own record sets it.
            skindata->addPassiveBoneName(childName);
            skindata->setPassiveBoneRestTransform(childName, transform);
            child = skindata->getBoneIndex(childName);
        } else {
            skindata->deformBoneRestTransforms[child] = transform;
        }
        int parent = skindata->getDeformBoneIndex(parentName);
        // A parent not seen before gets an entry without a rest transform, because the matrix in
        // this record belongs to the child.
        if (parent < 0) {
            skindata->addPassiveBoneName(parentName);
            parent = skindata->getBoneIndex(parentName);
        }
        skindata->boneChildren[parent].push_back(child);
    }
    return true;
}

// "skin" is an array of two parts: element 0 lists the deform bones with their inverse bind poses,
// and element 1 is the top of the bone tree that buildBoneTree walks. An absent "skin" or "bones"
// returns false without a log line from here, while a malformed one is logged through fail.
bool Bundle3D::loadSkinDataJson(SkinData* skindata) {
    const rapidjson::Value* skin = bundle3d::member(_jsonDocument, "skin");
    if (!skin) return false;
    if (!skin->IsArray()) {
        QLREPORT(false, "skin data is not an array");
        return false;
    }
    auto fail = [this]() {
        log("warning: Failed to read SkinData: invalid skin section '%s'.", _path.c_str());
        return false;
    };
    if (skin->Size() < 2) return fail();
    const rapidjson::Value* bones = bundle3d::arrayMember((*skin)[0], "bones");
    if (!bones) return false;
    for (const rapidjson::Value& bone : bones->GetArray()) {
        std::string name;
        Mat4 bindpos;
        if (!bundle3d::stringMember(bone, "node", &name) || !bundle3d::readJsonMatrix(bundle3d::member(bone, "bindshape"), &bindpos)) return fail();
        skindata->addDeformBoneName(name);
        skindata->inverseBindPoses.push_back(bindpos);
    }
    // Has to come after the bone loop, which sets the number of names, and before buildBoneTree,
    // which writes rest transforms by deform bone index.
    skindata->deformBoneRestTransforms.resize(skindata->deformBoneNames.size());
    if (!buildBoneTree(skindata, (*skin)[1], 0)) return fail();
    return true;
}

// Stores the node's rest transform, then links and visits its children, parent before child. A
// name that is no deform bone is added as a passive one. False from a deeper level stops the whole
// walk and leaves skinData partly filled. Depth starts at 0 and 256 is still accepted, so a tree
// may have 257 levels.
bool Bundle3D::buildBoneTree(SkinData* skinData, const rapidjson::Value& node, int depth) {
    if (!skinData) return false;
    if (depth > bundle3d::kMaxTreeDepth) return false;
    Mat4 transform;
    std::string name;
    if (!bundle3d::stringMember(node, "id", &name) || !bundle3d::readJsonMatrix(bundle3d::member(node, "tansform"), &transform)) return false;
    int index = skinData->getDeformBoneIndex(name);
    if (index < 0) {
        skinData->addPassiveBoneName(name);
        skinData->setPassiveBoneRestTransform(name, transform);
        index = skinData->getBoneIndex(name);
    } else {
        skinData->deformBoneRestTransforms[index] = transform;
    }
    // Taken while the root index is still negative, so the node visited first, the top of the
    // tree, becomes the root and its descendants leave the value alone.
    if (skinData->rootBoneIndex < 0) skinData->rootBoneIndex = index;

    const rapidjson::Value* children = bundle3d::member(node, "children");
    if (!children) return true;
    if (!children->IsArray()) return false;
    for (const rapidjson::Value& child : children->GetArray()) {
        std::string childName;
        if (!bundle3d::stringMember(child, "id", &childName)) return false;
        int childIndex = skinData->getDeformBoneIndex(childName);
        // The child needs an index before its own call, so that the link can be stored under this
        // parent. Its rest transform is set inside that call.
        if (childIndex < 0) {
            skinData->addPassiveBoneName(childName);
            childIndex = skinData->getBoneIndex(childName);
        }
        skinData->boneChildren[index].push_back(childIndex);
        if (!buildBoneTree(skinData, child, depth + 1)) return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------- nodes

bool Bundle3D::loadNodes(NodeDatas& nodedatas) {
    // For these versions the nodes are derived from the skin section, while others are read from a
    // nodes section. nodedatas is not reset here, in contrast to what the other section loaders do
    // with their output, so the nodes are added to what it already holds.
    if (bundle3d::isVersion(_version, {"0.1", "1.2", "0.2"})) return loadNodesFromSkin(nodedatas);
    return _isBinary ? loadNodesBinary(nodedatas) : loadNodesJson(nodedatas);
}

// Turns the flat bone lists into a tree of NodeData and adds a mesh node that carries the bone
// names and inverse bind poses. The stages depend on each other: check the indices, create the
// bones, link the children, walk from the root, then free what the walk did not meet.
bool Bundle3D::loadNodesFromSkin(NodeDatas& nodedatas) {
    SkinData skinData;
    // When no skin can be read, the model still gets one node with one empty part, and the call
    // succeeds.
    if (!loadSkinData("", &skinData)) {
        auto* node = new NodeData();
        node->parts.push_back(new ModelData());
        nodedatas.nodes.push_back(node);
        return true;
    }
    const int boneCount = skinData.getBoneCount();
    // The index checks stand before the first new bone, because from there on the bones are raw
    // pointers that an early return would leave unfreed.
    if (skinData.rootBoneIndex < 0 || skinData.rootBoneIndex >= boneCount) {
        log("warning: Failed to read SkinData: no root bone '%s'.", _path.c_str());
        return false;
    }
    for (const auto& entry : skinData.boneChildren) {
        if (entry.first < 0 || entry.first >= boneCount) {
            log("warning: Failed to read SkinData: bone index out of range '%s'.", _path.c_str());
            return false;
        }
        for (int child : entry.second) {
            // A root listed as somebody's child would close a loop through the root, so the
            // section is refused.
            if (child < 0 || child >= boneCount || child == skinData.rootBoneIndex) {
                log("warning: Failed to read SkinData: bone index out of range '%s'.", _path.c_str());
                return false;
            }
        }
    }

    std::vector<NodeData*> bones;
    // Deform bones come first and passive bones after them, in step with the indices in
    // boneChildren and rootBoneIndex: with 3 deform and 2 passive bones, index 3 is the first
    // passive one.
    for (size_t i = 0; i < skinData.deformBoneNames.size(); ++i) {
        auto* bone = new NodeData();
        bone->id = skinData.deformBoneNames[i];
        bone->transform = skinData.deformBoneRestTransforms[i];
        bones.push_back(bone);
    }
    for (size_t i = 0; i < skinData.passiveBoneNames.size(); ++i) {
        auto* bone = new NodeData();
        bone->id = skinData.passiveBoneNames[i];
        bone->transform = skinData.passiveBoneRestTransforms[i];
        bones.push_back(bone);
    }
    // Each bone is put under one parent at most; one listed twice, or never reached from the
    // root, is dropped rather than owned twice.
    std::vector<bool> placed(bones.size(), false);
    placed[skinData.rootBoneIndex] = true;
    for (const auto& entry : skinData.boneChildren) {
        for (int child : entry.second) {
            // If bones 1 and 2 both list bone 3, the entry met first keeps it and the other link
            // is skipped. One parent per bone, and none for the root, is what makes the walk below
            // come to an end.
            if (placed[child]) continue;
            placed[child] = true;
            bones[entry.first]->children.push_back(bones[child]);
        }
    }
    // Keep what hangs from the root; free what the root does not reach.
    std::map<NodeData*, size_t> indexOf;
    for (size_t i = 0; i < bones.size(); ++i) indexOf[bones[i]] = i;
    std::vector<bool> reached(bones.size(), false);
    std::vector<std::pair<NodeData*, int>> stack{{bones[skinData.rootBoneIndex], 0}};
    bool tooDeep = false;
    // An explicit stack takes the place of recursion, so a long chain of bones does not use up the
    // call stack. Two bones that list each other are both placed, but no path from the root leads
    // to them, so they stay unreached and are freed.
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        reached[indexOf[node]] = true;
        if (depth > bundle3d::kMaxTreeDepth) tooDeep = true;
        for (NodeData* child : node->children) stack.emplace_back(child, depth + 1);
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        // In a tree that is too deep the reached bones are freed as well, the root included, so
        // the function has to return before it uses bones again.
        if (reached[i] && !tooDeep) continue;
        bones[i]->children.clear();  // every bone is freed on its own here
        delete bones[i];
    }
    if (tooDeep) {
        log("warning: Failed to read SkinData: bone tree too deep '%s'.", _path.c_str());
        return false;
    }
    nodedatas.skeleton.push_back(bones[skinData.rootBoneIndex]);

    // The mesh node stands beside the skeleton, not inside it. Its part names the deform bones
    // alone, as passive bones have no inverse bind pose.
    auto* node = new NodeData();
    auto* part = new ModelData();
    part->bones = skinData.deformBoneNames;
    part->invBindPose = skinData.inverseBindPoses;
    node->parts.push_back(part);
    nodedatas.nodes.push_back(node);
    return true;
}

// In the listed versions the stored matrix is dropped for the identity when the node is skinned or
// the file has a single root node. In version "0.6" an unskinned node keeps its matrix if there
// are two roots and loses it if there is one; in "0.7" it is kept in both cases.
bool Bundle3D::keepsReadTransform(bool skinned, bool singleSprite) const {
    if (bundle3d::isVersion(_version, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6"})) return !(skinned || singleSprite);
    return true;
}

bool Bundle3D::loadNodesBinary(NodeDatas& nodedatas) {
    if (!seekToFirstType(Nodes)) {
        log("warning: Failed to read nodes: no nodes section in '%s'.", _path.c_str());
        return false;
    }
    unsigned int nodeCount = 0;
    // The 73 is the part of a node that comes before its parts: 4 bytes of id length, 1 flag byte,
    // 64 for the matrix and 4 for the part count.
    if (!_reader.readValue(&nodeCount) || static_cast<int64_t>(nodeCount) * 73 > _reader.remaining()) {
        log("warning: Failed to read nodes");
        return false;
    }
    for (unsigned int i = 0; i < nodeCount; ++i) {
        bool skeleton = false;
        // singleSprite says that the section has one root node, and it is handed down unchanged to
        // the descendants.
        NodeData* node = readNodeBinary(skeleton, nodeCount == 1, 0);
        // Past a bad node the bytes are no longer in step: the whole section fails.
        if (!node) return false;
        (skeleton ? nodedatas.skeleton : nodedatas.nodes).push_back(node);
    }
    return true;
}

// Reads one node and, by recursion, its children; the cursor has to be on the node's first byte.
// isSkeleton is set here but not cleared, and the children share the variable, so a flag anywhere
// in the tree files the whole root under skeleton. After a null result the cursor is somewhere
// inside the node, so callers have to stop.
NodeData* Bundle3D::readNodeBinary(bool& isSkeleton, bool singleSprite, int depth) {
    if (depth > bundle3d::kMaxTreeDepth) {
        log("warning: Failed to read nodes: tree too deep '%s'.", _path.c_str());
        return nullptr;
    }
    const char* path = _path.c_str();
    const std::string id = _reader.readString();
    unsigned char skeleton = 0;
    if (!_reader.readValue(&skeleton)) {
        log("warning: Failed to read is skeleton");
        return nullptr;
    }
    if (skeleton & 0x01) isSkeleton = true;
    Mat4 transform;
    if (!_reader.readMatrix(transform.m)) {
        log("warning: Failed to read transform matrix");
        return nullptr;
    }
    unsigned int partCount = 0;
    // A part has at least two string lengths and a bone count, 4 bytes each, which makes 12.
    if (!_reader.readValue(&partCount) || static_cast<int64_t>(partCount) * 12 > _reader.remaining()) {
        log("warning: Failed to read meshdata: attribCount '%s'.", path);
        return nullptr;
    }
    std::unique_ptr<NodeData> node(new NodeData());
    node->id = id;
    bool skinned = false;
    for (unsigned int i = 0; i < partCount; ++i) {
        std::unique_ptr<ModelData> part(new ModelData());
        part->meshPartId = _reader.readString();
        part->materialId = _reader.readString();
        if (part->meshPartId.empty() || part->materialId.empty()) {
            log("Node %s part is missing meshPartId or materialId", node->id.c_str());
            return nullptr;
        }
        unsigned int boneCount = 0;
        if (!_reader.readValue(&boneCount) || static_cast<int64_t>(boneCount) * 68 > _reader.remaining()) {
            log("warning: Failed to read meshdata: attribCount '%s'.", path);
            return nullptr;
        }
        for (unsigned int j = 0; j < boneCount; ++j) {
            part->bones.push_back(_reader.readString());
            Mat4 invBindPos;
            if (!_reader.readMatrix(invBindPos.m)) return nullptr;
            part->invBindPose.push_back(invBindPos);
        }
        // One part with bones marks the node as skinned, even if its other parts have none.
        if (boneCount > 0) skinned = true;
        unsigned int uvMappingCount = 0;
        if (!_reader.readValue(&uvMappingCount) ||
            static_cast<int64_t>(uvMappingCount) * 4 > _reader.remaining()) {
            log("warning: Failed to read nodedata: uvMapping '%s'.", path);
            return nullptr;
        }
        for (unsigned int j = 0; j < uvMappingCount; ++j) {
            unsigned int indexCount = 0;
            if (!_reader.readValue(&indexCount)) {
                log("warning: Failed to read meshdata: attribCount '%s'.", path);
                return nullptr;
            }
            // The mapping is not kept; its 4-byte entries are stepped over so that the next
            // mapping or part begins at the right byte. The product is formed in 64 bits, so a
            // large count does not wrap to a short step.
            if (!_reader.seek(static_cast<int64_t>(indexCount) * 4, 1)) {
                log("warning: bundle reader out of range");
                return nullptr;
            }
        }
        node->parts.push_back(part.release());
    }
    // Decided after the parts, because whether the node is skinned is known only once they have
    // been read.
    node->transform = keepsReadTransform(skinned, singleSprite) ? transform : Mat4::IDENTITY;

    unsigned int childCount = 0;
    if (!_reader.readValue(&childCount) || static_cast<int64_t>(childCount) * 73 > _reader.remaining()) {
        log("warning: Failed to read meshdata: attribCount '%s'.", path);
        return nullptr;
    }
    for (unsigned int i = 0; i < childCount; ++i) {
        NodeData* child = readNodeBinary(isSkeleton, singleSprite, depth + 1);
        if (!child) return nullptr;
        node->children.push_back(child);
    }
    return node.release();
}

// The skeleton flag is required on root nodes and read from them alone, whereas the binary format
// stores one in each node. Nodes added before a bad one stay in nodedatas when this returns false.
bool Bundle3D::loadNodesJson(NodeDatas& nodedatas) {
    const rapidjson::Value* nodes = bundle3d::arrayMember(_jsonDocument, "nodes");
    if (!nodes) {
        log("warning: Failed to read nodes: no nodes section in '%s'.", _path.c_str());
        return false;
    }
    for (const rapidjson::Value& value : nodes->GetArray()) {
        const rapidjson::Value* skeleton = bundle3d::member(value, "skeleton");
        if (!skeleton || !skeleton->IsBool()) {
            log("warning: Failed to read nodes: root node without skeleton flag in '%s'.", _path.c_str());
            return false;
        }
        NodeData* node = readNodeJson(value, nodes->Size() == 1, 0);
        if (!node) return false;
        (skeleton->GetBool() ? nodedatas.skeleton : nodedatas.nodes).push_back(node);
    }
    return true;
}

// The JSON counterpart of readNodeBinary, with the same depth limit and transform rule. "id" and
// "transform" are required. "parts", "bones" and "children" may be absent, but a value of another
// type than an array fails the node.
NodeData* Bundle3D::readNodeJson(const rapidjson::Value& value, bool singleSprite, int depth) {
    auto invalid = [this]() -> NodeData* {
        log("warning: Failed to read nodes: invalid node in '%s'.", _path.c_str());
        return nullptr;
    };
    if (depth > bundle3d::kMaxTreeDepth) return invalid();
    std::unique_ptr<NodeData> node(new NodeData());
    Mat4 transform;
    if (!bundle3d::stringMember(value, "id", &node->id) || !bundle3d::readJsonMatrix(bundle3d::member(value, "transform"), &transform)) {
        return invalid();
    }
    bool skinned = false;
    if (const rapidjson::Value* parts = bundle3d::member(value, "parts")) {
        if (!parts->IsArray()) return invalid();
        for (const rapidjson::Value& p : parts->GetArray()) {
            std::unique_ptr<ModelData> part(new ModelData());
            // The results are ignored because the strings start out empty: an absent id and an
            // empty one both end at the test below.
            bundle3d::stringMember(p, "meshpartid", &part->meshPartId);
            bundle3d::stringMember(p, "materialid", &part->materialId);
            if (part->meshPartId.empty() || part->materialId.empty()) {
                log("warning: Node %s part is missing meshPartId or materialId", node->id.c_str());
                return nullptr;
            }
            if (const rapidjson::Value* bones = bundle3d::member(p, "bones")) {
                if (!bones->IsArray()) return invalid();
                for (const rapidjson::Value& bone : bones->GetArray()) {
                    std::string name;
                    if (!bundle3d::stringMember(bone, "node", &name)) {
                        log("warning: Bone node ID missing");
                        return nullptr;
                    }
                    Mat4 invBindPos;
                    if (!bundle3d::readJsonMatrix(bundle3d::member(bone, "transform"), &invBindPos)) return invalid();
                    part->bones.push_back(name);
                    part->invBindPose.push_back(invBindPos);
                }
                // An empty "bones" array does not make the node skinned, just as a bone count of 0
                // does not in the binary format.
                if (!bones->Empty()) skinned = true;
            }
            node->parts.push_back(part.release());
        }
    }
    node->transform = keepsReadTransform(skinned, singleSprite) ? transform : Mat4::IDENTITY;
    if (const rapidjson::Value* children = bundle3d::member(value, "children")) {
        if (!children->IsArray()) return invalid();
        for (const rapidjson::Value& c : children->GetArray()) {
            NodeData* child = readNodeJson(c, singleSprite, depth + 1);
            // The call that failed has already logged the reason, so null is passed up without a
            // second message.
            if (!child) return nullptr;
            node->children.push_back(child);
        }
    }
    return node.release();
}

// ------------------------------------------------------------------------------ animations

bool Bundle3D::loadAnimationData(const std::string& id, Animation3DData* animationdata) {
    // An empty id asks for the first animation in the file. Earlier keys are dropped before the
    // search, so an id that is not found leaves the data reset.
    if (!animationdata) return false;
    animationdata->resetData();
    return _isBinary ? loadAnimationDataBinary(id, animationdata) : loadAnimationDataJson(id, animationdata);
}

// Three ways of storage meet here. "0.1" and "0.2" hold one animation in the section, "0.3" and
// "0.4" hold a count and several animations in one section, and other versions give each animation
// its own reference. One loop serves the three, since the count stays 1 except in the second.
bool Bundle3D::loadAnimationDataBinary(const std::string& id, Animation3DData* animationdata) {
    const bool oldKeys = bundle3d::isVersion(_version, {"0.1", "0.2", "0.3"});
    // Outside these versions the reference is named after the animation: the id "walk" is looked
    // up as "walkanimation". In them the id plays no part in the search and is compared with the
    // records read below.
    if (bundle3d::isVersion(_version, {"0.1", "0.2", "0.3", "0.4"})) {
        if (!seekToFirstType(Animations)) return false;
    } else if (!seekToFirstType(Animations, id.empty() ? std::string() : id + "animation")) {
        return false;
    }
    const char* path = _path.c_str();
    unsigned int animationCount = 1;
    if (bundle3d::isVersion(_version, {"0.3", "0.4"})) {
        if (!_reader.readValue(&animationCount)) {
            log("warning: Failed to read AnimationData: animNum '%s'.", path);
            return false;
        }
    }
    // A key takes at least 5 bytes, a bone entry 8.
    const int64_t keyBytes = oldKeys ? 44 : 5;
    for (unsigned int i = 0; i < animationCount; ++i) {
        // A record has no stored length, so an animation that does not match is read in full to
        // reach the next one, and its keys are dropped here.
        animationdata->resetData();
        const std::string animationId = _reader.readString();
        if (!_reader.readValue(&animationdata->length)) {
            log("warning: Failed to read AnimationData: totalTime '%s'.", path);
            return false;
        }
        unsigned int boneCount = 0;
        if (!_reader.readValue(&boneCount) || static_cast<int64_t>(boneCount) * 8 > _reader.remaining()) {
            log("warning: Failed to read AnimationData: animNum '%s'.", path);
            return false;
        }
        for (unsigned int b = 0; b < boneCount; ++b) {
            const std::string boneName = _reader.readString();
            unsigned int keyCount = 0;
            if (!_reader.readValue(&keyCount) || static_cast<int64_t>(keyCount) * keyBytes > _reader.remaining()) {
                log("warning: Failed to read AnimationData: keyframeNum '%s'.", path);
                return false;
            }
            auto& rotations = animationdata->rotationKeys[boneName];
            auto& scales = animationdata->scaleKeys[boneName];
            auto& translations = animationdata->translationKeys[boneName];
            // The current size is added because a bone name may occur twice in an animation; its
            // keys then go to the same lists. A bone with 0 keys still gets its three empty lists.
            rotations.reserve(rotations.size() + keyCount);
            scales.reserve(scales.size() + keyCount);
            translations.reserve(translations.size() + keyCount);
            for (unsigned int k = 0; k < keyCount; ++k) {
                float keytime = 0;
                if (!_reader.readValue(&keytime)) {
                    log("warning: Failed to read AnimationData: keytime '%s'.", path);
                    return false;
                }
                // Old keys have no flag byte and carry the three values, which 0x07 expresses.
                // With a stored flag of 0x05 a key takes 33 bytes, namely time, flag, rotation and
                // translation, and the scale list gets no entry for that time. The three lists of
                // a bone can therefore differ in length.
                unsigned char flags = 0x07;
                if (!oldKeys && !_reader.readValue(&flags)) {
                    log("warning: Failed to read AnimationData: transformFlag '%s'.", path);
                    return false;
                }
                if (flags & 0x01) {
                    float q[4];
                    if (_reader.read(q, 4, 4) != 4) {
                        log("warning: Failed to read AnimationData: rotate '%s'.", path);
                        return false;
                    }
                    rotations.emplace_back(keytime, Quaternion(q));
                }
                if (flags & 0x02) {
                    float s[3];
                    if (_reader.read(s, 4, 3) != 3) {
                        log("warning: Failed to read AnimationData: scale '%s'.", path);
                        return false;
                    }
                    scales.emplace_back(keytime, Vec3(s));
                }
                if (flags & 0x04) {
                    float t[3];
                    if (_reader.read(t, 4, 3) != 3) {
                        log("warning: Failed to read AnimationData: position '%s'.", path);
                        return false;
                    }
                    translations.emplace_back(keytime, Vec3(t));
                }
            }
        }
        // An empty id accepts the first record; otherwise the first record with the same id ends
        // the loop with its keys in place.
        if (id.empty() || id == animationId) return true;
    }
    // The last record read did not match, so its keys must not reach the caller.
    animationdata->resetData();
    return false;
}

// Finds the animation by id and copies its bones' keyframes into the three key maps. A missing
// section or id returns false without a message, while a malformed animation is logged and the
// data is reset, so no half-read keys are left.
bool Bundle3D::loadAnimationDataJson(const std::string& id, Animation3DData* animationdata) {
    const char* key = bundle3d::isVersion(_version, {"1.2", "0.2"}) ? "animation" : "animations";
    const rapidjson::Value* animations = bundle3d::arrayMember(_jsonDocument, key);
    if (!animations || animations->Empty()) return false;
    auto invalid = [this, animationdata]() {
        log("warning: Failed to read AnimationData: invalid animation in '%s'.", _path.c_str());
        animationdata->resetData();
        return false;
    };
    rapidjson::SizeType index = 0;
    if (!id.empty()) {
        bool found = false;
        for (rapidjson::SizeType i = 0; i < animations->Size(); ++i) {
            std::string animationId;
            // The loop goes on after a match, so among animations with the same id the last one is
            // used.
            if (bundle3d::stringMember((*animations)[i], "id", &animationId) && animationId == id) {
                index = i;
                found = true;
            }
        }
        if (!found) return false;
    }
    const rapidjson::Value& animation = (*animations)[index];
    double length = 0;
    const rapidjson::Value* bones = bundle3d::arrayMember(animation, "bones");
    if (!bundle3d::numberMember(animation, "length", &length) || !bones) return invalid();
    animationdata->length = static_cast<float>(length);
    for (const rapidjson::Value& bone : bones->GetArray()) {
        std::string boneName;
        if (!bundle3d::stringMember(bone, "boneId", &boneName)) return invalid();
        const rapidjson::Value* keyframes = bundle3d::member(bone, "keyframes");
        // Skipped before the lists are created, so a bone without "keyframes" has no entry in the
        // key maps, while an empty array leaves it three empty lists.
        if (!keyframes) continue;
        if (!keyframes->IsArray()) return invalid();
        auto& rotations = animationdata->rotationKeys[boneName];
        auto& scales = animationdata->scaleKeys[boneName];
        auto& translations = animationdata->translationKeys[boneName];
        rotations.reserve(rotations.size() + keyframes->Size());
        scales.reserve(scales.size() + keyframes->Size());
        translations.reserve(translations.size() + keyframes->Size());
        for (const rapidjson::Value& keyframe : keyframes->GetArray()) {
            double keytime = 0;
            if (!bundle3d::numberMember(keyframe, "keytime", &keytime)) return invalid();
            const float time = static_cast<float>(keytime);
            float v[4];
            // Each of the three values is optional and adds a key to its own list when present;
            // one that is present but malformed fails the whole animation. v is reused, with three
            // numbers for translation and scale and four for rotation.
            if (const rapidjson::Value* t = bundle3d::member(keyframe, "translation")) {
                if (!bundle3d::readJsonFloats(t, v, 3)) return invalid();
                translations.emplace_back(time, Vec3(v));
            }
            if (const rapidjson::Value* r = bundle3d::member(keyframe, "rotation")) {
                if (!bundle3d::readJsonFloats(r, v, 4)) return invalid();
                rotations.emplace_back(time, Quaternion(v));
            }
            if (const rapidjson::Value* s = bundle3d::member(keyframe, "scale")) {
                if (!bundle3d::readJsonFloats(s, v, 3)) return invalid();
                scales.emplace_back(time, Vec3(v));
            }
        }
    }
    return true;
}

NS_QL_END
