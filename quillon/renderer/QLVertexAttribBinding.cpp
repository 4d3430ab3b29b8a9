/*
 * Turns the vertex layout of a mesh part into GL attribute set-up for one program state and shares
 * the result. create searches the list of live bindings first and builds a new one only for a pair
 * not found there. init collects the program's attributes, gives each mesh attribute its offset
 * inside a vertex, then records buffers and pointers in a vertex array object where the device
 * supports it. bind and unbind follow the path init took, told by a nonzero _handle. The list
 * holds plain pointers, so the destructor must take its own entry out.
 */
#include "quillon/renderer/QLVertexAttribBinding.h"

#include <algorithm>
#include <vector>

#include "quillon/3d/QLMeshVertexIndexData.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

namespace {

// Every binding alive, so a pass asking for the same pair shares it. Bindings leave in their
// destructor; nothing here is retained.
std::vector<VertexAttribBinding*>& liveBindings() {
    static std::vector<VertexAttribBinding*> bindings;
    return bindings;
}

// Zero means not asked yet; the first successful query in init serves all later bindings.
GLint s_maxVertexAttribs = 0;

// The semantic is the index into the table, so the order of the names matters: 2 gives
// ATTRIBUTE_NAME_TEX_COORD, 10 the binormal name, while -1 and 11 fall outside.
const char* attributeNameFor(int semantic) {
    static const char* const names[] = {
        GLProgram::ATTRIBUTE_NAME_POSITION,     GLProgram::ATTRIBUTE_NAME_COLOR,
        GLProgram::ATTRIBUTE_NAME_TEX_COORD,    GLProgram::ATTRIBUTE_NAME_TEX_COORD1,
        GLProgram::ATTRIBUTE_NAME_TEX_COORD2,   GLProgram::ATTRIBUTE_NAME_TEX_COORD3,
        GLProgram::ATTRIBUTE_NAME_NORMAL,       GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT,
        GLProgram::ATTRIBUTE_NAME_BLEND_INDEX,  GLProgram::ATTRIBUTE_NAME_TANGENT,
        GLProgram::ATTRIBUTE_NAME_BINORMAL,
    };
    return semantic >= 0 && semantic < static_cast<int>(sizeof names / sizeof names[0]) ? names[semantic] : "";
}

GLuint vboOf(VertexBuffer* b) { return b ? b->getVBO() : 0; }
GLuint vboOf(IndexBuffer* b) { return b ? b->getVBO() : 0; }

}  // namespace

size_t VertexAttribBinding::getLiveCount() { return liveBindings().size(); }

VertexAttribBinding* VertexAttribBinding::create(MeshIndexData* meshIndexData, GLProgramState* glProgramState) {
    QLASSERT(meshIndexData && glProgramState, "Invalid MeshIndexData and/or GLProgramState");
    if (!meshIndexData || !glProgramState) return nullptr;
    for (VertexAttribBinding* b : liveBindings()) {
        QLASSERT(b, "Invalid live binding");
        // Pairs match by address, not by content. A shared binding is returned without an extra
        // retain, so a caller that keeps it must retain it.
        if (b && b->_meshIndexData == meshIndexData && b->_glProgramState == glProgramState) return b;
    }
    // A binding that could not be set up belongs to nobody: it is not handed out.
    return createAutoreleased<VertexAttribBinding>([&](VertexAttribBinding* b) {
        if (!b->init(meshIndexData, glProgramState)) return false;
        liveBindings().push_back(b);
        return true;
    });
}

VertexAttribBinding::~VertexAttribBinding() {
    auto& live = liveBindings();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    QL_SAFE_RELEASE(_meshIndexData);
    QL_SAFE_RELEASE(_glProgramState);
    _attributes.clear();
    if (_handle) {
        // Unbound before the name is deleted, since GL may give the same name out again for
        // another array.
        if (GL::boundVAO() == _handle) GL::bindVAO(0);
        glext::deleteVertexArrays(1, &_handle);
        _handle = 0;
    }
}

bool VertexAttribBinding::init(MeshIndexData* meshIndexData, GLProgramState* glProgramState) {
    QLASSERT(meshIndexData && glProgramState, "Invalid arguments");
    if (!meshIndexData || !glProgramState) return false;
    if (s_maxVertexAttribs == 0) {
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &s_maxVertexAttribs);
        // Checked before the two retains: on failure both members are still null and the
        // destructor has nothing to release. The limit stays 0, so the next init asks again.
        if (s_maxVertexAttribs <= 0) {
            log("The maximum number of vertex attributes supported by OpenGL on the current device is 0 or less.");
            s_maxVertexAttribs = 0;
            return false;
        }
    }
    _meshIndexData = meshIndexData;
    _meshIndexData->retain();
    _glProgramState = glProgramState;
    _glProgramState->retain();

    // Has to come before the loop below, because setVertexAttribPointer finds names only in the
    // map filled here.
    parseAttributes();

    MeshVertexData* meshVertexData = meshIndexData->getMeshVertexData();
    VertexBuffer* vertexBuffer = meshIndexData->getVertexBuffer();
    const GLsizei stride = vertexBuffer ? vertexBuffer->getSizePerVertex() : 0;
    if (meshVertexData) {
        intptr_t offset = 0;
        const int count = static_cast<int>(meshVertexData->getAttributeCount());
        for (int k = 0; k < count; ++k) {
            const MeshVertexAttrib& attrib = meshVertexData->getAttribute(k);
            setVertexAttribPointer(attributeNameFor(attrib.attribute), attrib.size, attrib.type, GL_FALSE, stride,
                                   reinterpret_cast<GLvoid*>(offset));
            // Advances even if the program lacks the attribute, so the later ones keep their
            // place: byte sizes 12, 16 and 8 give offsets 0, 12 and 28.
            offset += attrib.byteSize;
        }
    }

    if (Configuration::getInstance()->supportsShareableVAO()) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glext::genVertexArrays(1, &_handle);
        GL::bindVAO(_handle);
        // GL ties an attribute pointer to the array buffer bound when it is set, so this precedes
        // the apply calls.
        glBindBuffer(GL_ARRAY_BUFFER, vboOf(vertexBuffer));
        // Bit i stands for attribute location i, and the loop ends once no higher bit is left:
        // flags 1011 in binary enable 0, 1 and 3 and stop at i = 4.
        for (int i = 0; _vertexAttribsFlags >> i; ++i) {
            if ((_vertexAttribsFlags >> i) & 1) glEnableVertexAttribArray(i);
        }
        // The element buffer binding is stored in the vertex array object, so it is made while
        // that is bound and not undone before the array is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vboOf(meshIndexData->getIndexBuffer()));
        for (auto& attribute : _attributes) attribute.second.apply();
        GL::bindVAO(0);
        // The array-buffer binding is not part of the VAO: leave none behind.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return true;
}

void VertexAttribBinding::parseAttributes() {
    QLASSERT(_glProgramState, "invalid glprogram");
    if (!_glProgramState) return;
    _attributes.clear();
    _vertexAttribsFlags = 0;
    GLProgram* program = _glProgramState->getGLProgram();
    if (!program) return;
    // Each value is given the address of the program's own AttributeInfo, not of a copy; the cast
    // is there because the map comes back const.
    for (auto& attrib : const_cast<std::unordered_map<std::string, AttributeInfo>&>(program->getVertexAttribs()))
        _attributes.emplace(attrib.first, AttributeValue(&attrib.second));
}

AttributeValue* VertexAttribBinding::getAttributeValue(const std::string& name) {
    auto it = _attributes.find(name);
    return it != _attributes.end() ? &it->second : nullptr;
}

void VertexAttribBinding::setVertexAttribPointer(const std::string& name, GLint size, GLenum type,
                                                 GLboolean normalized, GLsizei stride, GLvoid* pointer) {
    auto it = _attributes.find(name);
    if (it == _attributes.end()) {
        log("quillon: warning: Attribute not found: %s", name.c_str());
        return;
    }
    it->second.setPointer(size, type, normalized, stride, pointer);
    _vertexAttribsFlags |= 1u << it->second.getAttribute()->location;
}

void VertexAttribBinding::bind() {
    if (_handle) {
        GL::bindVAO(_handle);
        return;
    }
    // Without a vertex array object nothing was recorded, so the whole set-up is repeated on each
    // bind, buffers before pointers.
    glBindBuffer(GL_ARRAY_BUFFER, vboOf(_meshIndexData->getVertexBuffer()));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vboOf(_meshIndexData->getIndexBuffer()));
    GL::enableVertexAttribs(_vertexAttribsFlags);
    for (auto& attribute : _attributes) attribute.second.apply();
}

void VertexAttribBinding::unbind() {
    if (_handle) {
        GL::bindVAO(0);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

NS_QL_END
