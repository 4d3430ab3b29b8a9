/*
 * Holds the geometry, skin, material and textures of one drawable piece, and turns them into a
 * render command. The setters may run in different orders: each stores its value, and setMaterial
 * later pushes the stored textures and blend function into the new material. Changes that affect
 * batching end in prepareMeshCommand, which recomputes the command's batching key. At draw time
 * the command is filled, the colour, bone palette and light uniforms are written into each pass,
 * and the command goes to the renderer. Index data, skin, material and textures are reference
 * counted, with one reference held for each.
 */
#include "quillon/3d/QLMesh.h"

#include "quillon/2d/QLLight.h"
#include "quillon/2d/QLScene.h"
#include "quillon/3d/QLMeshSkin.h"
#include "quillon/3d/QLMeshVertexIndexData.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLPass.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTechnique.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"
#include "quillon/renderer/QLVertexAttribBinding.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

const char* const Mesh::samplerUniformNames[11] = {"", "", "", "", "", "", "", "u_normalTex", "", "", ""};

// The blend function waits in _blend until a material arrives, since there is no state block to
// put it in yet.
Mesh::Mesh() : _blend(BlendFunc::ALPHA_NON_PREMULTIPLIED) {}

// Both setters refresh the bounding box. By the time the skin is set the index data is in place,
// so the final box already takes the root bone into account.
Mesh* Mesh::create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin) {
    return createAutoreleased<Mesh>([&](Mesh* mesh) {
        mesh->_name = name;
        mesh->setMeshIndexData(indexData);
        mesh->setSkin(skin);
        return true;
    });
}

Mesh::~Mesh() {
    for (auto& entry : _textures) QL_SAFE_RELEASE(entry.second);
    QL_SAFE_RELEASE(_skin);
    QL_SAFE_RELEASE(_meshIndexData);
    QL_SAFE_RELEASE(_material);
}

// Answers 0 when there is no index data or no buffer, which draw takes as nothing to draw.
GLuint Mesh::getVertexBuffer() const {
    VertexBuffer* buffer = _meshIndexData ? _meshIndexData->getVertexBuffer() : nullptr;
    return buffer ? buffer->getVBO() : 0;
}

GLuint Mesh::getIndexBuffer() const {
    IndexBuffer* buffer = _meshIndexData ? _meshIndexData->getIndexBuffer() : nullptr;
    return buffer ? buffer->getVBO() : 0;
}

GLenum Mesh::getPrimitiveType() const { return _meshIndexData ? _meshIndexData->getPrimitiveType() : GL_TRIANGLES; }

ssize_t Mesh::getIndexCount() const {
    IndexBuffer* buffer = _meshIndexData ? _meshIndexData->getIndexBuffer() : nullptr;
    return buffer ? buffer->getIndexNumber() : 0;
}

bool Mesh::hasVertexAttrib(int attrib) const {
    MeshVertexData* data = _meshIndexData ? _meshIndexData->getMeshVertexData() : nullptr;
    return data && data->hasVertexAttrib(attrib);
}

// An empty path passes null on, so the mesh gets the dummy texture instead of none.
void Mesh::setTexture(const std::string& texPath) {
    Texture2D* tex = texPath.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(texPath);
    setTexture(tex, Usage::Diffuse);
}

void Mesh::setTexture(Texture2D* tex, Usage usage) {
    if (!tex) tex = getDummyTexture();
    // Retained before the old entry is released: setMaterial passes the stored texture back in,
    // and releasing first could destroy it if this map held the last reference.
    if (tex) tex->retain();
    auto it = _textures.find(usage);
    if (it != _textures.end()) QL_SAFE_RELEASE(it->second);
    _textures[usage] = tex;

    // Diffuse is the texture of the pass itself, normal is a named sampler uniform. The other
    // usages are only kept in the map and reach no pass from here.
    if (usage == Usage::Diffuse) {
        if (_material && _material->getTechnique()) {
            for (Pass* pass : _material->getTechnique()->getPasses()) pass->setTexture(tex);
        }
        // The diffuse texture's name is part of the batching key, so the key must be rebuilt here.
        prepareMeshCommand();
    } else if (usage == Usage::Normal) {
        if (_material && _material->getTechnique()) {
            for (Pass* pass : _material->getTechnique()->getPasses()) {
                pass->getGLProgramState()->setUniformTexture(
                    samplerUniformNames[static_cast<int>(Usage::Normal)], tex);
            }
        }
    }
}

Texture2D* Mesh::getTexture() const { return getTexture(Usage::Diffuse); }

Texture2D* Mesh::getTexture(Usage usage) const {
    auto it = _textures.find(usage);
    return it == _textures.end() ? nullptr : it->second;
}

// Makes a single opaque red pixel on first use and looks it up in the texture cache by its key
// afterwards, so meshes share one texture. Null comes back if the image cannot be made, and
// setTexture then stores null.
Texture2D* Mesh::getDummyTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const std::string key = "/dummyTexture";
    Texture2D* texture = cache->getTextureForKey(key);
    if (!texture) {
        const unsigned char red[] = {255, 0, 0, 255};
        auto* image = new (std::nothrow) Image();
        if (!image) return nullptr;
        if (image->initWithRawData(red, sizeof(red), 1, 1, 8, false)) texture = cache->addImage(image, key);
        image->release();
    }
    return texture;
}

void Mesh::setMaterial(Material* material) {
    // Taken before the swap below, which would hide it. Setting null drops the material, so the
    // next one set counts as a first material again.
    const bool first = _material == nullptr;
    if (_material != material) {
        QL_SAFE_RELEASE(_material);
        _material = material;
        QL_SAFE_RETAIN(_material);
    }
    if (!_material) return;
    if (first && _material->getStateBlock()) {
        // The defaults of a mesh's first material; a later material keeps what its owner set.
        _material->getStateBlock()->setCullFace(true);
        _material->getStateBlock()->setDepthTest(true);
    }
    if (_meshIndexData) {
        // A binding joins this mesh's vertex data to one pass's program state, so each pass of
        // each technique needs its own, not just those of the technique in use.
        for (Technique* technique : _material->getTechniques()) {
            for (Pass* pass : technique->getPasses()) {
                pass->setVertexAttribBinding(VertexAttribBinding::create(_meshIndexData, pass->getGLProgramState()));
            }
        }
    }
    // Reapplies the stored textures to the new passes. setTexture only assigns to a key that
    // already exists, so the map gains no entry while it is being walked.
    for (auto& entry : _textures) setTexture(entry.second, entry.first);
    setBlendFunc(_blend);
    prepareMeshCommand();
}

void Mesh::setGLProgramState(GLProgramState* glProgramState) {
    Material* material = Material::createWithGLStateProgram(glProgramState);
    if (!material) return;
    // The new material takes over the old state block, so culling and depth settings survive a
    // change of program. With no earlier material, setMaterial applies its defaults instead.
    if (_material) material->setStateBlock(_material->getStateBlock());
    setMaterial(material);
}

// The first pass of the current technique stands for the whole material; null when there is no
// such pass.
GLProgramState* Mesh::getGLProgramState() const {
    if (!_material || !_material->getTechnique() || _material->getTechnique()->getPassCount() == 0) return nullptr;
    return _material->getTechnique()->getPassByIndex(0)->getGLProgramState();
}

void Mesh::setBlendFunc(const BlendFunc& blendFunc) {
    // Stored even without a material, because setMaterial applies it later.
    _blend = blendFunc;
    if (_material && _material->getStateBlock()) {
        _material->getStateBlock()->setBlendFunc(blendFunc);
        prepareMeshCommand();
    }
}

void Mesh::setSkin(MeshSkin* skin) {
    if (_skin == skin) return;
    // The new skin is retained before the old one is released, so an object reachable only through
    // the old skin is not lost in between.
    QL_SAFE_RETAIN(skin);
    QL_SAFE_RELEASE(_skin);
    _skin = skin;
    updateAABB();
}

void Mesh::setMeshIndexData(MeshIndexData* indexdata) {
    if (_meshIndexData == indexdata) return;
    QL_SAFE_RETAIN(indexdata);
    QL_SAFE_RELEASE(_meshIndexData);
    _meshIndexData = indexdata;
    updateAABB();
    prepareMeshCommand();
}

// Starts from the index data's own box each time, so repeated calls do not pile up transforms. The
// inverse bind pose takes the box into the root bone's space, and the bone's world matrix then
// places it where the bone is now. A skin without a root bone leaves the box as it was stored.
void Mesh::updateAABB() {
    if (!_meshIndexData) return;
    _aabb = _meshIndexData->getAABB();
    if (_skin) {
        if (Bone3D* root = _skin->getRootBone()) {
            _aabb.transform(root->getWorldMatrix() * _skin->getInvBindPose(root));
        }
    }
}

// Does nothing until both material and index data are present. Each of their setters calls it, so
// whichever comes last builds the key. Only the first pass counts towards it.
void Mesh::prepareMeshCommand() {
    if (!_material || !_meshIndexData) return;
    Technique* technique = _material->getTechnique();
    if (!technique || technique->getPassCount() == 0) return;
    Pass* pass = technique->getPassByIndex(0);
    const GLuint textureId = pass->getTexture() ? pass->getTexture()->getName() : 0;
    // The key always takes the same blend pair: meshes differing only in blending still batch.
    _meshCommand.generateMaterialID(textureId, pass->getGLProgramState(), getVertexBuffer(), getIndexBuffer(),
                               BlendFunc::ALPHA_PREMULTIPLIED);
}

void Mesh::draw(Renderer* renderer, float globalZ, const Mat4& transform, uint32_t flags, unsigned int lightMask,
                const Vec4& color) {
    if (!_visible || !_material || !_material->getTechnique() || !_material->getStateBlock()) return;
    // Nothing to draw from: a vertex layout without a buffer, or no indices.
    if (getVertexBuffer() == 0 || getIndexBuffer() == 0 || getIndexCount() == 0) return;

    // A colour alpha below 1 is enough to make the mesh transparent. With alpha 0.5 and globalZ 3,
    // the command gets z 0 and flag 8, skips batching and is drawn with blending on.
    const bool transparent = _isTransparent || color.w < 1.0f;
    const float z = transparent ? 0.0f : globalZ;
    if (transparent) flags |= 8;  // a transparent mesh takes its depth from the camera

    _meshCommand.init(z, _material, getVertexBuffer(), getIndexBuffer(), getPrimitiveType(), getIndexFormat(),
                      getIndexCount(), transform, flags);
    RenderState::StateBlock* block = _material->getStateBlock();
    block->setDepthWrite(true);
    _meshCommand.setSkipBatching(transparent);
    _meshCommand.setTransparent(transparent);
    _meshCommand.set3D(true);
    // Written on each draw, both on and off, because a mesh may fade out and later return to full
    // opacity.
    block->setBlend(transparent);

    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    for (Pass* pass : _material->getTechnique()->getPasses()) {
        GLProgramState* state = pass->getGLProgramState();
        // Must come before setLightUniforms, which may replace u_color with a version tinted by
        // the ambient light.
        state->setUniformVec4("u_color", color);
        if (_skin && _skin->getMatrixPaletteSize() > 0) {
            state->setUniformVec4v("u_matrixPalette", _skin->getMatrixPaletteSize(), _skin->updateMatrixPalette());
        }
        if (scene && !scene->getLights().empty()) setLightUniforms(pass, scene, color, lightMask);
    }
    // The renderer receives the address of a member, so the mesh has to stay alive for as long as
    // the renderer uses the command.
    renderer->addCommand(&_meshCommand);
}

// Sizes each array to the configured maximum, with negative limits taken as 0, and fills it with
// neutral values. Slots no light claims keep a black colour. The sizes matter because
// setLightUniforms uploads the maximum count from each array.
void Mesh::resetLightValues() {
    const Configuration* conf = Configuration::getInstance();
    const size_t dirs = static_cast<size_t>(std::max(0, conf->getMaxDirectionalLights()));
    const size_t points = static_cast<size_t>(std::max(0, conf->getMaxPointLights()));
    const size_t spots = static_cast<size_t>(std::max(0, conf->getMaxSpotLights()));
    _dirLightColors.assign(dirs, Vec3(0, 0, 0));
    _dirLightDirections.assign(dirs, Vec3(0, 0, 0));
    _pointLightColors.assign(points, Vec3(0, 0, 0));
    _pointLightPositions.assign(points, Vec3(0, 0, 0));
    _pointLightRangeInverses.assign(points, 0.0f);
    _spotLightColors.assign(spots, Vec3(0, 0, 0));
    _spotLightPositions.assign(spots, Vec3(0, 0, 0));
    _spotLightDirections.assign(spots, Vec3(0, 0, 0));
    _spotLightInnerAngleCosines.assign(spots, 1.0f);
    _spotLightOuterAngleCosines.assign(spots, 0.0f);
    _spotLightRangeInverses.assign(spots, 0.0f);
}

// Takes one of two paths. With vertex normals, lights of the four kinds are gathered into arrays
// and uploaded; without them, only ambient light counts, and it is multiplied into u_color.
void Mesh::setLightUniforms(Pass* pass, Scene* scene, const Vec4& color, unsigned int lightmask) {
    QLASSERT(pass, "Invalid Pass");
    QLASSERT(scene, "Invalid scene");
    if (!pass || !scene) return;
    const Configuration* conf = Configuration::getInstance();
    const int maxDirLight = conf->getMaxDirectionalLights();
    const int maxPointLight = conf->getMaxPointLights();
    const int maxSpotLight = conf->getMaxSpotLights();
    const auto& lights = scene->getLights();
    GLProgramState* state = pass->getGLProgramState();
    VertexAttribBinding* binding = pass->getVertexAttribBinding();
    // A pass without a binding reports no attributes and so takes the path without normals.
    const uint32_t attributes = binding ? binding->getVertexAttribsFlags() : 0;

    // A light counts when it shares at least one bit with the mask: flag 2 is used with mask 6
    // (binary 110) but not with mask 5 (binary 101).
    auto used = [lightmask](BaseLight* light) {
        return light->isEnabled() && (static_cast<unsigned int>(light->getLightFlag()) & lightmask) != 0;
    };
    // The scale chooses the range: with 1/255, a channel of 255 at intensity 0.5 gives 0.5; with 1
    // it gives 127.5, which the caller must divide later.
    auto colourOf = [](BaseLight* light, float scale) {
        const Color3B& c = light->getDisplayedColor();
        const float intensity = light->getIntensity();
        return Vec3(c.r * scale * intensity, c.g * scale * intensity, c.b * scale * intensity);
    };

    if (attributes & (1u << GLProgram::VERTEX_ATTRIB_NORMAL)) {
        resetLightValues();
        int dirs = 0, points = 0, spots = 0;
        Vec3 ambient(0, 0, 0);
        for (BaseLight* light : lights) {
            if (!used(light)) continue;
            switch (light->getLightType()) {
            case LightType::DIRECTIONAL:
                // Lights beyond the limit are skipped in scene order. The test also keeps the
                // index inside the array, which has exactly maxDirLight slots.
                if (dirs < maxDirLight) {
                    Vec3 dir = static_cast<DirectionLight*>(light)->getDirectionInWorld();
                    dir.normalize();
                    _dirLightColors[dirs] = colourOf(light, 1.0f / 255.0f);
                    _dirLightDirections[dirs] = dir;
                    ++dirs;
                }
                break;
            case LightType::POINT:
                if (points < maxPointLight) {
                    const Mat4 mat = light->getNodeToWorldTransform();
                    _pointLightColors[points] = colourOf(light, 1.0f / 255.0f);
                    // Elements 12 to 14 of the matrix hold its translation, which is the light's
                    // position in the world.
                    _pointLightPositions[points] = Vec3(mat.m[12], mat.m[13], mat.m[14]);
                    // The reciprocal is stored, so a range of 200 becomes 0.005.
                    _pointLightRangeInverses[points] = 1.0f / static_cast<PointLight*>(light)->getRange();
                    ++points;
                }
                break;
            case LightType::SPOT:
                if (spots < maxSpotLight) {
                    auto* spot = static_cast<SpotLight*>(light);
                    Vec3 dir = spot->getDirectionInWorld();
                    dir.normalize();
                    const Mat4 mat = light->getNodeToWorldTransform();
                    _spotLightColors[spots] = colourOf(light, 1.0f / 255.0f);
                    _spotLightPositions[spots] = Vec3(mat.m[12], mat.m[13], mat.m[14]);
                    _spotLightDirections[spots] = dir;
                    _spotLightInnerAngleCosines[spots] = spot->getCosInnerAngle();
                    _spotLightOuterAngleCosines[spots] = spot->getCosOuterAngle();
                    _spotLightRangeInverses[spots] = 1.0f / spot->getRange();
                    ++spots;
                }
                break;
            // Ambient lights have no limit, as they add up into a single colour.
            case LightType::AMBIENT: ambient += colourOf(light, 1.0f / 255.0f); break;
            }
        }
        // The whole array is sent, not just the slots in use, so lights from an earlier draw are
        // overwritten by the neutral values. A limit of 0 leaves the array empty, and nothing is
        // sent.
        if (maxDirLight > 0) {
            state->setUniformVec3v("u_DirLightSourceColor", maxDirLight, _dirLightColors.data());
            state->setUniformVec3v("u_DirLightSourceDirection", maxDirLight, _dirLightDirections.data());
        }
        if (maxPointLight > 0) {
            state->setUniformVec3v("u_PointLightSourceColor", maxPointLight, _pointLightColors.data());
            state->setUniformVec3v("u_PointLightSourcePosition", maxPointLight,
                                   _pointLightPositions.data());
            state->setUniformFloatv("u_PointLightSourceRangeInverse", maxPointLight,
                                    _pointLightRangeInverses.data());
        }
        if (maxSpotLight > 0) {
            state->setUniformVec3v("u_SpotLightSourceColor", maxSpotLight, _spotLightColors.data());
            state->setUniformVec3v("u_SpotLightSourcePosition", maxSpotLight, _spotLightPositions.data());
            state->setUniformVec3v("u_SpotLightSourceDirection", maxSpotLight, _spotLightDirections.data());
            state->setUniformFloatv("u_SpotLightSourceInnerAngleCos", maxSpotLight,
                                    _spotLightInnerAngleCosines.data());
            state->setUniformFloatv("u_SpotLightSourceOuterAngleCos", maxSpotLight,
                                    _spotLightOuterAngleCosines.data());
            state->setUniformFloatv("u_SpotLightSourceRangeInverse", maxSpotLight,
                                    _spotLightRangeInverses.data());
        }
        // Sent even when no ambient light was found, so that an older value does not linger in the
        // program state.
        state->setUniformVec3("u_AmbientLightSourceColor", ambient);
    } else {
        Vec3 ambient(0, 0, 0);
        bool found = false;
        for (BaseLight* light : lights) {
            if (light->getLightType() == LightType::AMBIENT && used(light)) {
                found = true;
                ambient += colourOf(light, 1.0f);
            }
        }
        // Without an ambient light, u_color stays as draw set it rather than turning black.
        if (found) {
            ambient.x /= 255.0f;
            ambient.y /= 255.0f;
            ambient.z /= 255.0f;
            // One ambient light with red 128 at intensity 1 gives 128 / 255, about 0.5, so a red
            // of 1 becomes about 0.5. Alpha is passed through unchanged, so lighting does not
            // affect transparency.
            state->setUniformVec4("u_color", Vec4(color.x * ambient.x, color.y * ambient.y, color.z * ambient.z, color.w));
        }
    }
}

NS_QL_END
