/*
 * Compiles a vertex and a fragment shader into a GL program, links it, and sends its uniforms
 * through a cache that skips values already sent. The calls go in order: initWithByteArrays,
 * bindAttribLocation for extra attributes, link, updateUniforms, then use and
 * setUniformsForBuiltins for a draw. link reads the active attributes and uniforms into tables by
 * name; updateUniforms finds the built-in locations and sets the flags that decide which matrices,
 * times and random values are worked out. Uniform values belong to the GL program, so the cache is
 * emptied when initWithByteArrays makes a new one.
 */
#include "quillon/renderer/QLGLProgram.h"

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLStateCache.h"

NS_QL_BEGIN

const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV = "ShaderPositionTextureColorAlphaTest_NoMV";
const char* GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE = "ShaderPositionColorTexAsPointsize";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTextureColor";
const char* GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL = "ShaderLabelDFNormal";
const char* GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW = "ShaderLabelDFGlow";
const char* GLProgram::SHADER_UI_GRAY_SCALE = "ShaderUIGrayScale";
const char* GLProgram::SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
const char* GLProgram::SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
const char* GLProgram::SHADER_3D_POSITION = "Shader3DPosition";
const char* GLProgram::SHADER_3D_POSITION_TEXTURE = "Shader3DPositionTexture";
const char* GLProgram::SHADER_3D_SKINPOSITION_TEXTURE = "Shader3DSkinPositionTexture";
const char* GLProgram::SHADER_3D_POSITION_NORMAL = "Shader3DPositionNormal";
const char* GLProgram::SHADER_3D_POSITION_NORMAL_TEXTURE = "Shader3DPositionNormalTexture";
const char* GLProgram::SHADER_3D_SKINPOSITION_NORMAL_TEXTURE = "Shader3DSkinPositionNormalTexture";
const char* GLProgram::SHADER_3D_POSITION_BUMPEDNORMAL_TEXTURE = "Shader3DPositionBumpedNormalTexture";
const char* GLProgram::SHADER_3D_SKINPOSITION_BUMPEDNORMAL_TEXTURE = "Shader3DSkinPositionBumpedNormalTexture";
const char* GLProgram::SHADER_3D_PARTICLE_TEXTURE = "Shader3DParticleTexture";
const char* GLProgram::SHADER_3D_PARTICLE_COLOR = "Shader3DParticleColor";
const char* GLProgram::SHADER_3D_SKYBOX = "Shader3DSkybox";
const char* GLProgram::SHADER_3D_TERRAIN = "Shader3DTerrain";
const char* GLProgram::SHADER_CAMERA_CLEAR = "ShaderCameraClear";

// The built-in names are spelled out again in BUILTIN_UNIFORM_HEADER and in kBuiltinUniformNames.
// Change them together: a name that differs in one place gets location -1, and its value is then
// silently not sent.
const char* GLProgram::UNIFORM_NAME_AMBIENT_COLOR = "QL_AmbientColor";
const char* GLProgram::UNIFORM_NAME_P_MATRIX = "QL_PMatrix";
const char* GLProgram::UNIFORM_NAME_MV_MATRIX = "QL_MVMatrix";
const char* GLProgram::UNIFORM_NAME_MVP_MATRIX = "QL_MVPMatrix";
const char* GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "QL_NormalMatrix";
const char* GLProgram::UNIFORM_NAME_TIME = "QL_Time";
const char* GLProgram::UNIFORM_NAME_SIN_TIME = "QL_SinTime";
const char* GLProgram::UNIFORM_NAME_COS_TIME = "QL_CosTime";
const char* GLProgram::UNIFORM_NAME_RANDOM01 = "QL_Random01";
const char* GLProgram::UNIFORM_NAME_SAMPLER0 = "QL_Texture0";
const char* GLProgram::UNIFORM_NAME_SAMPLER1 = "QL_Texture1";
const char* GLProgram::UNIFORM_NAME_SAMPLER2 = "QL_Texture2";
const char* GLProgram::UNIFORM_NAME_SAMPLER3 = "QL_Texture3";
// Has the built-in prefix but is in neither the header below nor kBuiltinUniformNames: a shader
// that uses it declares it itself, and its value must be set by location, not by
// setUniformsForBuiltins.
const char* GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE = "QL_alpha_value";

const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
const char* GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
// This name and the three after it are not in builtinAttributes, so the linker picks their
// locations unless bindAttribLocation is called before link.
const char* GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";
const char* GLProgram::ATTRIBUTE_NAME_TANGENT = "a_tangent";
const char* GLProgram::ATTRIBUTE_NAME_BINORMAL = "a_binormal";

// Put in front of every shader source by compileShader, so a source must not declare these again.
// A uniform the shader does not use is not active after linking and gets location -1, which is how
// updateUniforms learns what to skip.
const char* GLProgram::BUILTIN_UNIFORM_HEADER =
    "uniform mat4 QL_PMatrix;\nuniform mat4 QL_MVMatrix;\nuniform mat4 QL_MVPMatrix;\nuniform mat3 "
    "QL_NormalMatrix;\nuniform vec4 QL_Time;\nuniform vec4 QL_SinTime;\nuniform vec4 QL_CosTime;\nuniform vec4 "
    "QL_Random01;\nuniform sampler2D QL_Texture0;\nuniform sampler2D QL_Texture1;\nuniform sampler2D "
    "QL_Texture2;\nuniform sampler2D QL_Texture3;\n//QL INCLUDES END\n\n";

namespace {

// Indexed by the UNIFORM_ constants, so the order must follow theirs. A slot left without a name
// would pass null to glGetUniformLocation in updateUniforms.
const char* const kBuiltinUniformNames[GLProgram::UNIFORM_MAX] = {
    "QL_AmbientColor", "QL_PMatrix",  "QL_MVMatrix", "QL_MVPMatrix", "QL_NormalMatrix", "QL_Time",    "QL_SinTime",
    "QL_CosTime",      "QL_Random01", "QL_Texture0", "QL_Texture1",  "QL_Texture2",     "QL_Texture3"};

// The attributes whose locations are fixed for every program, so that vertex data set up for one
// program fits another. The table is filled on the first call, once even if several threads arrive
// together.
const std::vector<std::pair<const char*, GLuint>>& builtinAttributes() {
    static std::vector<std::pair<const char*, GLuint>> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table = {{GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION},
                 {GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR},
                 {GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD},
                 {GLProgram::ATTRIBUTE_NAME_TEX_COORD1, GLProgram::VERTEX_ATTRIB_TEX_COORD1},
                 {GLProgram::ATTRIBUTE_NAME_TEX_COORD2, GLProgram::VERTEX_ATTRIB_TEX_COORD2},
                 {GLProgram::ATTRIBUTE_NAME_TEX_COORD3, GLProgram::VERTEX_ATTRIB_TEX_COORD3},
                 {GLProgram::ATTRIBUTE_NAME_NORMAL, GLProgram::VERTEX_ATTRIB_NORMAL}};
    });
    return table;
}

// Divides by 2 to the 31st. Where RAND_MAX is 2147483647 the quotient stays just below 1 as a
// double, but narrowing the largest values to float rounds them to 1.0, so the range includes both
// ends.
float random01() { return static_cast<float>(rand() / 2147483648.0); }

}  // namespace

GLProgram::GLProgram() : _director(Director::getInstanceIfExists()) {}

GLProgram::~GLProgram() {
    deleteGLObjects();
    clearHashUniforms();
}

// The cached values are malloc blocks owned by the map, so they are freed before the entries go.
void GLProgram::clearHashUniforms() {
    for (auto& e : _hashForUniforms) free(e.second.first);
    _hashForUniforms.clear();
}

// Turns a list separated by semicolons into preprocessor lines: "A;B 1" becomes "#define A",
// "#define B 1", each on its own line. The semicolon stands between entries, not after the last
// one. An empty list gives an empty string, which compileShader can still pass to GL.
std::string GLProgram::formatDefines(const std::string& defines) {
    if (defines.empty()) return "";
    std::string out = "#define ";
    for (char c : defines) {
        if (c == ';') {
            out += "\n#define ";
        } else {
            out += c;
        }
    }
    out += "\n";
    return out;
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    return initWithByteArrays(vShaderByteArray, fShaderByteArray, "");
}

// Either source may be null, and that stage is then left out. On failure the program and shader
// names stay in the object until deleteGLObjects or the destructor drops them, so the logs can
// still be read. Success means compiled and attached only: link must follow.
bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                   const std::string& compileTimeDefines) {
    _program = glCreateProgram();
    // Remembers which GL run the names belong to; deleteGLObjects compares it before deleting
    // anything.
    _glRun = GL::currentRun();
    QL_CHECK_GL_ERROR();
    const std::string defines = formatDefines(compileTimeDefines);
    _vertShader = _fragShader = 0;
    if (vShaderByteArray && !compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderByteArray, defines)) {
        log("quillon: ERROR: Failed to compile vertex shader");
        return false;
    }
    if (fShaderByteArray && !compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray, defines)) {
        log("quillon: ERROR: Failed to compile fragment shader");
        return false;
    }
    if (_vertShader) glAttachShader(_program, _vertShader);
    QL_CHECK_GL_ERROR();
    if (_fragShader) glAttachShader(_program, _fragShader);
    QL_CHECK_GL_ERROR();
    // A new program starts with its own uniform values, so what was sent to an earlier one must
    // not suppress an upload.
    clearHashUniforms();
    return true;
}

// GL joins the four strings in order: default precision, built-in uniforms, defines, then the
// source. The defines therefore apply to the source but not to the header. Fragment shaders
// default to medium precision, which ES 2 guarantees there, while high precision is optional for
// them.
bool GLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source, const std::string& defines) {
    if (!source) return false;
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n precision highp int;\n"
                                 : "precision mediump float;\n precision mediump int;\n",
        BUILTIN_UNIFORM_HEADER, defines.c_str(), source};
    *shader = glCreateShader(type);
    // The null length array tells GL that each string ends at its terminator.
    glShaderSource(*shader, 4, sources, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return true;

    // The reported length counts the terminator and is 0 when there is no source; the vector then
    // still holds one zero, so the log prints an empty string.
    GLint length = 0;
    glGetShaderiv(*shader, GL_SHADER_SOURCE_LENGTH, &length);
    std::vector<GLchar> src(length > 0 ? length : 1, 0);
    if (length > 0) glGetShaderSource(*shader, length, nullptr, src.data());
    log("quillon: ERROR: Failed to compile shader:\n%s", src.data());
    // The log getters read _vertShader and _fragShader, not the parameter. This works because the
    // callers pass the address of those very members, which the new name was written to above.
    log("quillon: %s", (type == GL_VERTEX_SHADER ? getVertexShaderLog() : getFragmentShaderLog()).c_str());
    return false;
}

void GLProgram::bindBuiltinAttributes() {
    for (const auto& a : builtinAttributes()) glBindAttribLocation(_program, a.second, a.first);
}

namespace {

// The driver keeps its compiler's tables, several MB, after a program is compiled, and programs
// are built once and kept: they go after each link (or batch of links), and the pages they held go
// back to the system (free alone leaves them resident among the heap's live blocks). Building them
// again costs the next link about 9 ms, which a map's cold opening does not show.
void releaseShaderCompiler() {
    glReleaseShaderCompiler();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Open batches, and whether a link in them left the compiler up (GL runs on the one thread).
int compilerBatches = 0;
// Set by link while a batch is open and cleared when the outermost batch ends, so a batch in which
// nothing was linked does not release the compiler.
bool compilerUsedInBatch = false;

}  // namespace

GLProgram::CompilerBatch::CompilerBatch() { ++compilerBatches; }

// Batches nest: with two open, the inner one takes the count from 2 to 1 and returns, and the
// outer one takes it to 0 and releases the compiler once for all the links made in between.
GLProgram::CompilerBatch::~CompilerBatch() {
    if (--compilerBatches > 0 || !compilerUsedInBatch) return;
    compilerUsedInBatch = false;
    releaseShaderCompiler();
}

bool GLProgram::link() {
    QLASSERT(_program != 0, "Cannot link invalid program");
    if (_program == 0) return false;
    // Attribute bindings take effect only at the next link, so they must come first. A binding
    // made earlier by bindAttribLocation survives unless it concerns one of the names in this
    // table.
    bindBuiltinAttributes();
    glLinkProgram(_program);
    if (compilerBatches > 0)
        compilerUsedInBatch = true;
    else
        releaseShaderCompiler();
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        // A failed link is told by its status, not guessed from empty tables.
        log("Error linking shader program: '%s'\n", getProgramLog().c_str());
        clearShaders();
        return false;
    }
    // The tables need the linked program, as locations do not exist before. The shaders can go
    // afterwards because the program keeps its own executable.
    parseAttributes();
    parseUniforms();
    clearShaders();
    return true;
}

void GLProgram::parseAttributes() {
    GLint active = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &active);
    if (active < 1) return;
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    if (maxLength <= 0) return;
    // One byte more than GL is told about, so the terminator written in the loop stays inside the
    // buffer.
    std::vector<GLchar> name(maxLength + 1);
    for (GLint i = 0; i < active; ++i) {
        AttributeInfo attribute;
        glGetActiveAttrib(_program, i, maxLength, nullptr, &attribute.size, &attribute.type, name.data());
        name[maxLength] = '\0';
        attribute.name = name.data();
        attribute.location = glGetAttribLocation(_program, name.data());
        // Only active attributes get here: one that the shader declares but does not use is
        // absent, and getAttribute returns null for it.
        _vertexAttribs[attribute.name] = attribute;
    }
}

void GLProgram::parseUniforms() {
    GLint active = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &active);
    if (active < 1) return;
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    if (maxLength <= 0) return;
    std::vector<GLchar> name(maxLength + 1);
    for (GLint i = 0; i < active; ++i) {
        UniformInfo uniform;
        glGetActiveUniform(_program, i, maxLength, nullptr, &uniform.size, &uniform.type, name.data());
        name[maxLength] = '\0';
        // Built-in uniforms are left to updateUniforms, which finds them by its own name list;
        // getUniform therefore does not know them.
        if (strncmp(name.data(), "QL_", 3) == 0) continue;
        std::string n = name.data();
        // GL reports an array under its first element, so "weights[0]" is stored as "weights". The
        // location asked for with the bare name is that of element 0, the same one.
        const auto bracket = n.rfind('[');
        if (bracket != std::string::npos) n.erase(bracket);
        uniform.name = n;
        uniform.location = glGetUniformLocation(_program, n.c_str());
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            log("error: 0x%x", static_cast<unsigned>(error));
            QLASSERT_PLAIN(error == GL_NO_ERROR);
        }
        _userUniforms[uniform.name] = uniform;
    }
}

void GLProgram::clearShaders() {
    // Detached as well as deleted: a shader still attached lives on with its source and compiled
    // form inside the driver until the program goes, and a linked program needs neither. Only
    // what is attached is detached: a stage that failed to compile never was.
    if (_program && (_vertShader || _fragShader)) {
        GLuint attached[2] = {0, 0};
        GLsizei count = 0;
        glGetAttachedShaders(_program, 2, &count, attached);
        for (GLsizei i = 0; i < count; ++i) glDetachShader(_program, attached[i]);
    }
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    // Zeroed so that a second call, such as the destructor's after link, finds nothing to delete.
    _vertShader = _fragShader = 0;
}

void GLProgram::use() { GL::useProgram(_program); }

// Call after link and before the first setUniformsForBuiltins: the flags set here decide what that
// method computes, and an inactive uniform costs it nothing.
void GLProgram::updateUniforms() {
    for (int i = 0; i < UNIFORM_MAX; ++i) _builtInUniforms[i] = glGetUniformLocation(_program, kBuiltinUniformNames[i]);
    _flags.usesP = _builtInUniforms[UNIFORM_P_MATRIX] != -1;
    _flags.usesMV = _builtInUniforms[UNIFORM_MV_MATRIX] != -1;
    _flags.usesMVP = _builtInUniforms[UNIFORM_MVP_MATRIX] != -1;
    _flags.usesNormal = _builtInUniforms[UNIFORM_NORMAL_MATRIX] != -1;
    _flags.usesTime = _builtInUniforms[UNIFORM_TIME] != -1 || _builtInUniforms[UNIFORM_SIN_TIME] != -1 ||
                      _builtInUniforms[UNIFORM_COS_TIME] != -1;
    _flags.usesRandom = _builtInUniforms[UNIFORM_RANDOM01] != -1;
    // Uniforms go to the program in use, so this one must be current before the samplers are set.
    use();
    // Sampler i reads texture unit i. The four sampler constants must be consecutive, as they are
    // reached by adding i to the first.
    for (int i = 0; i < 4; ++i) {
        if (_builtInUniforms[UNIFORM_SAMPLER0 + i] != -1)
            setUniformLocationWith1i(_builtInUniforms[UNIFORM_SAMPLER0 + i], i);
    }
}

UniformInfo* GLProgram::getUniform(const std::string& name) {
    auto it = _userUniforms.find(name);
    return it != _userUniforms.end() ? &it->second : nullptr;
}

AttributeInfo* GLProgram::getAttribute(const std::string& name) {
    auto it = _vertexAttribs.find(name);
    return it != _vertexAttribs.end() ? &it->second : nullptr;
}

// Has effect only when called between initWithByteArrays and link, or before linking again.
void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) const {
    glBindAttribLocation(_program, index, attributeName.c_str());
}

GLint GLProgram::getAttribLocation(const std::string& attributeName) const {
    return glGetAttribLocation(_program, attributeName.c_str());
}

GLint GLProgram::getUniformLocation(const std::string& attributeName) const {
    return glGetUniformLocation(_program, attributeName.c_str());
}

// Asks the driver on every call and, unlike getUniform, also finds built-in names. A null or
// inactive name gives -1, which the setters below ignore.
GLint GLProgram::getUniformLocationForName(const char* name) const {
    QLASSERT(name, "Invalid uniform name");
    return name ? glGetUniformLocation(_program, name) : -1;
}

// Returns whether the value has to be sent, and remembers it if so. Location -1 is refused at
// once. The comparison is bytewise, so 0.0 and -0.0 count as different, which costs one upload and
// changes nothing else.
bool GLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes) {
    if (location < 0) return false;
    auto it = _hashForUniforms.find(location);
    if (it == _hashForUniforms.end()) {
        GLvoid* value = malloc(bytes);
        if (!value) return true;  // nothing to remember: upload anyway
        memcpy(value, data, bytes);
        _hashForUniforms.emplace(location, std::make_pair(value, bytes));
        return true;
    }
    auto& entry = it->second;
    // Only the leading bytes are compared. After two vec4 (32 bytes), sending one vec4 (16 bytes)
    // equal to the first finds 32 >= 16 and a match, so nothing is sent.
    if (entry.second >= bytes && memcmp(entry.first, data, bytes) == 0) return false;
    // The longer size is kept on a shorter write: the tail still matches what GL holds for the
    // later array elements, which a short upload leaves alone.
    if (entry.second >= bytes) {
        memcpy(entry.first, data, bytes);
    } else {
        GLvoid* grown = realloc(entry.first, bytes);
        if (!grown) return true;
        memcpy(grown, data, bytes);
        entry = {grown, bytes};
    }
    return true;
}

// This program must be in use when a setter is called. The cache belongs to this object while
// glUniform writes to the current program, so with another one current the value would be
// remembered here without having arrived, and the next identical call would be skipped. The same
// holds for all the setters below.
void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformLocation(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformLocation(location, &f1, sizeof(f1))) glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    GLfloat v[] = {f1, f2};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    GLfloat v[] = {f1, f2, f3};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    GLfloat v[] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform4f(location, f1, f2, f3, f4);
}

// In the array setters n counts elements, not floats, so the size compared is n times the
// element's width: two vec4 make 4 * 4 * 2 = 32 bytes.
void GLProgram::setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int n) {
    if (updateUniformLocation(location, floats, sizeof(float) * n)) glUniform1fv(location, n, floats);
}

void GLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int n) {
    if (updateUniformLocation(location, floats, sizeof(float) * 2 * n)) glUniform2fv(location, n, floats);
}

void GLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int n) {
    if (updateUniformLocation(location, floats, sizeof(float) * 3 * n)) glUniform3fv(location, n, floats);
}

void GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int n) {
    if (updateUniformLocation(location, floats, sizeof(float) * 4 * n)) glUniform4fv(location, n, floats);
}

// ES 2 accepts only GL_FALSE for the transpose argument, so the matrices here and below must
// already be stored by column.
void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* m, unsigned int n) {
    if (updateUniformLocation(location, m, sizeof(float) * 9 * n)) glUniformMatrix3fv(location, n, GL_FALSE, m);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* m, unsigned int n) {
    if (updateUniformLocation(location, m, sizeof(float) * 16 * n)) glUniformMatrix4fv(location, n, GL_FALSE, m);
}

// Takes the model-view matrix from the Director's stack, or the identity without a Director.
void GLProgram::setUniformsForBuiltins() {
    Director* director = Director::getInstanceIfExists();
    setUniformsForBuiltins(director ? director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW) : Mat4::IDENTITY);
}

void GLProgram::setUniformsForBuiltins(const Mat4& matrixMV) {
    // Without a Director (tools, tests of the renderer alone) the projection is the identity.
    Director* director = Director::getInstanceIfExists();
    const Mat4& matrixP = director ? director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) : Mat4::IDENTITY;
    if (_flags.usesP) setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_P_MATRIX], matrixP.m, 1);
    if (_flags.usesMV) setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MV_MATRIX], matrixMV.m, 1);
    if (_flags.usesMVP) {
        // Projection on the left: a vertex is first moved by the model-view matrix and then
        // projected.
        Mat4 matrixMVP = matrixP * matrixMV;
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MVP_MATRIX], matrixMVP.m, 1);
    }
    if (_flags.usesNormal) {
        // Normals need the inverse transpose of the upper 3x3 part to stay perpendicular to a
        // surface scaled unevenly. A scale of (2, 1, 1) gives the diagonal (0.5, 1, 1).
        // Translation is zeroed first because it does not apply to directions, and the nine picked
        // entries leave out the fourth row and column.
        Mat4 mvInverse = matrixMV;
        mvInverse.m[12] = mvInverse.m[13] = mvInverse.m[14] = 0.0f;
        mvInverse.inverse();
        mvInverse.transpose();
        GLfloat normalMat[9] = {mvInverse.m[0], mvInverse.m[1], mvInverse.m[2], mvInverse.m[4], mvInverse.m[5],
                                mvInverse.m[6], mvInverse.m[8], mvInverse.m[9], mvInverse.m[10]};
        setUniformLocationWithMatrix3fv(_builtInUniforms[UNIFORM_NORMAL_MATRIX], normalMat, 1);
    }
    if (_flags.usesTime) {
        // The clock is the frame count times the frame interval, not measured time, so it slows
        // down when frames take longer. After 600 frames at 1/60 s it is about 10, and QL_Time
        // becomes (1, 10, 20, 40).
        const float time = director ? static_cast<float>(director->getTotalFrames()) *
                                          static_cast<float>(director->getAnimationInterval())
                                    : 0.0f;
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_TIME], static_cast<float>(time / 10.0), time, time * 2,
                                 time * 4);
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_SIN_TIME], static_cast<float>(time / 8.0),
                                 static_cast<float>(time / 4.0), static_cast<float>(time / 2.0), sinf(time));
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_COS_TIME], static_cast<float>(time / 8.0),
                                 static_cast<float>(time / 4.0), static_cast<float>(time / 2.0), cosf(time));
    }
    if (_flags.usesRandom) {
        // Drawn afresh on each call, so two draws in the same frame normally see different
        // numbers.
        const float r1 = random01(), r2 = random01(), r3 = random01(), r4 = random01();
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_RANDOM01], r1, r2, r3, r4);
    }
}

std::string GLProgram::getShaderLog(GLuint shader) const {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL reports 0 when the shader has no log; otherwise the length includes the terminator.
    if (length <= 0) return "";
    std::vector<char> text(length + 1, 0);
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    text[length] = '\0';
    return text.data();
}

std::string GLProgram::getVertexShaderLog() const { return getShaderLog(_vertShader); }
std::string GLProgram::getFragmentShaderLog() const { return getShaderLog(_fragShader); }

std::string GLProgram::getProgramLog() const {
    // A longer log is cut to 1023 characters, as GL keeps the terminator within the size given.
    char text[1024] = {0};
    glGetProgramInfoLog(_program, sizeof text, nullptr, text);
    return text;
}

std::string GLProgram::getDescription() const {
    char text[128];
    snprintf(text, sizeof text, "<GLProgram = %08zX | Program = %i, VertexShader = %i, FragmentShader = %i>",
             reinterpret_cast<size_t>(this), _program, _vertShader, _fragShader);
    return text;
}

// Forgets the GL names without deleting them. The built-in slots become 0, which is a valid
// location and not the "absent" value -1, so updateUniforms must run again before the next
// setUniformsForBuiltins.
void GLProgram::reset() {
    _vertShader = _fragShader = 0;
    for (auto& l : _builtInUniforms) l = 0;
    _program = 0;
    clearHashUniforms();
}

void GLProgram::deleteGLObjects() {
    // Names of an ended run went with its context, and may be another program's now.
    if (_glRun == GL::currentRun()) {
        // Must come before the program is deleted, because it asks the program for its attached
        // shaders.
        clearShaders();
        if (_program) GL::deleteProgram(_program);
    }
    // Cleared in either case, so a repeated call, or the destructor after an explicit one, has
    // nothing left to delete.
    _vertShader = _fragShader = 0;
    _program = 0;
}

NS_QL_END
