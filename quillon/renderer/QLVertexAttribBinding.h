#pragma once
// quillon::VertexAttribBinding: connects a mesh part's vertex layout with the attributes of a
// program state, recorded once in a vertex array object when the device has them. One binding
// per (mesh index data, program state) pair is shared while somebody holds it. Engine thread only.
#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "quillon/base/QLRef.h"
#include "quillon/renderer/QLGLProgramState.h"

NS_QL_BEGIN

class MeshIndexData;

class VertexAttribBinding : public Ref {
public:
    // The live binding of exactly this pair, or a new one (autoreleased once its init succeeded).
    static VertexAttribBinding* create(MeshIndexData* meshIndexData, GLProgramState* glProgramState);
    ~VertexAttribBinding() override;

    // With a vertex array object: binds it. Without: binds the buffers, enables the attribute
    // arrays and sets their pointers.
    void bind();
    void unbind();

    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }
    AttributeValue* getAttributeValue(const std::string& name);
    // Gives the named program attribute its pointer set-up; a name the program lacks is logged.
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, GLvoid* pointer);
    GLuint getVAO() const { return _handle; }

    // How many bindings are alive (tests and tools).
    static size_t getLiveCount();

protected:
    friend struct CreateAccess;
    VertexAttribBinding() = default;
    bool init(MeshIndexData* meshIndexData, GLProgramState* glProgramState);
    void parseAttributes();

    GLuint _handle = 0;
    std::unordered_map<std::string, AttributeValue> _attributes;
    MeshIndexData* _meshIndexData = nullptr;
    GLProgramState* _glProgramState = nullptr;
    uint32_t _vertexAttribsFlags = 0;
};

NS_QL_END
