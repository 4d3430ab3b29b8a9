/*
 * Holds the shader inputs of one draw and sends them to GL when the draw is applied. init() makes
 * one value slot per user uniform and per vertex attribute of the program, the setters only fill
 * those slots, and apply() makes the program current and then writes the slots out. Uniforms are
 * found by name in two steps, name to location and location to value. The slots point into tables
 * owned by the program, so the state retains the program for as long as it uses them.
 */
#include "quillon/renderer/QLGLProgramState.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramStateCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

UniformValue::UniformValue() : _uniform(nullptr), _glprogram(nullptr), _type(Type::VALUE) {}

// Neither pointer is owned here. The GLProgramState holding this value retains the program, and
// that keeps both valid.
UniformValue::UniformValue(UniformInfo* uniform, GLProgram* glprogram)
    : _uniform(uniform), _glprogram(glprogram), _type(Type::VALUE) {}

// Writes the stored value to the uniform's location. The GL type of the uniform picks the call, so
// the setter used before must have filled the union member that this type reads.
void UniformValue::apply() {
    // Array values are read through the caller's pointer now, not when they were set, so a change
    // made to the array in between reaches the draw.
    if (_type == Type::POINTER) {
        switch (_uniform->type) {
            case GL_FLOAT:
                _glprogram->setUniformLocationWith1fv(_uniform->location, _value.floatv.pointer, _value.floatv.size);
                break;
            case GL_FLOAT_VEC2:
                _glprogram->setUniformLocationWith2fv(_uniform->location, _value.floatv.pointer, _value.floatv.size);
                break;
            case GL_FLOAT_VEC3:
                _glprogram->setUniformLocationWith3fv(_uniform->location, _value.floatv.pointer, _value.floatv.size);
                break;
            case GL_FLOAT_VEC4:
                _glprogram->setUniformLocationWith4fv(_uniform->location, _value.floatv.pointer, _value.floatv.size);
                break;
            default: QLASSERT(false, "Unsupported type"); break;
        }
        return;
    }
    switch (_uniform->type) {
        case GL_SAMPLER_2D:
            // A sampler uniform holds a unit number, not a texture, so two steps are needed: tell
            // the shader which unit to read, then bind the texture to that unit.
            _glprogram->setUniformLocationWith1i(_uniform->location, _value.tex.textureUnit);
            GL::bindTexture2DN(_value.tex.textureUnit, _value.tex.textureId);
            break;
        case GL_SAMPLER_CUBE:
            _glprogram->setUniformLocationWith1i(_uniform->location, _value.tex.textureUnit);
            GL::bindTextureN(_value.tex.textureUnit, _value.tex.textureId, GL_TEXTURE_CUBE_MAP);
            break;
        case GL_INT: _glprogram->setUniformLocationWith1i(_uniform->location, _value.intValue); break;
        case GL_FLOAT: _glprogram->setUniformLocationWith1f(_uniform->location, _value.floatValue); break;
        case GL_FLOAT_VEC2:
            _glprogram->setUniformLocationWith2f(_uniform->location, _value.v2Value[0], _value.v2Value[1]);
            break;
        case GL_FLOAT_VEC3:
            _glprogram->setUniformLocationWith3f(_uniform->location, _value.v3Value[0], _value.v3Value[1],
                                                 _value.v3Value[2]);
            break;
        case GL_FLOAT_VEC4:
            _glprogram->setUniformLocationWith4f(_uniform->location, _value.v4Value[0], _value.v4Value[1],
                                                 _value.v4Value[2], _value.v4Value[3]);
            break;
        case GL_FLOAT_MAT4: _glprogram->setUniformLocationWithMatrix4fv(_uniform->location, _value.matrixValue, 1); break;
        default: QLASSERT(false, "Invalid UniformValue"); break;
    }
}

// Stores the address without copying the floats. For vector types size counts vectors: size 2 on a
// vec3 uniform covers 6 floats.
void UniformValue::setFloatPointer(ssize_t size, const float* pointer) {
    _value.floatv.pointer = pointer;
    _value.floatv.size = static_cast<GLsizei>(size);
    _type = Type::POINTER;
}

void UniformValue::setFloat(float value) {
    QLASSERT(_uniform->type == GL_FLOAT, "Wrong type: expecting GL_FLOAT");
    _value.floatValue = value;
    // Going back to VALUE matters after an earlier setFloatv: the union now holds a float, and
    // apply() would otherwise read those bytes as an address.
    _type = Type::VALUE;
}

void UniformValue::setFloatv(ssize_t size, const float* pointer) {
    QLASSERT(_uniform->type == GL_FLOAT, "Wrong type: expecting GL_FLOAT");
    setFloatPointer(size, pointer);
}

void UniformValue::setVec3(const Vec3& value) {
    QLASSERT(_uniform->type == GL_FLOAT_VEC3, "Wrong type: expecting GL_FLOAT_VEC3");
    _value.v3Value[0] = value.x;
    _value.v3Value[1] = value.y;
    _value.v3Value[2] = value.z;
    _type = Type::VALUE;
}

void UniformValue::setVec3v(ssize_t size, const Vec3* pointer) {
    QLASSERT(_uniform->type == GL_FLOAT_VEC3, "Wrong type: expecting GL_FLOAT_VEC3");
    // The cast relies on Vec3 being exactly three packed floats, so that an array of them reads as
    // one run of floats.
    setFloatPointer(size, reinterpret_cast<const float*>(pointer));
}

void UniformValue::setVec4(const Vec4& value) {
    QLASSERT(_uniform->type == GL_FLOAT_VEC4, "Wrong type: expecting GL_FLOAT_VEC4");
    _value.v4Value[0] = value.x;
    _value.v4Value[1] = value.y;
    _value.v4Value[2] = value.z;
    _value.v4Value[3] = value.w;
    _type = Type::VALUE;
}

void UniformValue::setVec4v(ssize_t size, const Vec4* pointer) {
    QLASSERT(_uniform->type == GL_FLOAT_VEC4, "Wrong type: expecting GL_FLOAT_VEC4");
    setFloatPointer(size, reinterpret_cast<const float*>(pointer));
}

void UniformValue::setMat4(const Mat4& value) {
    QLASSERT(_uniform->type == GL_FLOAT_MAT4, "_uniform's type should be equal GL_FLOAT_MAT4.");
    // Copies all 16 floats (64 bytes), so the caller's matrix may change or go away afterwards,
    // unlike the arrays given to the pointer setters.
    memcpy(_value.matrixValue, value.m, sizeof(_value.matrixValue));
    _type = Type::VALUE;
}

// Records names only: the texture is neither bound nor retained here, so it must still exist when
// apply() runs.
void UniformValue::setTexture(GLuint textureId, GLuint textureUnit) {
    _value.tex.textureId = textureId;
    _value.tex.textureUnit = textureUnit;
    _type = Type::VALUE;
}

AttributeValue::AttributeValue(AttributeInfo* attribute) : _attribute(attribute), _enabled(false) {
    _value = {};
}

// Keeps the arguments for a later glVertexAttribPointer and marks the attribute enabled. Nothing
// reaches GL yet.
void AttributeValue::setPointer(GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLvoid* pointer) {
    _value.size = size;
    _value.type = type;
    _value.normalized = normalized;
    _value.stride = stride;
    _value.pointer = pointer;
    _enabled = true;
}

// Skips attributes that never got a pointer. GL ties the pointer to the array buffer bound at this
// moment, so the right buffer must be bound before the state is applied.
void AttributeValue::apply() {
    if (!_enabled) return;
    glVertexAttribPointer(_attribute->location, _value.size, _value.type, _value.normalized, _value.stride,
                          _value.pointer);
}

GLProgramState* GLProgramState::create(GLProgram* glprogram) {
    return createAutoreleased<GLProgramState>([&](GLProgramState* state) { return state->init(glprogram); });
}

// Returns the state shared by all who ask for this program, so a uniform set on it shows in each
// of their draws. Use create() or clone() for private values.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* glprogram) {
    return GLProgramStateCache::getInstance()->getGLProgramState(glprogram);
}

// Goes through the program cache, which may build a built-in program on this call. An unknown key
// is logged and gives nullptr.
GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(glProgramName);
    if (program) return getOrCreateWithGLProgram(program);
    log("quillon: warning: GLProgram '%s' not found", glProgramName.c_str());
    return nullptr;
}

// Copies values, attribute set-ups and texture units, after which the two states change
// independently. Array uniforms and vertex pointers are copied as addresses, so both states then
// read the same caller memory.
GLProgramState* GLProgramState::clone() const {
    return createAutoreleased<GLProgramState>([&](GLProgramState* state) {
        state->_glprogram = _glprogram;
        // The clone's destructor releases the program, so it needs a reference of its own.
        QL_SAFE_RETAIN(state->_glprogram);
        state->_attributes = _attributes;
        state->_vertexAttribsFlags = _vertexAttribsFlags;
        state->_uniformsByName = _uniformsByName;
        state->_uniforms = _uniforms;
        state->_uniformAttributeValueDirty = _uniformAttributeValueDirty;
        state->_textureUnitIndex = _textureUnitIndex;
        state->_boundTextureUnits = _boundTextureUnits;
        state->_autoBindings = _autoBindings;
        return true;
    });
}

GLProgramState::GLProgramState() {}

GLProgramState::~GLProgramState() { QL_SAFE_RELEASE(_glprogram); }

// Expects an empty state, either new or just reset, because it adds slots without clearing old
// ones.
bool GLProgramState::init(GLProgram* glprogram) {
    QLASSERT(glprogram, "invalid shader");
    if (!glprogram) return false;
    _glprogram = glprogram;
    _glprogram->retain();
    // The address of a map element stays valid while the element exists, so slots can point
    // straight at the program's entries.
    for (auto& attrib : _glprogram->_vertexAttribs) _attributes[attrib.first] = AttributeValue(&attrib.second);
    for (auto& uniform : _glprogram->_userUniforms) {
        // Keyed by location, with the name kept in a second map, so that a lookup works from
        // either one.
        _uniforms[uniform.second.location] = UniformValue(&uniform.second, _glprogram);
        _uniformsByName[uniform.first] = uniform.second.location;
    }
    return true;
}

// Drops everything tied to the old program. The slots point into its tables and must not outlive
// the reference released here.
void GLProgramState::resetGLProgram() {
    QL_SAFE_RELEASE(_glprogram);
    _glprogram = nullptr;
    _uniforms.clear();
    _uniformsByName.clear();
    _attributes.clear();
    // The counter and the name-to-unit map are reset together: with no names recorded, units from
    // 4 upward are free again.
    _textureUnitIndex = 4;
    _boundTextureUnits.clear();
    _vertexAttribsFlags = 0;
}

void GLProgramState::setGLProgram(GLProgram* glprogram) {
    QLASSERT(glprogram, "invalid GLProgram");
    // Setting the same program again keeps all values, while a different one discards them along
    // with the texture units.
    if (_glprogram == glprogram) return;
    resetGLProgram();
    init(glprogram);
}

// Looks the uniform and attribute infos up again by name and rebuilds the enable mask. Every apply
// and lookup method calls it first, and it returns at once when the flag is clear.
void GLProgramState::updateUniformsAndAttributes() {
    QLASSERT(_glprogram, "invalid glprogram");
    if (!_uniformAttributeValueDirty) return;
    for (auto& byName : _uniformsByName) {
        auto it = _uniforms.find(byName.second);
        if (it != _uniforms.end()) it->second._uniform = _glprogram->getUniform(byName.first);
    }
    // One bit per location: enabled attributes at locations 0 and 2 give 1 | 4 = 5.
    _vertexAttribsFlags = 0;
    for (auto& attribute : _attributes) {
        attribute.second._attribute = _glprogram->getAttribute(attribute.first);
        if (attribute.second._enabled && attribute.second._attribute)
            _vertexAttribsFlags |= 1u << attribute.second._attribute->location;
    }
    _uniformAttributeValueDirty = false;
}

// The program comes first because GL writes uniforms to the program in use.
void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyAttributes();
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    QLASSERT(_glprogram, "invalid glprogram");
    updateUniformsAndAttributes();
    _glprogram->use();
    _glprogram->setUniformsForBuiltins(modelView);
}

// With no attribute set the call leaves GL untouched. Passing false sends the pointers but leaves
// enabling the arrays to the caller.
void GLProgramState::applyAttributes(bool applyAttribFlags) {
    updateUniformsAndAttributes();
    if (_vertexAttribsFlags == 0) return;
    if (applyAttribFlags) GL::enableVertexAttribs(_vertexAttribsFlags);
    for (auto& attribute : _attributes) attribute.second.apply();
}

// Writes every uniform the program still knows, including those never set, which go out as zero.
// States sharing a program therefore don't inherit each other's values.
void GLProgramState::applyUniforms() {
    updateUniformsAndAttributes();
    for (auto& uniform : _uniforms) {
        if (uniform.second._uniform) uniform.second.apply();
    }
}

// The pointer returned leads into the map and stays good until the program is changed. An unknown
// location gives nullptr.
UniformValue* GLProgramState::getUniformValue(GLint uniformLocation) {
    updateUniformsAndAttributes();
    auto it = _uniforms.find(uniformLocation);
    return it != _uniforms.end() ? &it->second : nullptr;
}

UniformValue* GLProgramState::getUniformValue(const std::string& name) {
    updateUniformsAndAttributes();
    auto it = _uniformsByName.find(name);
    return it != _uniformsByName.end() ? &_uniforms[it->second] : nullptr;
}

AttributeValue* GLProgramState::getAttributeValue(const std::string& name) {
    updateUniformsAndAttributes();
    auto it = _attributes.find(name);
    return it != _attributes.end() ? &it->second : nullptr;
}

// Stores the set-up and adds the location's bit to the mask at once, so the next applyAttributes()
// includes it without a rebuild. An unknown name is logged and changes nothing.
void GLProgramState::setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                            GLsizei stride, GLvoid* pointer) {
    auto* v = getAttributeValue(name);
    if (v && v->_attribute) {
        v->setPointer(size, type, normalized, stride, pointer);
        _vertexAttribsFlags |= 1u << v->_attribute->location;
    } else {
        log("quillon: warning: Attribute not found: %s", name.c_str());
    }
}

UniformValue* GLProgramState::getUniformValueOrWarn(const std::string& uniformName) {
    auto* v = getUniformValue(uniformName);
    if (!v) log("quillon: warning: Uniform not found: %s", uniformName.c_str());
    return v;
}

void GLProgramState::setUniformFloat(const std::string& uniformName, float value) {
    if (auto* v = getUniformValueOrWarn(uniformName)) v->setFloat(value);
}
void GLProgramState::setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer) {
    if (auto* v = getUniformValueOrWarn(uniformName)) v->setFloatv(size, pointer);
}
void GLProgramState::setUniformVec3(const std::string& uniformName, const Vec3& value) {
    if (auto* v = getUniformValueOrWarn(uniformName)) v->setVec3(value);
}
void GLProgramState::setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer) {
    if (auto* v = getUniformValueOrWarn(uniformName)) v->setVec3v(size, pointer);
}
void GLProgramState::setUniformVec4(const std::string& uniformName, const Vec4& value) {
    if (auto* v = getUniformValueOrWarn(uniformName)) v->setVec4(value);
}
void GLProgramState::setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer) {
    if (auto* v = getUniformValueOrWarn(uniformName)) v->setVec4v(size, pointer);
}
void GLProgramState::setUniformMat4(const std::string& uniformName, const Mat4& value) {
    if (auto* v = getUniformValueOrWarn(uniformName)) v->setMat4(value);
}

void GLProgramState::setUniformTexture(const std::string& uniformName, Texture2D* texture) {
    QLASSERT(texture, "Invalid texture");
    if (!texture) return;
    // Only the GL name is passed on and the Texture2D is not retained, so the caller keeps it
    // alive while this state draws with it.
    setUniformTexture(uniformName, texture->getName());
}

// Gives each sampler name a unit the first time and reuses it later. The first sampler gets unit 4
// and the next 5; setting the first again swaps its texture and stays on 4. When units run out,
// the sampler's value is left as it was.
void GLProgramState::setUniformTexture(const std::string& uniformName, GLuint textureId) {
    auto* v = getUniformValueOrWarn(uniformName);
    if (!v) return;
    auto it = _boundTextureUnits.find(uniformName);
    if (it != _boundTextureUnits.end()) {
        v->setTexture(textureId, it->second);
    } else if (_textureUnitIndex >= GL::MAX_ACTIVE_TEXTURE) {
        // The state cache tracks MAX_ACTIVE_TEXTURE units; a sampler past them gets none.
        log("quillon: GLProgramState: setUniformTexture: no texture unit left for sampler %s (all %d in use)",
            uniformName.c_str(), static_cast<int>(GL::MAX_ACTIVE_TEXTURE));
    } else {
        // The current index is used for the value and recorded for the name before it advances, so
        // both hold the same unit.
        v->setTexture(textureId, _textureUnitIndex);
        _boundTextureUnits[uniformName] = _textureUnitIndex++;
    }
}

int GLProgramState::getTextureUnit(const std::string& uniformName) const {
    auto it = _boundTextureUnits.find(uniformName);
    return it != _boundTextureUnits.end() ? it->second : -1;
}

void GLProgramState::setNodeBinding(Node* target) {
    QLASSERT(target, "must be non-null");
    // No auto-binding resolver exists in this system, so binding only records the node.
    _nodeBinding = target;
}

NS_QL_END
