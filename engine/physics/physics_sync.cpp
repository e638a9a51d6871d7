// Structure and per-step sync: colliders joining bodies or standing alone, compound bodies and
// their mass, transforms in and poses out, and the sweep of fast continuous bodies.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics.h"

namespace Engine {

// ---- structure ----

void PhysicsWorldImpl::ResolveStructure() {
    // Cleared before the work, so a request raised while resolving is kept for another pass. The
    // order below matters: colliders settle first, since attaching and detaching can mark bodies
    // for a rebuild; then bodies, since a rebuild flags their joints; then joints.
    structureDirty = false;
    for (Collider* c : colliders) {
        Rigidbody* want = nullptr;
        for (const Transform* t = &c->GetTransform(); t && !want; t = t->Parent())
            if (Rigidbody* rb = t->Object().GetComponent<Rigidbody>())
                if (rb->world == &owner && rb->body && rb->IsActiveAndEnabled())
                    want = rb;
        const bool wantsChild = want && !c->isTrigger;
        const bool isChild = c->inCompound || (dynamic_cast<WheelCollider*>(c) != nullptr && c->owner);
        // Besides a change of owner, a collider moves when it sits in a compound but has become a
        // trigger. Wheels are left out of that case, as Attach never puts them in a compound.
        const bool moves = want != c->owner || (isChild && !wantsChild && !dynamic_cast<WheelCollider*>(c));
        if (c->shapeEdited && !c->shapeDirty && !moves && RefitInPlace(*c))
            continue;
        if (c->shapeDirty || c->shapeEdited || moves) {
            Detach(*c);
            Attach(*c, want);
        }
    }
    for (Rigidbody* rb : bodies)
        if (rb->massDirty)
            RebuildBody(*rb);
    for (Joint* j : joints)
        if (j->rebuild)
            BuildJoint(*j);
    // Parents before children, so a body written back after its parent body is not dragged along.
    auto depth = [](const Rigidbody* rb) {
        int d = 0;
        for (const Transform* t = rb->GetTransform().Parent(); t; t = t->Parent()) ++d;
        return d;
    };
    // An insertion sort, which keeps bodies of equal depth in their order and costs little when
    // the list is already sorted. Depths 0, 2, 1 become 0, 1, 2 by shifting the middle body back
    // one slot.
    for (size_t i = 1; i < bodies.size(); ++i) {
        Rigidbody* rb = bodies[i];
        const int d = depth(rb);
        size_t k = i;
        for (; k > 0 && depth(bodies[k - 1]) > d; --k) bodies[k] = bodies[k - 1];
        bodies[k] = rb;
    }
}

// Tries to change the shape while keeping the collision object. False sends ResolveStructure down
// the detach and attach path, as happens when the scale differs from the one the shape was built
// for. RefitShape stands last in the test, so it does not run unless the other conditions hold.
bool PhysicsWorldImpl::RefitInPlace(Collider& c) {
    // A standalone object only: a compound child would need its body's mass and bounds again.
    if (!c.object || c.inCompound || !c.shape || c.GetTransform().LossyScale() != c.builtScale ||
        !c.RefitShape())
        return false;
    c.shapeEdited = false;
    world.updateSingleAabb(c.object);
    // Contact points kept from the old surface would push from where it no longer is; the pairs
    // stay, so the next step finds the new points without an exit and a new enter.
    btDispatcher& dispatcher = *world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == c.object || m->getBody1() == c.object)
            m->clearManifold();
    }
    return true;
}

// Expects a detached collider, since the shape and object pointers are overwritten without being
// freed. Depending on its kind, the collider ends up in the body's wheel list, as a compound
// child, or with a collision object of its own.
void PhysicsWorldImpl::Attach(Collider& c, Rigidbody* want) {
    c.owner = want;
    c.shapeDirty = false;
    c.shapeEdited = false;
    c.syncedVersion = c.GetTransform().Version();
    if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) {
        if (want)
            want->wheels.push_back(wheel);
        return;
    }
    const Vector3 scale = c.GetTransform().LossyScale();
    Vector3 offset;
    btCollisionShape* s = c.BuildShape(scale, want && !want->isKinematic, offset);
    c.builtScale = scale;
    c.shapeOffset = offset;
    // Without a shape the collider keeps its owner but has no presence in the world. The dirty
    // flags are already cleared, so it is not tried again until an edit or a new owner.
    if (!s)
        return;
    s->setUserPointer(&c);
    c.shape = s;
    // Solid colliders become compound children here, but RebuildBody, requested through massDirty,
    // gives them their pose and share of the mass. Triggers stay out because the no-response flag
    // applies to a whole collision object, not to a single child.
    if (want && !c.isTrigger) {
        want->children.push_back(&c);
        c.inCompound = true;
        want->massDirty = true;
        return;
    }
    auto* o = new btCollisionObject();
    o->setCollisionShape(s);
    o->setUserPointer(&c);
    o->setUserIndex(ObjectCollider);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger under a rigidbody travels with it, so it is kinematic and kept awake. A collider
    // without a body is static and starts asleep.
    flags |= want ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setWorldTransform(ColliderPoseIn(c, btTransform::getIdentity()));
    o->setFriction(CombineFriction(&c, nullptr));
    if (want) {
        o->setActivationState(DISABLE_DEACTIVATION);
        want->triggers.push_back(&c);
    } else {
        o->setActivationState(ISLAND_SLEEPING);
    }
    world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.object = o;
}

// Undoes Attach and leaves the collider without shape, object or owner. The collision object and
// the compound entry both point at the shape, so they have to go before it is deleted.
void PhysicsWorldImpl::Detach(Collider& c) {
    Rigidbody* rb = c.owner;
    if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) {
        if (rb)
            std::erase(rb->wheels, wheel);
        wheel->grounded = false;
    }
    if (c.object) {
        world.removeCollisionObject(c.object);
        delete c.object;
        c.object = nullptr;
        if (rb)
            std::erase(rb->triggers, &c);
    }
    if (c.inCompound && rb) {
        std::erase(rb->children, &c);
        if (rb->compound) {
            // Counts down because Bullet moves the last child into the freed slot; going upwards
            // would skip that child.
            for (int i = rb->compound->getNumChildShapes() - 1; i >= 0; --i)
                if (rb->compound->getChildShape(i) == c.shape)
                    rb->compound->removeChildShapeByIndex(i);
        }
        rb->massDirty = true;
    }
    c.inCompound = false;
    delete c.shape;
    c.shape = nullptr;
    c.owner = nullptr;
}

void PhysicsWorldImpl::UpdateBodyFlags(Rigidbody& rb) {
    btRigidBody* b = rb.body;
    // With this flag set, Bullet does not replace the gravity chosen below when the body is added
    // to the world.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(rb.useGravity && !rb.isKinematic ? world.getGravity() : btVector3(0, 0, 0));
    const uint32_t k = rb.constraints;
    b->setLinearFactor(btVector3((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1,
                                 (k & FreezePositionZ) ? 0 : 1));
    b->setAngularFactor(btVector3((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1,
                                  (k & FreezeRotationZ) ? 0 : 1));
    // Turns kinetic energy per unit of mass into a speed, from e = v * v / 2: a threshold of 0.005
    // gives 0.1. The same number serves as the linear and the angular limit.
    const float v = std::sqrt(2.0f * rb.sleepThreshold);
    b->setSleepingThresholds(v, v);
    b->setDamping(0, 0);
    if (rb.collisionDetectionMode != CollisionDetectionMode::Discrete &&
        rb.compound->getNumChildShapes() > 0) {
        btVector3 lo, hi;
        rb.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 d = hi - lo;
        // The thinnest side of the compound's bounds sets the scale. At 1 unit, sweeping starts
        // beyond 0.5 units of travel per step and uses a sphere of radius 0.4. The floor of 0.01
        // keeps both values above zero for flat shapes.
        const float smallest = std::max(std::min({d.x(), d.y(), d.z()}), 0.01f);
        b->setCcdMotionThreshold(smallest * 0.5f);
        b->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        b->setCcdMotionThreshold(0);
    }
}

// Refills the compound, mass and pose on the existing btRigidBody. Joint constraints refer to the
// body, so they are destroyed before it leaves the world, and the joints are flagged so that
// BuildJoint makes them anew later. Changes to the shape and mass happen while the body is out of
// the world.
void PhysicsWorldImpl::RebuildBody(Rigidbody& rb) {
    rb.massDirty = false;
    for (size_t i = rb.joints.size(); i-- > 0;) {
        Joint* j = rb.joints[i];
        DestroyJointConstraint(*j);
        j->rebuild = true;
    }
    if (rb.inWorld) {
        world.removeRigidBody(rb.body);
        rb.inWorld = false;
    }
    btCompoundShape& compound = *rb.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const Transform& t = rb.GetTransform();
    const btTransform objectWorld = ObjectPose(t);
    // Children go in relative to the game object first. Once the centre of mass is known, they are
    // shifted into the body's own frame below.
    for (Collider* c : rb.children) compound.addChildShape(ColliderPoseIn(*c, objectWorld), c->shape);
    const int n = compound.getNumChildShapes();

    if (rb.isKinematic) {
        if (rb.autoCenterOfMass)
            rb.centerOfMass = Vector3::Zero();
        if (rb.autoInertia) {
            rb.inertiaTensor = Vector3::One();
            rb.inertiaRotation = Quaternion::Identity();
        }
    } else if (rb.autoCenterOfMass || rb.autoInertia) {
        if (n > 0) {
            std::vector<btScalar> masses(static_cast<size_t>(n));
            float total = 0;
            for (int i = 0; i < n; ++i)
                total += masses[static_cast<size_t>(i)] = ShapeVolume(compound.getChildShape(i));
            // Shares the mass out by volume, that is, at equal density: volumes 1 and 3 with a
            // mass of 8 give 2 and 6.
            for (auto& m : masses) m *= rb.mass / total;
            btTransform principal;
            btVector3 inertia;
            compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            if (rb.autoCenterOfMass)
                rb.centerOfMass = FromBt(principal.getOrigin());
            if (rb.autoInertia) {
                // Bullet reads a zero inertia as infinite, which would lock rotation about that
                // axis, hence the small floor.
                rb.inertiaTensor = {std::max(inertia.x(), 1e-6f), std::max(inertia.y(), 1e-6f),
                                    std::max(inertia.z(), 1e-6f)};
                rb.inertiaRotation = FromBt(principal.getRotation()).Normalized();
            }
        } else {
            if (rb.autoCenterOfMass)
                rb.centerOfMass = Vector3::Zero();
            if (rb.autoInertia) {
                // This is the inertia of a solid cube with side 1, so a body of mass 6 without
                // shapes gets 1 about each axis.
                rb.inertiaTensor = Vector3::One() * (rb.mass / 6.0f);
                rb.inertiaRotation = Quaternion::Identity();
            }
        }
    }
    // These record the frame the compound is laid out for. They are stored before BodyFrame is
    // called, and ApplyCenterOfMass later compares against them to see whether the centre has
    // changed.
    rb.builtCenterOfMass = rb.centerOfMass;
    rb.builtInertiaRotation = rb.inertiaRotation;
    const btTransform frame = BodyFrame(rb);
    const btTransform toFrame = frame.inverse();
    for (int i = 0; i < n; ++i)
        compound.updateChildTransform(i, toFrame * compound.getChildTransform(i), false);
    compound.recalculateLocalAabb();

    btRigidBody& b = *rb.body;
    b.setCollisionShape(n > 0 ? static_cast<btCollisionShape*>(&compound) : &EmptyShape());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setMassProps(rb.mass, ToBt(rb.inertiaTensor));
        // Plain setActivationState does not leave DISABLE_DEACTIVATION, which the body may still
        // have from being kinematic, so the state is forced.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    // Has to follow setMassProps, which adds the static flag when the mass is 0; this assignment
    // replaces it with the flags chosen here.
    b.setCollisionFlags(flags);
    const btTransform bodyWorld = objectWorld * frame;
    Place(b, bodyWorld);
    b.updateInertiaTensor();
    rb.motion->target = bodyWorld;
    rb.lastStepPosition = t.Position();
    rb.lastStepRotation = t.Rotation();
    rb.syncedVersion = t.Version();
    for (Collider* c : rb.children) c->syncedVersion = c->GetTransform().Version();
    // Nothing to interpolate from: the poses of a former life (a pooled car's last attempt) must
    // not be blended with where it enters now.
    rb.hasStepPose = false;
    UpdateBodyFlags(rb);
    world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb.inWorld = true;
}

// Moves the centre of mass without a full rebuild. The object keeps its place in the world, while
// the body's origin, the child shapes and the velocity are re-expressed for the new centre.
void PhysicsWorldImpl::ApplyCenterOfMass(Rigidbody& rb) {
    if (rb.massDirty || !rb.inWorld || rb.isKinematic)
        return;  // picked up by the next rebuild
    if (rb.builtCenterOfMass == rb.centerOfMass)
        return;
    const btTransform oldFrame = BodyFrame(rb);
    const btTransform newFrame = ToBt(rb.centerOfMass, rb.builtInertiaRotation);
    btRigidBody& b = *rb.body;
    const btTransform objectWorld = b.getWorldTransform() * oldFrame.inverse();
    const btTransform delta = newFrame.inverse() * oldFrame;
    btCompoundShape& compound = *rb.compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        compound.updateChildTransform(i, delta * compound.getChildTransform(i), false);
    compound.recalculateLocalAabb();
    const btVector3 oldCom = b.getCenterOfMassPosition();
    const btTransform bodyWorld = objectWorld * newFrame;
    // The point that becomes the new centre already moves with the spin, so its own velocity is
    // needed to keep the motion unchanged. With a spin of 2 about z, shifting the centre by 1
    // along x adds 2 along y.
    const btVector3 v = b.getLinearVelocity() + b.getAngularVelocity().cross(bodyWorld.getOrigin() - oldCom);
    const btVector3 w = b.getAngularVelocity();
    b.setCenterOfMassTransform(bodyWorld);
    b.setLinearVelocity(v);
    b.setAngularVelocity(w);
    rb.motion->target = bodyWorld;
    rb.builtCenterOfMass = rb.centerOfMass;
    world.updateSingleAabb(&b);
    // Joint frames are held relative to the body frame that just moved; Sync refreshes them
    // through UpdateJointFrames.
    for (Joint* j : rb.joints) j->framesDirty = true;
}

// ---- per-step sync ----

void PhysicsWorldImpl::SyncChildren(Rigidbody& rb) {
    const btTransform bodyWorld = rb.isKinematic ? rb.motion->target : rb.body->getWorldTransform();
    btCompoundShape& compound = *rb.compound;
    bool changed = false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        Collider* c = ShapeCollider(compound.getChildShape(i));
        if (!c)
            continue;
        const uint32_t v = c->GetTransform().Version();
        if (v == c->syncedVersion)
            continue;
        c->syncedVersion = v;
        // The shape was built for one scale, so a new scale needs a new shape. Marking it dirty
        // leaves that to the second ResolveStructure call in Sync.
        if (c->GetTransform().LossyScale() != c->builtScale) {
            c->MarkShapeDirty();
            continue;
        }
        const btTransform local = ColliderPoseIn(*c, bodyWorld);
        const btTransform& old = compound.getChildTransform(i);
        // The version can change merely because the body carried the child along, so the local
        // pose is compared before touching the compound. The first limit is a squared length,
        // equal to 0.00001 units; the absolute dot product treats q and -q as the same rotation.
        if ((local.getOrigin() - old.getOrigin()).length2() > 1e-10f ||
            std::fabs(local.getRotation().dot(old.getRotation())) < 0.9999999f) {
            compound.updateChildTransform(i, local, false);
            changed = true;
        }
    }
    if (changed) {
        compound.recalculateLocalAabb();
        world.updateSingleAabb(rb.body);
    }
    // Triggers are not in the compound, so they are posed one by one without a version check.
    // Attach lists them together with creating their object and Detach removes both, so the object
    // is not null here.
    for (Collider* c : rb.triggers) {
        if (c->GetTransform().LossyScale() != c->builtScale)
            c->MarkShapeDirty();
        c->object->setWorldTransform(ColliderPoseIn(*c, btTransform::getIdentity()));
    }
}

// A kinematic body follows its move target or its transform. A dynamic one is overwritten just
// when a move was requested or its transform changed since the last sync; otherwise the simulated
// pose stands. Without stepping, a kinematic body is placed but gets no velocity.
void PhysicsWorldImpl::SyncBodyIn(Rigidbody& rb, float dt, bool stepping) {
    Transform& t = rb.GetTransform();
    btRigidBody& b = *rb.body;
    const btTransform frame = BodyFrame(rb);
    const bool moved = t.Version() != rb.syncedVersion;
    if (rb.isKinematic) {
        const btTransform objectTarget =
            rb.hasMoveTarget ? ToBt(rb.movePosition, rb.moveRotation) : ObjectPose(t);
        const btTransform target = objectTarget * frame;
        rb.motion->target = target;
        if (stepping) {
            const btTransform previous = ToBt(rb.lastStepPosition, rb.lastStepRotation) * frame;
            // A jump too far for one step is a placement, not a motion: nothing gets flung.
            if ((target.getOrigin() - previous.getOrigin()).length2() > 100.0f) {
                Place(b, target);
            } else {
                btVector3 lin, ang;
                // The velocity that covers the distance within dt lets contacts respond to a
                // moving body instead of one that merely appears elsewhere.
                btTransformUtil::calculateVelocity(b.getInterpolationWorldTransform(), target, dt, lin, ang);
                b.setLinearVelocity(lin);
                b.setAngularVelocity(ang);
                b.setWorldTransform(target);
            }
            rb.lastStepPosition = FromBt(objectTarget.getOrigin());
            rb.lastStepRotation = FromBt(objectTarget.getRotation());
        } else if (moved || rb.hasMoveTarget) {
            b.setWorldTransform(target);
            world.updateSingleAabb(&b);
        }
    } else if (rb.hasMoveTarget) {
        // Unlike the placement below, this leaves hasStepPose alone, so interpolation can still
        // run from the earlier pose to the requested one. A kinematic body keeps its request until
        // WriteBack.
        rb.hasMoveTarget = false;
        b.setCenterOfMassTransform(ToBt(rb.movePosition, rb.moveRotation) * frame);
        b.activate(true);
        t.SetPositionAndRotation(rb.movePosition, rb.moveRotation);
    } else if (moved) {
        rb.hasStepPose = false;  // a placement: nothing to interpolate across
        b.setCenterOfMassTransform(ObjectPose(t) * frame);
        b.activate(true);
        world.updateSingleAabb(&b);
    }
    SyncChildren(rb);
    // Read last, because the transform may have been written above; with an older version the next
    // sync would take that write for an outside move.
    rb.syncedVersion = t.Version();
}

void PhysicsWorldImpl::SyncStaticCollider(Collider& c) {
    const uint32_t v = c.GetTransform().Version();
    if (v == c.syncedVersion)
        return;
    c.syncedVersion = v;
    if (c.GetTransform().LossyScale() != c.builtScale) {
        c.MarkShapeDirty();
        return;
    }
    c.object->setWorldTransform(ColliderPoseIn(c, btTransform::getIdentity()));
    world.updateSingleAabb(c.object);
}

void PhysicsWorldImpl::Sync(float dt, bool stepping) {
    if (structureDirty)
        ResolveStructure();
    for (Rigidbody* rb : bodies)
        if (rb->inWorld)
            SyncBodyIn(*rb, dt, stepping);
    // Triggers that belong to a body have an owner and were already posed by SyncChildren.
    for (Collider* c : colliders)
        if (c->object && !c->owner)
            SyncStaticCollider(*c);
    // Scale changes found above rebuild their shapes before the step.
    if (structureDirty)
        ResolveStructure();
    for (Joint* j : joints) {
        if (j->rebuild)
            BuildJoint(*j);
        if (!j->constraint)
            continue;
        if (j->framesDirty)
            UpdateJointFrames(*j);
        if (j->configDirty) {
            j->configDirty = false;
            j->Configure(*j->constraint);
            // A sleeping body would not respond to the new joint settings, so both ends are woken.
            j->constraint->getRigidBodyA().activate(true);
            j->constraint->getRigidBodyB().activate(true);
        }
    }
}

// Copies simulated poses to the transforms, relying on the parents-first order from
// ResolveStructure. A kinematic body's transform receives its move target here, and the request
// ends with that.
void PhysicsWorldImpl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        if (!rb->inWorld)
            continue;
        Transform& t = rb->GetTransform();
        if (rb->isKinematic) {
            if (rb->hasMoveTarget) {
                rb->hasMoveTarget = false;
                t.SetPositionAndRotation(rb->movePosition, rb->moveRotation);
            }
            continue;
        }
        const btTransform objectWorld = rb->body->getWorldTransform() * BodyFrame(*rb).inverse();
        const Vector3 p = FromBt(objectWorld.getOrigin());
        const Quaternion q = FromBt(objectWorld.getRotation());
        t.SetPositionAndRotation(p, q);
        // The first pose after a placement is used as both previous and current, so there is
        // nothing to blend. Positions 3 and then 5 give the pairs (3, 3) and (3, 5).
        rb->previousPosition = rb->hasStepPose ? rb->currentPosition : p;
        rb->previousRotation = rb->hasStepPose ? rb->currentRotation : q;
        rb->currentPosition = p;
        rb->currentRotation = q;
        rb->hasStepPose = true;
    }
    // Versions after every write, so bodies carried by a parent body are not taken as moved.
    for (Rigidbody* rb : bodies) {
        if (!rb->inWorld)
            continue;
        rb->syncedVersion = rb->GetTransform().Version();
        for (Collider* c : rb->children) c->syncedVersion = c->GetTransform().Version();
    }
}

// ---- continuous collision ----

namespace {
// Bullet sweeps only convex bodies; ours are compounds, so fast bodies are swept here instead.
// A step less steeply into the surface than this share of its length (about 11 degrees) grazes it.
constexpr float grazingShare = 0.2f;
struct SweepNotMe final : btCollisionWorld::ClosestConvexResultCallback {
    SweepNotMe(const btVector3& from, const btVector3& to, const Rigidbody& self)
        : ClosestConvexResultCallback(from, to), self(self) {}
    const Rigidbody& self;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (OwnerOf(o) == &self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        if (o->getUserIndex() == ObjectCollider) {
            const Collider& c = *static_cast<const Collider*>(o->getUserPointer());
            // Layers are compared for standalone colliders alone; other bodies skip this test. A
            // layer outside 0 to 31 also skips it, which keeps the shift valid and leaves the
            // decision to the base class.
            const int a = self.Object().Layer(), b = c.Layer();
            if (a >= 0 && a < 32 && b >= 0 && b < 32 && !(Physics::GetLayerCollisionMask(a) & (1u << b)))
                return false;
        }
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    // A body gliding along what it touches (a fast car over its road) is not going through it:
    // only surfaces the step heads into count.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        const btVector3 step = m_convexToWorld - m_convexFromWorld;
        // For a step of length 10 the limit is -2: moving 1 unit into the surface is ignored as
        // grazing, moving 5 counts. Returning the unchanged fraction lets the sweep go on to
        // surfaces farther away.
        if (n.length2() > 0 && step.dot(n.normalized()) > -grazingShare * step.length())
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};
}  // namespace

// Checks the path of the body's centre from the start of the step to where it is now, and pulls
// the body back if a surface lay between. It has to run before WriteBack, or the transform would
// receive the pose beyond the surface. Travel up to the threshold is skipped, so with a threshold
// of 0.5 a move of 0.3 is not swept.
void PhysicsWorldImpl::SweepFastBodies() {
    for (Rigidbody* rb : bodies) {
        if (!rb->inWorld || rb->isKinematic || rb->collisionDetectionMode == CollisionDetectionMode::Discrete)
            continue;
        btRigidBody& b = *rb->body;
        const float threshold = b.getCcdMotionThreshold();
        const btVector3 from = ToBt(rb->stepStartCenter);
        const btVector3 to = b.getCenterOfMassPosition();
        if (threshold <= 0 || (to - from).length2() <= threshold * threshold)
            continue;
        btSphereShape probe(std::max(b.getCcdSweptSphereRadius(), 0.005f));
        SweepNotMe hit(from, to, *rb);
        world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), hit, 0.0f);
        if (!hit.hasHit())
            continue;
        // Stop where the sweep met the surface; the next step's contact takes it from there.
        btTransform pose = b.getWorldTransform();
        pose.setOrigin(from.lerp(to, hit.m_closestHitFraction));
        b.setCenterOfMassTransform(pose);
        const btVector3 n = hit.m_hitNormalWorld.normalized();
        const float into = b.getLinearVelocity().dot(n);
        // Takes away just the part of the velocity that heads into the surface: (3, -4, 0) against
        // normal (0, 1, 0) becomes (3, 0, 0). A body already moving away keeps its velocity.
        if (into < 0)
            b.setLinearVelocity(b.getLinearVelocity() - n * into);
        world.updateSingleAabb(&b);
    }
}

}  // namespace Engine
