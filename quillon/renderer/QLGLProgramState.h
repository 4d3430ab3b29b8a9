/*
 * Divides the inputs of a draw among three classes: UniformValue and AttributeValue each hold one
 * input and can send it to GL, and GLProgramState owns the maps of them for one program. Callers
 * normally set values by name on the state, then call apply() with the model-view matrix. Setting
 * and applying are separate, so a state can be filled once and drawn many times.
 */
#pragma once
// quillon::GLProgramState: what a draw needs on top of a linked program: a value per user
// uniform, a pointer set-up per vertex attribute, texture units for samplers (4 upward; 0-3
// belong to the built-in samplers) and the node it draws for. Engine thread only.
#include <GLES2/gl2.h>

#include <cstring>
#include <string>
#include <unordered_map>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class GLProgram;
class Texture2D;
class Node;
struct UniformInfo;
struct AttributeInfo;

// One uniform's value, tagged as stored inline or as a pointer to caller memory. The setters
// assert the uniform's GL type, except setTexture, which takes any.
class UniformValue {
    friend class GLProgramState;

public:
    // Needed by the state's map, whose operator[] makes an empty value before the real one is
    // assigned. An empty value must not be applied, since it has no uniform.
    UniformValue();
    UniformValue(UniformInfo* uniform, GLProgram* glprogram);

    void setFloat(float value);
    void setFloatv(ssize_t size, const float* pointer);
    void setVec3(const Vec3& value);
    void setVec3v(ssize_t size, const Vec3* pointer);
    void setVec4(const Vec4& value);
    void setVec4v(ssize_t size, const Vec4* pointer);
    void setMat4(const Mat4& value);
    void setTexture(GLuint textureId, GLuint textureUnit);

    void apply();
    const UniformInfo* getUniform() const { return _uniform; }

protected:
    enum class Type { VALUE, POINTER };
    // Points the value at `size` floats (or vectors of them) that the caller keeps alive.
    void setFloatPointer(ssize_t size, const float* pointer);
    UniformInfo* _uniform;
    GLProgram* _glprogram;
    // Tells apply() whether to read floatv or one of the inline members, so each setter updates it
    // together with the union.
    Type _type;
    // Only the member written last is meaningful. The matrix is the largest inline value, at 16
    // floats.
    union U {
        float floatValue;
        int intValue;
        float v2Value[2];
        float v3Value[3];
        float v4Value[4];
        float matrixValue[16];
        struct {
            GLuint textureId;
            GLuint textureUnit;
        } tex;
        struct {
            const float* pointer;
            GLsizei size;
        } floatv;
        // Clears the whole union whichever member is used later, so a uniform nobody set is sent
        // as zeros.
        U() { memset(this, 0, sizeof(*this)); }
    } _value;
};

// The arguments of one glVertexAttribPointer call, kept until the draw.
class AttributeValue {
    friend class GLProgramState;

public:
    // The default argument lets the state's map create an entry before assigning it.
    explicit AttributeValue(AttributeInfo* attribute = nullptr);
    void setPointer(GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLvoid* pointer);
    void apply();
    bool isEnabled() const { return _enabled; }
    const AttributeInfo* getAttribute() const { return _attribute; }

protected:
    AttributeInfo* _attribute;
    bool _enabled;
    struct {
        GLint size;
        GLenum type;
        GLboolean normalized;
        GLsizei stride;
        // Read by GL as a client memory address, or as a byte offset when an array buffer is
        // bound. It is never freed here.
        GLvoid* pointer;
    } _value;
};

class GLProgramState : public Ref {
    // The cache makes states without the autorelease of create(), so that it holds the only
    // reference.
    friend class GLProgramStateCache;

public:
    static GLProgramState* create(GLProgram* glprogram);
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* glprogram);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);

    GLProgramState* clone() const;
    bool init(GLProgram* program);
    ~GLProgramState() override;

    // Runs the three steps below in order. They are public so that a caller can do them
    // separately, starting with applyGLProgram().
    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();

    void setGLProgram(GLProgram* glprogram);
    GLProgram* getGLProgram() const { return _glprogram; }

    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }
    // Counts all attributes of the program, including those without a pointer.
    ssize_t getVertexAttribCount() const { return static_cast<ssize_t>(_attributes.size()); }
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, GLvoid* pointer);

    ssize_t getUniformCount() const { return static_cast<ssize_t>(_uniforms.size()); }
    UniformValue* getUniformValue(const std::string& uniformName);
    UniformValue* getUniformValue(GLint uniformLocation);
    AttributeValue* getAttributeValue(const std::string& attributeName);

    void setUniformFloat(const std::string& uniformName, float value);
    void setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer);
    void setUniformVec3(const std::string& uniformName, const Vec3& value);
    void setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer);
    void setUniformVec4(const std::string& uniformName, const Vec4& value);
    void setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer);
    void setUniformMat4(const std::string& uniformName, const Mat4& value);
    void setUniformTexture(const std::string& uniformName, Texture2D* texture);
    void setUniformTexture(const std::string& uniformName, GLuint textureId);

    void setNodeBinding(Node* node);
    Node* getNodeBinding() const { return _nodeBinding; }

    // The unit a sampler name was given, or -1.
    int getTextureUnit(const std::string& uniformName) const;

protected:
    friend struct CreateAccess;
    GLProgramState();
    void resetGLProgram();
    // The uniform's value, or nullptr after logging that the program has no such uniform.
    UniformValue* getUniformValueOrWarn(const std::string& uniformName);
    void updateUniformsAndAttributes();

    // Starts true, so the first lookup or apply resolves the infos and the mask.
    bool _uniformAttributeValueDirty = true;
    std::unordered_map<std::string, GLint> _uniformsByName;
    std::unordered_map<GLint, UniformValue> _uniforms;
    std::unordered_map<std::string, AttributeValue> _attributes;
    // Sampler name to unit, so that setting a texture again doesn't use up another unit.
    std::unordered_map<std::string, int> _boundTextureUnits;
    // Next unit to hand out. It only grows until the program is changed.
    int _textureUnitIndex = 4;
    // Bit n stands for attribute location n.
    uint32_t _vertexAttribsFlags = 0;
    // Retained, because the values and attributes above point into its tables.
    GLProgram* _glprogram = nullptr;
    // Not retained: the node must outlive its use through getNodeBinding().
    Node* _nodeBinding = nullptr;
    std::unordered_map<std::string, std::string> _autoBindings;
};

NS_QL_END
