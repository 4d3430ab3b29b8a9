#pragma once
// quillon::GLProgram: one linked ES 2 shader program with the engine's fixed attribute names,
// the built-in uniforms every engine shader may use undeclared ("QL_" names, filled by the
// program itself), the tables of its user uniforms and active attributes, and a per-location
// cache of the last value uploaded so unchanged uploads cost no GL call. Engine thread only.
#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

class Director;

struct AttributeInfo {
    GLuint location = 0;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};
struct UniformInfo {
    GLint location = -1;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};
class GLProgram : public Ref {
    friend class GLProgramState;

public:
    enum {
        VERTEX_ATTRIB_POSITION,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD,
        VERTEX_ATTRIB_TEX_COORD1,
        VERTEX_ATTRIB_TEX_COORD2,
        VERTEX_ATTRIB_TEX_COORD3,
        VERTEX_ATTRIB_NORMAL,
        VERTEX_ATTRIB_BLEND_WEIGHT,
        VERTEX_ATTRIB_BLEND_INDEX,
        VERTEX_ATTRIB_TANGENT,
        VERTEX_ATTRIB_BINORMAL,
        VERTEX_ATTRIB_MAX,
        VERTEX_ATTRIB_TEX_COORDS = VERTEX_ATTRIB_TEX_COORD,
    };

    enum {
        UNIFORM_AMBIENT_COLOR,
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_NORMAL_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_RANDOM01,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_MAX,
    };

    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV;
    static const char* SHADER_NAME_POSITION_COLOR;
    static const char* SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE;
    static const char* SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE;
    static const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    static const char* SHADER_NAME_POSITION_U_COLOR;
    static const char* SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR;
    static const char* SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL;
    static const char* SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;
    static const char* SHADER_UI_GRAY_SCALE;
    static const char* SHADER_NAME_LABEL_NORMAL;
    static const char* SHADER_NAME_LABEL_OUTLINE;
    static const char* SHADER_3D_POSITION;
    static const char* SHADER_3D_POSITION_TEXTURE;
    static const char* SHADER_3D_SKINPOSITION_TEXTURE;
    static const char* SHADER_3D_POSITION_NORMAL;
    static const char* SHADER_3D_POSITION_NORMAL_TEXTURE;
    static const char* SHADER_3D_SKINPOSITION_NORMAL_TEXTURE;
    static const char* SHADER_3D_POSITION_BUMPEDNORMAL_TEXTURE;
    static const char* SHADER_3D_SKINPOSITION_BUMPEDNORMAL_TEXTURE;
    static const char* SHADER_3D_PARTICLE_TEXTURE;
    static const char* SHADER_3D_PARTICLE_COLOR;
    static const char* SHADER_3D_SKYBOX;
    static const char* SHADER_3D_TERRAIN;
    static const char* SHADER_CAMERA_CLEAR;

    static const char* UNIFORM_NAME_AMBIENT_COLOR;
    static const char* UNIFORM_NAME_P_MATRIX;
    static const char* UNIFORM_NAME_MV_MATRIX;
    static const char* UNIFORM_NAME_MVP_MATRIX;
    static const char* UNIFORM_NAME_NORMAL_MATRIX;
    static const char* UNIFORM_NAME_TIME;
    static const char* UNIFORM_NAME_SIN_TIME;
    static const char* UNIFORM_NAME_COS_TIME;
    static const char* UNIFORM_NAME_RANDOM01;
    static const char* UNIFORM_NAME_SAMPLER0;
    static const char* UNIFORM_NAME_SAMPLER1;
    static const char* UNIFORM_NAME_SAMPLER2;
    static const char* UNIFORM_NAME_SAMPLER3;
    static const char* UNIFORM_NAME_ALPHA_TEST_VALUE;

    static const char* ATTRIBUTE_NAME_COLOR;
    static const char* ATTRIBUTE_NAME_POSITION;
    static const char* ATTRIBUTE_NAME_TEX_COORD;
    static const char* ATTRIBUTE_NAME_TEX_COORD1;
    static const char* ATTRIBUTE_NAME_TEX_COORD2;
    static const char* ATTRIBUTE_NAME_TEX_COORD3;
    static const char* ATTRIBUTE_NAME_NORMAL;
    static const char* ATTRIBUTE_NAME_BLEND_WEIGHT;
    static const char* ATTRIBUTE_NAME_BLEND_INDEX;
    static const char* ATTRIBUTE_NAME_TANGENT;
    static const char* ATTRIBUTE_NAME_BINORMAL;

    // The header compiled in front of every shader.
    static const char* BUILTIN_UNIFORM_HEADER;

    GLProgram();
    ~GLProgram() override;
    virtual std::string getDescription() const;

    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                            const std::string& compileTimeDefines);

    // Binds the built-in attribute names, links, fills the tables and deletes the shaders.
    // False (with the program info log logged) when the link status says it failed.
    bool link();
    // While one lives, links leave the driver's shader compiler for the next link; the last to
    // end lets it go once (a batch of links would otherwise build it again for each).
    class CompilerBatch {
    public:
        CompilerBatch();
        ~CompilerBatch();
        CompilerBatch(const CompilerBatch&) = delete;
        CompilerBatch& operator=(const CompilerBatch&) = delete;
    };
    void use();
    void updateUniforms();

    UniformInfo* getUniform(const std::string& name);
    AttributeInfo* getAttribute(const std::string& name);
    const std::unordered_map<std::string, UniformInfo>& getUniforms() const { return _userUniforms; }
    const std::unordered_map<std::string, AttributeInfo>& getVertexAttribs() const { return _vertexAttribs; }

    void bindAttribLocation(const std::string& attributeName, GLuint index) const;
    GLint getAttribLocation(const std::string& attributeName) const;
    GLint getUniformLocation(const std::string& attributeName) const;
    GLint getUniformLocationForName(const char* name) const;

    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    // The built-in uniforms the program uses; the program must be current.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);

    std::string getVertexShaderLog() const;
    std::string getFragmentShaderLog() const;
    std::string getProgramLog() const;

    // Forgets the GL objects without deleting them (the cache rebuilds in place after it
    // deleted them itself).
    void reset();
    // Deletes the GL program and shaders this object owns, then forgets them.
    void deleteGLObjects();

    GLuint getProgram() const { return _program; }
    GLint getBuiltinUniformLocation(int index) const { return _builtInUniforms[index]; }

    static std::string formatDefines(const std::string& defines);

protected:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source, const std::string& convertedDefines);
    void bindBuiltinAttributes();
    void parseAttributes();
    void parseUniforms();
    void clearShaders();
    std::string getShaderLog(GLuint shader) const;
    void clearHashUniforms();

    GLuint _program = 0;
    unsigned _glRun = 0;  // the engine run _program and its shaders were made in
    GLuint _vertShader = 0;
    GLuint _fragShader = 0;
    GLint _builtInUniforms[UNIFORM_MAX] = {};
    struct Flags {
        unsigned int usesTime : 1;
        unsigned int usesNormal : 1;
        unsigned int usesMVP : 1;
        unsigned int usesMV : 1;
        unsigned int usesP : 1;
        unsigned int usesRandom : 1;
        Flags() : usesTime(0), usesNormal(0), usesMVP(0), usesMV(0), usesP(0), usesRandom(0) {}
    } _flags;
    std::unordered_map<std::string, UniformInfo> _userUniforms;
    std::unordered_map<std::string, AttributeInfo> _vertexAttribs;
    std::unordered_map<GLint, std::pair<GLvoid*, unsigned int>> _hashForUniforms;
    // The Director that was running when the program was made (none for the renderer alone: the
    // render tool and the renderer's tests draw without one). Not owned, and never read: a
    // program outlives the Director it was made under (the cache stays through a purge that
    // came before any view), so the built-ins are read from the running one each time.
    Director* _director = nullptr;
};

NS_QL_END
