#pragma once
// quillon::Mesh: one drawable part of a model: its index data (and through it the vertex data),
// a material, textures by usage, an optional skin, a blend pair and its box. Each draw fills the
// mesh's one render command and sets its colour, bone palette and light uniforms.
#include <map>
#include <string>
#include <vector>

#include "quillon/3d/QLAABB.h"
#include "quillon/3d/QLBundle3DData.h"
#include "quillon/base/QLRef.h"
#include "quillon/math/QLTypes.h"
#include "quillon/math/QLVec4.h"
#include "quillon/renderer/QLMeshCommand.h"

NS_QL_BEGIN

class GLProgramState;
class Material;
class MeshIndexData;
class MeshSkin;
class Pass;
class Renderer;
class Scene;
class Texture2D;

class Mesh : public Ref {
public:
    using Usage = TextureData::Usage;

    static Mesh* create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin = nullptr);
    ~Mesh() override;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // The diffuse texture from the texture cache; the shared placeholder (opaque red, 1 x 1)
    // when the image cannot be loaded.
    void setTexture(const std::string& texPath);
    void setTexture(Texture2D* tex) { setTexture(tex, Usage::Diffuse); }
    // Null stores the placeholder.
    void setTexture(Texture2D* tex, Usage usage);
    // The diffuse texture, or null before one was set.
    Texture2D* getTexture() const;
    Texture2D* getTexture(Usage usage) const;
    static Texture2D* getDummyTexture();

    // Binds the part to every pass and re-applies the textures and the blend pair. A mesh's
    // first material gets face culling and depth testing on; later settings are the owner's and
    // are never turned back.
    void setMaterial(Material* material);
    Material* getMaterial() const { return _material; }
    // A material over the program state that keeps the old material's state block.
    void setGLProgramState(GLProgramState* glProgramState);
    GLProgramState* getGLProgramState() const;

    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setTransparent(bool transparent) { _isTransparent = transparent; }
    bool isTransparent() const { return _isTransparent; }
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    void setSkin(MeshSkin* skin);
    MeshSkin* getSkin() const { return _skin; }
    void setMeshIndexData(MeshIndexData* indexdata);
    MeshIndexData* getMeshIndexData() const { return _meshIndexData; }
    // The part's box in model space, moved by the skin's root bone when skinned.
    const AABB& getAABB() const { return _aabb; }

    GLuint getVertexBuffer() const;
    GLuint getIndexBuffer() const;
    GLenum getPrimitiveType() const;
    GLenum getIndexFormat() const { return GL_UNSIGNED_SHORT; }
    ssize_t getIndexCount() const;
    bool hasVertexAttrib(int attrib) const;

    // Queues the mesh's command (nothing without a material or buffers to draw from).
    void draw(Renderer* renderer, float globalZ, const Mat4& transform, uint32_t flags, unsigned int lightMask,
              const Vec4& color);
    const MeshCommand& getMeshCommand() const { return _meshCommand; }
    // Sets the light arrays of the pass from the scene's lights that the mask admits.
    void setLightUniforms(Pass* pass, Scene* scene, const Vec4& color, unsigned int lightmask);

    // The sampler uniform of each texture usage (by its value); only Normal has one.
    static const char* const samplerUniformNames[11];

protected:
    friend struct CreateAccess;
    Mesh();
    void resetLightValues();
    void updateAABB();
    void prepareMeshCommand();

    std::map<Usage, Texture2D*> _textures;  // each retained
    MeshSkin* _skin = nullptr;
    bool _visible = true;
    bool _isTransparent = false;
    std::string _name;
    MeshCommand _meshCommand;
    MeshIndexData* _meshIndexData = nullptr;
    BlendFunc _blend;
    Material* _material = nullptr;
    AABB _aabb;

    std::vector<Vec3> _dirLightColors;
    std::vector<Vec3> _dirLightDirections;
    std::vector<Vec3> _pointLightColors;
    std::vector<Vec3> _pointLightPositions;
    std::vector<float> _pointLightRangeInverses;
    std::vector<Vec3> _spotLightColors;
    std::vector<Vec3> _spotLightPositions;
    std::vector<Vec3> _spotLightDirections;
    std::vector<float> _spotLightInnerAngleCosines;
    std::vector<float> _spotLightOuterAngleCosines;
    std::vector<float> _spotLightRangeInverses;
};

NS_QL_END
