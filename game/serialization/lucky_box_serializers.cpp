/*
 * Copies a lucky box's stored record onto the live component, turning its index paths into object
 * references on the way.
 */
#include "game/serialization/lucky_box_serializers.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "framework/serialization/serializers/record_apply.h"
#include "game/entities/chests/lucky_box.h"

namespace Tolvar::Application {

void LuckyBoxSerializer::Deserialize(Engine::Component& component) {
    // The cast is unchecked, so the component passed in must really be a LuckyBox.
    auto& box = static_cast<Entities::LuckyBox&>(component);
    ApplyBehaviourFields(box, *this);
    box.explosionParticle = Resolve<Engine::ParticleSystem>(explosionParticle);
    box.boxExplosionPoint = boxExplosionPoint;
    ResolveInto(luckyBoxWalls, box.luckyBoxWalls);
    ResolveInto(luckyBoxCoins, box.luckyBoxCoins);
    ApplyEntityFields(box, *this);
}

}  // namespace Tolvar::Application
