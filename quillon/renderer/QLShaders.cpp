/*
 * Holds GLSL vertex and fragment sources as constant strings; nothing is compiled here. A _vert
 * string and a _frag string form a program when the vertex stage writes the varyings that the
 * fragment stage reads: mostly v_fragmentColor and v_texCoord for flat drawing, TextureCoordOut
 * for 3D meshes. The QL_ matrices and QL_Texture0 are used without being declared in the strings,
 * so declarations have to be put in front before compiling. The skinned and lit sources are joined
 * from macros of string literals, and the light counts and USE_NORMAL_MAPPING select their code at
 * shader compile time. Attribute and uniform names are looked up by exact spelling, so a rename
 * here must be matched in the code that binds them.
 */
#include "quillon/renderer/QLShaders.h"

namespace quillon {
namespace shaders {


// Takes positions in model space and applies the whole model-view-projection on the GPU. The ES
// branch carries the color as lowp, which is enough for values from 0 to 1, but texture
// coordinates as mediump, because lowp need only reach about 2 and has too few steps to address
// texels.
const char* const positionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = QL_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// For vertices whose model-view transform was already applied on the CPU, as with the renderer's
// batches. Only the projection remains; using QL_MVPMatrix here would apply the model-view part
// twice. Its varyings equal those of positionTextureColor_vert, so the same fragment stages fit
// both.
const char* const positionTextureColor_noMVP_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = QL_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies texel and vertex color per channel: white (1, 1, 1, 1) leaves the texel as it is, and
// an alpha of 0.5 halves only the alpha, not the RGB. With premultiplied textures the vertex color
// therefore has to be premultiplied too.
const char* const positionTextureColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(QL_Texture0, v_texCoord);
}
)";

// The test uses the texel's own alpha, before the vertex color is applied, so fading a node
// through its vertex color does not change which fragments survive. The comparison includes
// equality: with a threshold of 0.0, fully transparent texels are dropped. A discarded fragment
// writes neither color, depth nor stencil, which is what makes this stage fit for cutting a
// stencil shape out of a texture.
const char* const positionTextureColorAlphaTest_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float QL_alpha_value;
void main() {
    vec4 texColor = texture2D(QL_Texture0, v_texCoord);
    if (texColor.a <= QL_alpha_value) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Writes no v_texCoord, so it can be linked only with a fragment stage that does not read one,
// such as positionColor_frag.
const char* const positionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = QL_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Here the x of a_texCoord is a point size in pixels, not a texture coordinate, and y is ignored.
// This lets each point of one draw call have its own size without a further attribute. The value
// is not scaled by the matrix, so points keep their pixel size when the view zooms.
const char* const positionColorTextureAsPointsize_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = QL_MVPMatrix * a_position;
    gl_PointSize = a_texCoord.x;
    v_fragmentColor = a_color;
}
)";

// Passes the interpolated color through with no premultiplication, so the blend function must
// match the way the vertex colors were prepared.
const char* const positionColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

// Writes no v_fragmentColor. A fragment stage that multiplies by the vertex color will not link
// with it; positionTexture_frag and positionTexture_uColor_frag fit.
const char* const positionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = QL_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTexture_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(QL_Texture0, v_texCoord);
}
)";

// Tints with one uniform for the whole draw instead of a color per vertex. An unset uniform is
// zero in GL, so u_color must be set after linking or the output is transparent black.
const char* const positionTexture_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
uniform vec4 u_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(QL_Texture0, v_texCoord) * u_color;
}
)";

// For textures that carry only coverage in their alpha channel: the texel's RGB is ignored and the
// color comes from the vertex. Alpha is multiplied but RGB is not, so the result is not
// premultiplied. A vertex color of (1, 0, 0, 0.5) over a texel alpha of 0.5 gives (1, 0, 0, 0.25).
const char* const positionTextureA8Color_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(QL_Texture0, v_texCoord).a);
}
)";

// The color comes from a uniform but leaves through v_fragmentColor, so positionColor_frag can be
// used with it unchanged. u_pointSize matters only when points are drawn; it is in pixels and has
// to be set for them, since an unset uniform is 0.
const char* const position_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = QL_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Premultiplies the color by its alpha: (1, 0.5, 0, 0.5) leaves as (0.5, 0.25, 0, 0.5). The blend
// function must therefore take the source color with a factor of one, or alpha is applied twice.
// The lower-case c in a_texcoord and v_texcoord counts, as GLSL names are case-sensitive; the
// varying has to match positionColorLengthTexture_frag.
const char* const positionColorLengthTexture_vert = R"(
#ifdef GL_ES
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
varying vec4 v_color;
varying vec2 v_texcoord;
#endif
void main() {
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = QL_MVPMatrix * a_position;
}
)";

// Cuts a disc out of the drawn geometry. The coordinate is an offset from the center in units of
// the radius: (0.6, 0.8) has length 1.0, so step() gives 1 and the color stays, while (1, 1) has
// length 1.41 and gives 0. Outside the disc the output is zero in all four channels, which leaves
// the target unchanged under premultiplied blending. There is no discard, so those fragments still
// write depth or stencil where that is enabled.
const char* const positionColorLengthTexture_frag = R"(
#ifdef GL_ES
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif
void main() {
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// The texture's alpha holds a distance to the glyph's edge, with the edge at 0.5. smoothstep
// blends over 0.46 to 0.54 for a soft edge: a distance of 0.5 gives alpha 0.5, 0.48 gives about
// 0.16, and 0.54 or more is solid. The width is fixed, not derived from the scale, so the edge
// looks softer the more the text is enlarged.
const char* const labelDistanceFieldNormal_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
void main() {
    vec4 color = texture2D(QL_Texture0, v_texCoord);
    float dist = color.a;
    float width = 0.04;
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, alpha);
}
)";

// alpha is the glyph's coverage, as in the normal distance field stage, and mixes the effect color
// outside with the text color inside. mu is the glow: the square root widens it, so it begins at a
// distance of 0.25, where sqrt gives 0.5, and is full at 1.0. At 0.36 alpha is 0 and mu about
// 0.10, so a faint effect color shows. Taking the larger of the two keeps the glyph solid where
// the glow is still below full strength.
const char* const labelDistanceFieldGlow_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
void main() {
    float dist = texture2D(QL_Texture0, v_texCoord).a;
    float width = 0.04;
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist);
    float mu = smoothstep(0.5, 1.0, sqrt(dist));
    vec4 color = u_effectColor * (1.0 - alpha) + u_textColor * alpha;
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(alpha, mu) * color.a);
}
)";

// The three luminance weights add up to 1.0, so white stays white and black stays black; pure
// green becomes 0.7152. Alpha is kept from the texel. The vertex color does not enter the result,
// so neither tint nor node opacity given through it has an effect. mediump is used because lowp
// could not hold the small weights precisely.
const char* const grayScale_frag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(QL_Texture0, v_texCoord);
    float g = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

// Glyph coverage is in the texture's alpha. The text color and the vertex color multiply, so a
// label can keep its own color in u_textColor and still be tinted or faded per vertex.
const char* const labelNormal_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
void main() {
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * texture2D(QL_Texture0, v_texCoord).a);
}
)";

const char* const labelOutline_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
void main() {
    vec4 sample = texture2D(QL_Texture0, v_texCoord);
    float fontAlpha = sample.a;
    float outlineAlpha = sample.r;
    if ((fontAlpha + outlineAlpha) > 0.0) {
        vec4 color = u_textColor * fontAlpha + u_effectColor * (1.0 - fontAlpha);
        gl_FragColor = v_fragmentColor * vec4(color.rgb, max(fontAlpha, outlineAlpha) * color.a);
    } else {
        discard;
    }
}
)";

// Flips the texture coordinate vertically, so a v of 0.25 samples at 0.75. The flip is done once,
// in the vertex stage; the fragment stages that read TextureCoordOut must not repeat it.
const char* const position3D_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 TextureCoordOut;
void main() {
    gl_Position = QL_MVPMatrix * a_position;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";

// skinRows blends up to four joint matrices into one. A joint takes three consecutive vec4, the
// rows of an affine matrix whose fourth row is implied: joint 2 uses entries 6, 7 and 8, and 60
// joints need 180 uniform vectors. The first weight is used untested, and the nested tests stop at
// the first zero, so used weights must be packed to the front: (0.5, 0, 0.5, 0) loses its third.
// Weights are not normalized; a sum other than 1 scales the vertex towards or away from the
// origin.
#define SKINNING_SOURCE                                                             \
    "const int SKINNING_JOINT_COUNT = 60;\n"                                        \
    "uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];\n"                     \
    "attribute vec4 a_blendWeight;\n"                                               \
    "attribute vec4 a_blendIndex;\n"                                                \
    "void skinRows(out vec4 r1, out vec4 r2, out vec4 r3) {\n"                      \
    "    float w = a_blendWeight[0];\n"                                             \
    "    int j = int(a_blendIndex[0]) * 3;\n"                                       \
    "    r1 = u_matrixPalette[j] * w; r2 = u_matrixPalette[j + 1] * w; r3 = u_matrixPalette[j + 2] * w;\n" \
    "    w = a_blendWeight[1];\n"                                                   \
    "    if (w > 0.0) {\n"                                                          \
    "        j = int(a_blendIndex[1]) * 3;\n"                                       \
    "        r1 += u_matrixPalette[j] * w; r2 += u_matrixPalette[j + 1] * w; r3 += u_matrixPalette[j + 2] * w;\n" \
    "        w = a_blendWeight[2];\n"                                               \
    "        if (w > 0.0) {\n"                                                      \
    "            j = int(a_blendIndex[2]) * 3;\n"                                   \
    "            r1 += u_matrixPalette[j] * w; r2 += u_matrixPalette[j + 1] * w; r3 += u_matrixPalette[j + 2] * w;\n" \
    "            w = a_blendWeight[3];\n"                                           \
    "            if (w > 0.0) {\n"                                                  \
    "                j = int(a_blendIndex[3]) * 3;\n"                               \
    "                r1 += u_matrixPalette[j] * w; r2 += u_matrixPalette[j + 1] * w; r3 += u_matrixPalette[j + 2] * w;\n" \
    "            }\n"                                                               \
    "        }\n"                                                                   \
    "    }\n"                                                                       \
    "}\n"

// Each dot product of the position with a blended row gives one coordinate; the w of 1.0 lets the
// translation in the rows take part. Skinning happens before QL_MVPMatrix, so the palette must
// yield positions in the model's space. SKINNING_SOURCE has to stand before main, as GLSL needs a
// function declared before its use.
const char* const skinPosition3D_vert = "attribute vec3 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 TextureCoordOut;\n" SKINNING_SOURCE
    "void main() {\n"
    "    vec4 r1, r2, r3;\n"
    "    skinRows(r1, r2, r3);\n"
    "    vec4 p = vec4(a_position, 1.0);\n"
    "    vec4 skinned = vec4(dot(p, r1), dot(p, r2), dot(p, r3), 1.0);\n"
    "    gl_Position = QL_MVPMatrix * skinned;\n"
    "    TextureCoordOut = a_texCoord;\n"
    "    TextureCoordOut.y = 1.0 - TextureCoordOut.y;\n"
    "}\n";

// One uniform color for the whole mesh, with neither texture nor light. Since main reads no
// varying, it works behind the plain as well as the skinned vertex stage.
const char* const color3D_frag = R"(
#ifdef GL_ES
varying lowp vec4 DestinationColor;
#else
varying vec4 DestinationColor;
#endif
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

// Unlit: texel times uniform color. The coordinate arrives already flipped from position3D_vert or
// skinPosition3D_vert.
const char* const colorTexture3D_frag = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
#else
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;
void main() {
    gl_FragColor = texture2D(QL_Texture0, TextureCoordOut) * u_color;
}
)";

// Lit vertex stage; the light counts come as macros in front of it.
#define LIT_VERTEX_DECLARATIONS                                                           \
    "#if (MAX_POINT_LIGHT_NUM > 0)\n"                                                     \
    "uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];\n"                     \
    "varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];\n"                  \
    "#endif\n"                                                                            \
    "#if (MAX_SPOT_LIGHT_NUM > 0)\n"                                                      \
    "uniform vec3 u_SpotLightSourcePosition[MAX_SPOT_LIGHT_NUM];\n"                       \
    "varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                    \
    "#ifdef USE_NORMAL_MAPPING\n"                                                         \
    "uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];\n"                      \
    "varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                            \
    "#endif\n"                                                                            \
    "#endif\n"                                                                            \
    "#if (MAX_DIRECTIONAL_LIGHT_NUM > 0) && defined(USE_NORMAL_MAPPING)\n"                \
    "uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                \
    "varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                      \
    "#endif\n"                                                                            \
    "#ifdef USE_NORMAL_MAPPING\n"                                                         \
    "attribute vec3 a_tangent;\n"                                                         \
    "attribute vec3 a_binormal;\n"                                                        \
    "#else\n"                                                                             \
    "varying vec3 v_normal;\n"                                                            \
    "#endif\n"                                                                            \
    "attribute vec2 a_texCoord;\n"                                                        \
    "attribute vec3 a_normal;\n"                                                          \
    "varying vec2 TextureCoordOut;\n"

// Body shared by both lit vertex stages. It expects main to have set ePosition and normal, plus
// tangent and binormal under normal mapping. Subtracting ePosition means light positions must be
// given in eye space. With normal mapping, the dot products with eT, eB and eN turn light vectors
// into tangent space, where the map's normals live; otherwise they stay in eye space beside
// v_normal. Vectors to the lights are left unnormalized because the fragment stage needs their
// length for the falloff. ePosition already includes the model-view transform, so only QL_PMatrix
// follows.
#define LIT_VERTEX_LIGHTS                                                                 \
    "#ifdef USE_NORMAL_MAPPING\n"                                                         \
    "    vec3 eT = normalize(QL_NormalMatrix * tangent);\n"                               \
    "    vec3 eB = normalize(QL_NormalMatrix * binormal);\n"                              \
    "    vec3 eN = normalize(QL_NormalMatrix * normal);\n"                                \
    "#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)\n"                                               \
    "    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i) {\n"                         \
    "        vec3 v = u_DirLightSourceDirection[i];\n"                                    \
    "        v_dirLightDirection[i] = vec3(dot(eT, v), dot(eB, v), dot(eN, v));\n"        \
    "    }\n"                                                                             \
    "#endif\n"                                                                            \
    "#if (MAX_POINT_LIGHT_NUM > 0)\n"                                                     \
    "    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {\n"                               \
    "        vec3 v = u_PointLightSourcePosition[i] - ePosition.xyz;\n"                   \
    "        v_vertexToPointLightDirection[i] = vec3(dot(eT, v), dot(eB, v), dot(eN, v));\n" \
    "    }\n"                                                                             \
    "#endif\n"                                                                            \
    "#if (MAX_SPOT_LIGHT_NUM > 0)\n"                                                      \
    "    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i) {\n"                                \
    "        vec3 v = u_SpotLightSourcePosition[i] - ePosition.xyz;\n"                    \
    "        v_vertexToSpotLightDirection[i] = vec3(dot(eT, v), dot(eB, v), dot(eN, v));\n" \
    "        v = u_SpotLightSourceDirection[i];\n"                                        \
    "        v_spotLightDirection[i] = vec3(dot(eT, v), dot(eB, v), dot(eN, v));\n"       \
    "    }\n"                                                                             \
    "#endif\n"                                                                            \
    "#else\n"                                                                             \
    "#if (MAX_POINT_LIGHT_NUM > 0)\n"                                                     \
    "    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)\n"                                 \
    "        v_vertexToPointLightDirection[i] = u_PointLightSourcePosition[i] - ePosition.xyz;\n" \
    "#endif\n"                                                                            \
    "#if (MAX_SPOT_LIGHT_NUM > 0)\n"                                                      \
    "    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)\n"                                  \
    "        v_vertexToSpotLightDirection[i] = u_SpotLightSourcePosition[i] - ePosition.xyz;\n" \
    "#endif\n"                                                                            \
    "#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))\n" \
    "    v_normal = QL_NormalMatrix * normal;\n"                                          \
    "#endif\n"                                                                            \
    "#endif\n"                                                                            \
    "    TextureCoordOut = a_texCoord;\n"                                                 \
    "    TextureCoordOut.y = 1.0 - TextureCoordOut.y;\n"                                  \
    "    gl_Position = QL_PMatrix * ePosition;\n"

// Sets up the locals that LIT_VERTEX_LIGHTS reads, unskinned. tangent and binormal exist only
// under USE_NORMAL_MAPPING, as their attributes are declared only there.
const char* const positionNormalTexture3D_vert = "attribute vec4 a_position;\n" LIT_VERTEX_DECLARATIONS
    "void main() {\n"
    "    vec4 ePosition = QL_MVMatrix * a_position;\n"
    "    vec3 normal = a_normal;\n"
    "#ifdef USE_NORMAL_MAPPING\n"
    "    vec3 tangent = a_tangent;\n"
    "    vec3 binormal = a_binormal;\n"
    "#endif\n" LIT_VERTEX_LIGHTS "}\n";

// Normal, tangent and binormal get a w of 0.0, so the translation in the blended rows drops out
// and they are only turned and scaled; the position gets 1.0. The normal is skinned only when some
// light count is above zero. Skinning precedes the model-view and normal matrices, which
// LIT_VERTEX_LIGHTS and ePosition apply to the already posed vertex.
const char* const skinPositionNormalTexture3D_vert = "attribute vec3 a_position;\n" LIT_VERTEX_DECLARATIONS
    SKINNING_SOURCE
    "void main() {\n"
    "    vec4 r1, r2, r3;\n"
    "    skinRows(r1, r2, r3);\n"
    "    vec4 p = vec4(a_position, 1.0);\n"
    "    vec4 ePosition = QL_MVMatrix * vec4(dot(p, r1), dot(p, r2), dot(p, r3), 1.0);\n"
    "    vec3 normal = a_normal;\n"
    "#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))\n"
    "    vec4 n = vec4(a_normal, 0.0);\n"
    "    normal = vec3(dot(n, r1), dot(n, r2), dot(n, r3));\n"
    "#endif\n"
    "#ifdef USE_NORMAL_MAPPING\n"
    "    vec4 t = vec4(a_tangent, 0.0);\n"
    "    vec4 b = vec4(a_binormal, 0.0);\n"
    "    vec3 tangent = vec3(dot(t, r1), dot(t, r2), dot(t, r3));\n"
    "    vec3 binormal = vec3(dot(b, r1), dot(b, r2), dot(b, r3));\n"
    "#endif\n" LIT_VERTEX_LIGHTS "}\n";

// The conditions around each varying mirror those of the vertex declarations, so a change to one
// has to be made in both. Arrays stand behind a count test because GLSL does not allow arrays of
// size zero. The text begins with an #if directive, so anything put in front must end with a
// newline. computeLighting is the diffuse term: both vectors must be unit length and
// lightDirection must point from the surface to the light; max() keeps surfaces facing away at
// zero instead of subtracting light.
#define LIT_FRAGMENT_DECLARATIONS                                                         \
    "#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)\n"                                               \
    "uniform vec3 u_DirLightSourceColor[MAX_DIRECTIONAL_LIGHT_NUM];\n"                    \
    "uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                \
    "#ifdef USE_NORMAL_MAPPING\n"                                                         \
    "varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n"                      \
    "#endif\n"                                                                            \
    "#endif\n"                                                                            \
    "#if (MAX_POINT_LIGHT_NUM > 0)\n"                                                     \
    "uniform vec3 u_PointLightSourceColor[MAX_POINT_LIGHT_NUM];\n"                        \
    "uniform float u_PointLightSourceRangeInverse[MAX_POINT_LIGHT_NUM];\n"                \
    "varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];\n"                  \
    "#endif\n"                                                                            \
    "#if (MAX_SPOT_LIGHT_NUM > 0)\n"                                                      \
    "uniform vec3 u_SpotLightSourceColor[MAX_SPOT_LIGHT_NUM];\n"                          \
    "uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];\n"                      \
    "uniform float u_SpotLightSourceInnerAngleCos[MAX_SPOT_LIGHT_NUM];\n"                 \
    "uniform float u_SpotLightSourceOuterAngleCos[MAX_SPOT_LIGHT_NUM];\n"                 \
    "uniform float u_SpotLightSourceRangeInverse[MAX_SPOT_LIGHT_NUM];\n"                  \
    "varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                    \
    "#ifdef USE_NORMAL_MAPPING\n"                                                         \
    "varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];\n"                            \
    "#endif\n"                                                                            \
    "#endif\n"                                                                            \
    "uniform vec3 u_AmbientLightSourceColor;\n"                                           \
    "uniform vec4 u_color;\n"                                                             \
    "#ifndef USE_NORMAL_MAPPING\n"                                                        \
    "varying vec3 v_normal;\n"                                                            \
    "#endif\n"                                                                            \
    "#ifdef GL_ES\n"                                                                      \
    "varying mediump vec2 TextureCoordOut;\n"                                             \
    "#else\n"                                                                             \
    "varying vec2 TextureCoordOut;\n"                                                     \
    "#endif\n"                                                                            \
    "vec3 computeLighting(vec3 normalVector, vec3 lightDirection, vec3 lightColor, float attenuation) {\n" \
    "    return lightColor * max(dot(normalVector, lightDirection), 0.0) * attenuation;\n"                 \
    "}\n"

// Needs a unit vector named normal and leaves the sum in combinedColor, whose alpha stays 1.0.
// Directional lights store the way the light travels, hence the minus sign. Point and spot falloff
// is 1 - (distance / range) squared: at range 10 and distance 5 it is 0.75, from 10 on it is 0.
// The spot cone compares cosines, so the inner cosine must be larger than the outer, as smoothstep
// is undefined otherwise; with 0.9 and 0.8, a cosine of 0.85 gives half strength.
#define LIT_FRAGMENT_SUM                                                                  \
    "    vec4 combinedColor = vec4(u_AmbientLightSourceColor, 1.0);\n"                    \
    "#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)\n"                                               \
    "    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i) {\n"                         \
    "#ifdef USE_NORMAL_MAPPING\n"                                                         \
    "        vec3 lightDirection = normalize(v_dirLightDirection[i]);\n"                  \
    "#else\n"                                                                             \
    "        vec3 lightDirection = normalize(u_DirLightSourceDirection[i]);\n"            \
    "#endif\n"                                                                            \
    "        combinedColor.xyz += computeLighting(normal, -lightDirection, u_DirLightSourceColor[i], 1.0);\n" \
    "    }\n"                                                                             \
    "#endif\n"                                                                            \
    "#if (MAX_POINT_LIGHT_NUM > 0)\n"                                                     \
    "    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {\n"                               \
    "        vec3 dir = v_vertexToPointLightDirection[i] * u_PointLightSourceRangeInverse[i];\n" \
    "        float attenuation = clamp(1.0 - dot(dir, dir), 0.0, 1.0);\n"                 \
    "        combinedColor.xyz += computeLighting(normal, normalize(v_vertexToPointLightDirection[i]), u_PointLightSourceColor[i], attenuation);\n" \
    "    }\n"                                                                             \
    "#endif\n"                                                                            \
    "#if (MAX_SPOT_LIGHT_NUM > 0)\n"                                                      \
    "    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i) {\n"                                \
    "        vec3 dir = v_vertexToSpotLightDirection[i] * u_SpotLightSourceRangeInverse[i];\n" \
    "        float attenuation = clamp(1.0 - dot(dir, dir), 0.0, 1.0);\n"                 \
    "        vec3 vertexToSpotLightDirection = normalize(v_vertexToSpotLightDirection[i]);\n" \
    "#ifdef USE_NORMAL_MAPPING\n"                                                         \
    "        vec3 spotLightDirection = normalize(v_spotLightDirection[i]);\n"             \
    "#else\n"                                                                             \
    "        vec3 spotLightDirection = normalize(u_SpotLightSourceDirection[i]);\n"       \
    "#endif\n"                                                                            \
    "        float spotCurrentAngleCos = dot(spotLightDirection, -vertexToSpotLightDirection);\n" \
    "        attenuation = clamp(attenuation * smoothstep(u_SpotLightSourceOuterAngleCos[i], u_SpotLightSourceInnerAngleCos[i], spotCurrentAngleCos), 0.0, 1.0);\n" \
    "        combinedColor.xyz += computeLighting(normal, vertexToSpotLightDirection, u_SpotLightSourceColor[i], attenuation);\n" \
    "    }\n"                                                                             \
    "#endif\n"

// Reads v_normal, which is declared only without USE_NORMAL_MAPPING, so with lights present this
// stage has to be compiled without that macro. The normal is normalized again because
// interpolation between vertices shortens it. With all light counts at zero the plain color is
// output, without the ambient term.
const char* const colorNormal3D_frag = LIT_FRAGMENT_DECLARATIONS
    "void main() {\n"
    "#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))\n"
    "    vec3 normal = normalize(v_normal);\n" LIT_FRAGMENT_SUM
    "    gl_FragColor = u_color * combinedColor;\n"
    "#else\n"
    "    gl_FragColor = u_color;\n"
    "#endif\n"
    "}\n";

// A normal map stores components from 0 to 1, and 2t - 1 brings them back to -1 to 1: (0.5, 0.5,
// 1.0) becomes (0, 0, 1), straight out of the surface. That normal is in tangent space, so the
// vertex stage must be compiled with the same USE_NORMAL_MAPPING setting and light counts, or the
// varyings do not match. With no lights neither the normal map nor the ambient color is used.
const char* const colorNormalTexture3D_frag = LIT_FRAGMENT_DECLARATIONS
    "#ifdef USE_NORMAL_MAPPING\n"
    "uniform sampler2D u_normalTex;\n"
    "#endif\n"
    "void main() {\n"
    "#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))\n"
    "#ifdef USE_NORMAL_MAPPING\n"
    "    vec3 normal = normalize(2.0 * texture2D(u_normalTex, TextureCoordOut).xyz - 1.0);\n"
    "#else\n"
    "    vec3 normal = normalize(v_normal);\n"
    "#endif\n" LIT_FRAGMENT_SUM
    "    gl_FragColor = texture2D(QL_Texture0, TextureCoordOut) * u_color * combinedColor;\n"
    "#else\n"
    "    gl_FragColor = texture2D(QL_Texture0, TextureCoordOut) * u_color;\n"
    "#endif\n"
    "}\n";

// Applies only the projection, so particle corners must arrive already in eye space, for instance
// turned towards the camera on the CPU.
const char* const particle3D_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec2 TextureCoordOut;
varying vec4 ColorOut;
void main() {
    ColorOut = a_color;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = QL_PMatrix * a_position;
}
)";

// Particle color and u_color both multiply the texel, so u_color can fade the whole system without
// touching the vertex data.
const char* const particleTexture3D_frag = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
varying mediump vec4 ColorOut;
#else
varying vec4 ColorOut;
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;
void main() {
    gl_FragColor = texture2D(QL_Texture0, TextureCoordOut) * ColorOut * u_color;
}
)";

// For particles without a texture; it pairs with the same particle3D_vert and simply leaves
// TextureCoordOut unread.
const char* const particleColor3D_frag = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
varying mediump vec4 ColorOut;
#else
varying vec4 ColorOut;
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;
void main() {
    gl_FragColor = ColorOut * u_color;
}
)";

// The mesh's x and y are used directly as clip coordinates, so it must cover the screen from -1 to
// 1. Setting z and w to 1.0 puts it on the far plane at depth 1.0; against a depth buffer cleared
// to 1.0 it passes with GL_LEQUAL but not with GL_LESS. The position, turned by u_cameraRot, also
// serves as the viewing direction. Its w is 1.0, so a translation in that matrix would shift the
// direction.
const char* const skybox_vert = R"(
uniform mat4 u_cameraRot;
attribute vec3 a_position;
varying vec3 v_reflect;
void main() {
    vec4 reflect = u_cameraRot * vec4(a_position, 1.0);
    v_reflect = reflect.xyz;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

// A cube map lookup uses only the direction of v_reflect, not its length, so the vector needs no
// normalizing after interpolation.
const char* const skybox_frag = R"(
#ifdef GL_ES
varying mediump vec3 v_reflect;
#else
varying vec3 v_reflect;
#endif
uniform samplerCube u_Env;
uniform vec4 u_color;
void main() {
    gl_FragColor = textureCube(u_Env, v_reflect) * u_color;
}
)";

// The normal is passed on untransformed, so the light direction given to terrain_frag has to be in
// the terrain's own model space.
const char* const terrain_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec3 v_normal;
#else
varying vec2 v_texCoord;
varying vec3 v_normal;
#endif
void main() {
    gl_Position = QL_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_normal = a_normal;
}
)";

// Blends up to four detail textures by the alpha map, weighting them with r, g, b and 1 - a. A map
// texel of (0.5, 0.5, 0, 1) mixes the first two equally and leaves out the fourth. The weights are
// not normalized, so a sum above 1 brightens. Detail coordinates are multiplied by u_detailSize,
// so 8 repeats a texture eight times under repeat wrapping, while the alpha and light maps stretch
// once over the terrain. u_lightDir is the way the light travels, hence the minus sign. Without an
// alpha map only u_texture0 is drawn, untiled.
const char* const terrain_frag = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform vec3 u_color;
varying vec2 v_texCoord;
varying vec3 v_normal;
uniform int u_has_alpha;
uniform int u_has_light_map;
uniform sampler2D u_alphaMap;
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;
uniform sampler2D u_lightMap;
uniform float u_detailSize[4];
uniform vec3 u_lightDir;
void main() {
    vec4 lightColor;
    if (u_has_light_map <= 0) {
        lightColor = vec4(1.0, 1.0, 1.0, 1.0);
    } else {
        lightColor = texture2D(u_lightMap, v_texCoord);
    }
    float lightFactor = dot(-u_lightDir, v_normal);
    if (u_has_alpha <= 0) {
        gl_FragColor = texture2D(u_texture0, v_texCoord) * lightColor * lightFactor;
    } else {
        vec4 blendFactor = texture2D(u_alphaMap, v_texCoord);
        vec4 color = vec4(0.0, 0.0, 0.0, 0.0);
        color = texture2D(u_texture0, v_texCoord * u_detailSize[0]) * blendFactor.r +
                texture2D(u_texture1, v_texCoord * u_detailSize[1]) * blendFactor.g +
                texture2D(u_texture2, v_texCoord * u_detailSize[2]) * blendFactor.b +
                texture2D(u_texture3, v_texCoord * u_detailSize[3]) * (1.0 - blendFactor.a);
        gl_FragColor = vec4(color.rgb * lightColor.rgb * lightFactor, 1.0);
    }
}
)";

// Draws geometry given in clip space, with no matrix, to fill color and depth by a draw call.
// Since w is forced to 1.0, the uniform is the normalized depth itself: 1.0 is the far plane, and
// 0.0 lands at 0.5 in the depth buffer under the default depth range. The position's own z and w
// are overwritten.
const char* const cameraClear_vert = R"(
uniform float depth;
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_color;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec3 v_color;
#else
varying vec2 v_texCoord;
varying vec3 v_color;
#endif
void main() {
    gl_Position = a_position;
    gl_Position.z = depth;
    gl_Position.w = 1.0;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Outputs the interpolated color with alpha fixed at 1.0, so with ordinary alpha blending it
// replaces what was there.
const char* const cameraClear_frag = R"(
#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec3 v_color;
#else
varying vec2 v_texCoord;
varying vec3 v_color;
#endif
void main() {
    gl_FragColor = vec4(v_color, 1.0);
}
)";

}  // namespace shaders
}  // namespace quillon
