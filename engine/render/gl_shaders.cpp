/*
 * Holds the GLSL bodies for three programs: lit scene drawing, depth-only drawing and a 2D
 * overlay. Neighbouring string literals join into one source, which is how BEND_FUNCTION drops the
 * same uniforms and function into both 3D vertex stages. The bodies give no version and no default
 * float precision, so the text placed before them has to supply both on ES. Vertex outputs and
 * fragment inputs must match by name and type within a pair. In the lit pair the bend reaches only
 * gl_Position; lighting, shadow lookup and fog work from the unbent world position.
 */
#include "engine/render/gl_shaders.h"

namespace Engine::GlShaders {

// World bend: every vertex moves by _WorldBend.xyz times its squared horizontal distance from
// the camera, so a (0, -k, 0) bend drops the far world below the horizon.
#define BEND_FUNCTION                              \
    "uniform vec4 _WorldBend;\n"                   \
    "uniform vec3 uCameraPos;\n"                   \
    "vec3 Bend(vec3 w) {\n"                        \
    "    vec2 d = w.xz - uCameraPos.xz;\n"         \
    "    return w + _WorldBend.xyz * dot(d, d);\n" \
    "}\n"

// The model matrix and the base and final colours come per instance. Normals go through its cofactor matrix:
// the inverse transpose up to a factor, so non-uniform scale keeps them right once normalised (a mirroring
// matrix flips the sign back).
const char* const LitVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in vec4 aColor;\n"
    "layout(location = 4) in mat4 aModel;\n"
    "layout(location = 8) in vec4 aBaseColor;\n"
    "layout(location = 9) in vec4 aFinalColor;\n"
    "uniform mat4 uViewProj;\n"
    "uniform mat4 uShadowMatrix;\n"
    "uniform vec4 _BaseMap_ST;\n" BEND_FUNCTION
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out vec4 vShadow;\n"
    "flat out vec4 vBaseColor;\n"
    "flat out vec4 vFinalColor;\n"
    "void main() {\n"
    "    vec3 world = (aModel * vec4(aPosition, 1.0)).xyz;\n"
    "    mat3 m = mat3(aModel);\n"
    "    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));\n"
    "    float mirror = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;\n"
    "    vNormal = normalize(cofactor * aNormal) * mirror;\n"
    "    vWorld = world;\n"
    "    vShadow = uShadowMatrix * vec4(world, 1.0);\n"
    "    vUv = aUv * _BaseMap_ST.xy + _BaseMap_ST.zw;\n"
    "    vColor = aColor;\n"
    "    vBaseColor = aBaseColor;\n"
    "    vFinalColor = aFinalColor;\n"
    "    gl_Position = uViewProj * vec4(Bend(world), 1.0);\n"
    "}\n";

// Spot directions and uSunDirection must be unit length, each light range above zero, and each
// cone's outer cosine below its inner one, or smoothstep is undefined. Fall-off is squared: range
// 10 at distance 5 gives 0.25. ShadowFactor counts points outside the map as lit; soft mode
// averages nine compared taps 1.5 texels apart, so 3 lit of 9 at strength 0.8 gives about 0.47.
// Back faces flip the normal so both sides light properly. Fog from 10 to 50 keeps half the colour
// at 30. The final colour is mixed after fog, so fog never fades it; neither changes alpha.
const char* const LitFragment =
    "#define MAX_LIGHTS 8\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in vec4 vShadow;\n"
    "flat in vec4 vBaseColor;\n"
    "flat in vec4 vFinalColor;\n"
    "uniform sampler2D _BaseMap;\n"
    "uniform int uHasBaseMap;\n"
    "uniform int uLit;\n"
    "uniform int uReceiveShadows;\n"
    "uniform vec3 uCameraPos;\n"
    "uniform vec3 uAmbientSky;\n"
    "uniform vec3 uAmbientEquator;\n"
    "uniform vec3 uAmbientGround;\n"
    "uniform vec3 uSunDirection;\n"  // towards the light
    "uniform vec3 uSunColor;\n"
    "uniform int uLightCount;\n"
    "uniform vec4 uLightPosRange[MAX_LIGHTS];\n"
    "uniform vec4 uLightColor[MAX_LIGHTS];\n"
    "uniform vec4 uLightSpot[MAX_LIGHTS];\n"  // xyz direction, w: 0 point, 1 spot
    "uniform vec2 uLightCone[MAX_LIGHTS];\n"  // cos(outer/2), cos(inner/2)
    "uniform vec4 uFog;\n"                    // start, end, enabled, unused
    "uniform vec3 uFogColor;\n"
    "uniform vec4 _RectFogColor;\n"
    "uniform highp sampler2DShadow uShadowMap;\n"
    "uniform vec4 uShadowParams;\n"  // strength, enabled, texel size, soft
    "out vec4 fragColor;\n"
    "float ShadowFactor(vec3 n) {\n"
    "    if (uShadowParams.y < 0.5 || uReceiveShadows == 0) return 1.0;\n"
    "    vec3 p = vShadow.xyz / vShadow.w;\n"
    "    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"
    "    float lit = 0.0;\n"
    "    if (uShadowParams.w > 0.5) {\n"
    "        for (int y = -1; y <= 1; ++y)\n"
    "            for (int x = -1; x <= 1; ++x)\n"
    "                lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowParams.z * 1.5, p.z));\n"
    "        lit /= 9.0;\n"
    "    } else {\n"
    "        lit = texture(uShadowMap, p);\n"
    "    }\n"
    "    return mix(1.0, lit, uShadowParams.x);\n"
    "}\n"
    "void main() {\n"
    "    vec4 albedo = vBaseColor * vColor;\n"
    "    if (uHasBaseMap != 0) albedo *= texture(_BaseMap, vUv);\n"
    "    vec3 color = albedo.rgb;\n"
    "    if (uLit != 0) {\n"
    "        vec3 n = normalize(vNormal);\n"
    "        if (!gl_FrontFacing) n = -n;\n"
    "        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)\n"
    "                                  : mix(uAmbientEquator, uAmbientGround, -n.y);\n"
    "        float sun = max(dot(n, uSunDirection), 0.0) * ShadowFactor(n);\n"
    "        vec3 light = ambient + uSunColor * sun;\n"
    "        for (int i = 0; i < MAX_LIGHTS; ++i) {\n"
    "            if (i >= uLightCount) break;\n"
    "            vec3 toLight = uLightPosRange[i].xyz - vWorld;\n"
    "            float dist = length(toLight);\n"
    "            vec3 l = toLight / max(dist, 1e-4);\n"
    "            float fall = clamp(1.0 - dist / uLightPosRange[i].w, 0.0, 1.0);\n"
    "            fall *= fall;\n"
    "            if (uLightSpot[i].w > 0.5) {\n"
    "                float c = dot(-l, uLightSpot[i].xyz);\n"
    "                fall *= smoothstep(uLightCone[i].x, uLightCone[i].y, c);\n"
    "            }\n"
    "            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall;\n"
    "        }\n"
    "        color *= light;\n"
    "    }\n"
    "    if (uFog.z > 0.5) {\n"
    "        float d = distance(vWorld, uCameraPos);\n"
    "        float keep = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);\n"
    "        vec3 fogColor = mix(uFogColor, _RectFogColor.rgb, clamp(_RectFogColor.a, 0.0, 1.0));\n"
    "        color = mix(fogColor, color, keep);\n"
    "    }\n"
    "    color = mix(color, vFinalColor.rgb, clamp(vFinalColor.a, 0.0, 1.0));\n"
    "    fragColor = vec4(color, albedo.a);\n"
    "}\n";

// Position and model matrix keep the locations LitVertex uses (the matrix fills 4 to 7), so the
// same vertex and instance arrays can feed both programs. The bend applies here too: with y at
// -0.001, a vertex 20 units away drops by 0.4. LitVertex finds its shadow coordinate from the
// unbent position, so a shadow map drawn with a non-zero bend would not line up with that lookup.
const char* const DepthVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 4) in mat4 aModel;\n"
    "uniform mat4 uViewProj;\n" BEND_FUNCTION
    "void main() {\n"
    "    vec3 world = (aModel * vec4(aPosition, 1.0)).xyz;\n"
    "    gl_Position = uViewProj * vec4(Bend(world), 1.0);\n"
    "}\n";

// Depth comes from the rasterised position, not from this stage, and the constant colour is
// dropped when the target has no colour attachment. Nothing is sampled or discarded, so a cut-out
// texture still writes depth for its whole triangles.
const char* const DepthFragment =
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0); }\n";

// Maps 0..uScreen to -1..1 on both axes without flipping y, so y = 0 lands on the bottom edge of
// the viewport: on an 800 by 600 screen, (400, 150) becomes (0, -0.5). uScreen must be non-zero.
// Locations 1 and 2 mean uv and colour here, unlike in LitVertex, so the overlay needs a vertex
// array of its own.
const char* const OverlayVertex =
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform vec2 uScreen;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// uMode holds for a whole draw, so the uv marker is what lets plain and textured quads share one.
// All corners of a plain quad must carry it, since interpolating towards an ordinary uv would
// cross the -1000 threshold partway. Mode 2 takes only coverage from the texture and keeps the
// vertex rgb: alpha 0.5 over a texel alpha of 0.5 gives 0.25.
const char* const OverlayFragment =
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform int uMode;\n"  // 0 colour, 1 texture, 2 alpha texture
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 c = vColor;\n"
    // Plain quads inside a textured command carry uv -10000 (DrawList2D::PlainUv).
    "    if (vUv.x > -1000.0) {\n"
    "        if (uMode == 1) c *= texture(uTexture, vUv);\n"
    "        else if (uMode == 2) c.a *= texture(uTexture, vUv).a;\n"
    "    }\n"
    "    fragColor = c;\n"
    "}\n";

#undef BEND_FUNCTION

}  // namespace Engine::GlShaders
