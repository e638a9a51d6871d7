/*
 * Thin accessors that work directly on material and particle system objects and keep no state of
 * their own.
 */
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "framework/helpers/extensions.h"

namespace Tolvar {

void Material_Color::SetColor(Engine::Material& material, float r, float g, float b) {
    material.SetColor("_BaseColor", Engine::Color(r, g, b, 1.0f));
}

void Material_Color::SetColor(Engine::Material& material, const Engine::Color& color) {
    SetColor(material, color.r, color.g, color.b);
}

void ParticleSystem_Emission::SetEmission(Engine::ParticleSystem& particles, bool enable) {
    // Only the switch changes; rateOverTime keeps its value, so turning emission back on needs no
    // new rate.
    particles.emissionEnabled = enable;
}

bool ParticleSystem_Emission::GetEmission(const Engine::ParticleSystem& particles) { return particles.emissionEnabled; }

void ParticleSystem_Emission::SetEmissionRate(Engine::ParticleSystem& particles, float rate) {
    particles.rateOverTime = rate;
}

void ParticleSystem_Shape::SetShapeType(Engine::ParticleSystem& particles, Engine::ParticleShape type) {
    particles.shape = type;
}

void ParticleSystem_Shape::SetShapeMesh(Engine::ParticleSystem& particles, const Engine::Mesh* mesh) {
    // Kind and mesh are set together, whereas SetShapeType() changes the kind and leaves shapeMesh
    // as it was.
    particles.shape = Engine::ParticleShape::Mesh;
    particles.shapeMesh = mesh;
}

}  // namespace Tolvar
