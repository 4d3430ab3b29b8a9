/*
 * Gives the engine's C++ code access to GLSL source text by name. The constants are only declared
 * here, so the header can be included in many places while each string is defined in one. They are
 * plain null-terminated text, and a name can be used only where a definition is linked in.
 */
#pragma once
// The sources of the built-in shader programs (compiled behind the precision line and the
// built-in uniform header of GLProgram).

namespace quillon {
namespace shaders {

// Without extern these lines would not compile, because a const pointer at namespace scope would
// then be a definition lacking an initializer. The defining side must see this declaration or
// write extern itself: const objects otherwise have internal linkage, and users of the name would
// fail at link time.
extern const char* const positionTextureColor_vert;
extern const char* const positionTextureColor_noMVP_vert;
extern const char* const positionTextureColor_frag;
extern const char* const positionTextureColorAlphaTest_frag;
extern const char* const positionColor_vert;
extern const char* const positionColorTextureAsPointsize_vert;
extern const char* const positionColor_frag;
extern const char* const positionTexture_vert;
extern const char* const positionTexture_frag;
extern const char* const positionTexture_uColor_frag;
extern const char* const positionTextureA8Color_frag;
extern const char* const position_uColor_vert;
extern const char* const positionColorLengthTexture_vert;
extern const char* const positionColorLengthTexture_frag;
extern const char* const labelDistanceFieldNormal_frag;
extern const char* const labelDistanceFieldGlow_frag;
extern const char* const grayScale_frag;
extern const char* const labelNormal_frag;
extern const char* const labelOutline_frag;
extern const char* const position3D_vert;
extern const char* const skinPosition3D_vert;
extern const char* const color3D_frag;
extern const char* const colorTexture3D_frag;
extern const char* const positionNormalTexture3D_vert;
extern const char* const skinPositionNormalTexture3D_vert;
extern const char* const colorNormal3D_frag;
extern const char* const colorNormalTexture3D_frag;
extern const char* const particle3D_vert;
extern const char* const particleTexture3D_frag;
extern const char* const particleColor3D_frag;
extern const char* const skybox_vert;
extern const char* const skybox_frag;
extern const char* const terrain_vert;
extern const char* const terrain_frag;
extern const char* const cameraClear_vert;
extern const char* const cameraClear_frag;

}  // namespace shaders
}  // namespace quillon
