#pragma once
// Shader sources. Written against GLSL ES 3.00 semantics; the header line picks desktop
// "#version 330 core" or "#version 300 es" so the same bodies run on both.
namespace Engine::GlShaders {

extern const char* const LitVertex;
extern const char* const LitFragment;
extern const char* const DepthVertex;
extern const char* const DepthFragment;
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;

}  // namespace Engine::GlShaders
