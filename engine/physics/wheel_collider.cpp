#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics.h"

namespace Engine {

namespace {
// Cubic from (x0, y0) to (x1, y1) with zero slope at x1 (and at x0 unless it is the origin).
float Hermite(float x, float x0, float y0, float x1, float y1, bool fromOrigin) {
    if (x1 <= x0)
        return y1;
    const float t = Mathf::Clamp01((x - x0) / (x1 - x0));
    if (fromOrigin) {
        // Rises like the slip at first, flattens into the extremum.
        const float s = t * (2.0f - t);
        return y0 + (y1 - y0) * s;
    }
    const float s = t * t * (3.0f - 2.0f * t);
    return y0 + (y1 - y0) * s;
}

btVector3 GroundVelocity(const btRigidBody* ground, const btVector3& point) {
    if (!ground)
        return btVector3(0, 0, 0);
    return ground->getVelocityInLocalPoint(point - ground->getCenterOfMassPosition());
}

// Where the ray from `from` to `to` enters a box (half extents `half`, pose `pose`), as a fraction
// of the ray with the face's normal; false when it misses or starts inside.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                  btScalar& fraction, btVector3& normal) {
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse * from, d = inverse * to - a;
    btScalar enter = -1, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (a[i] < -half[i] || a[i] > half[i])
                return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    if (axis < 0 || enter < 0 || enter > leave || enter > 1)
        return false;
    btVector3 local(0, 0, 0);
    local[axis] = d[axis] > 0 ? -1 : 1;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Closest hit for a wheel ray: skips its own body, triggers and layers the wheel ignores. Boxes
// are met exactly here: Bullet's ray test against a convex shape is approximate, and on a long
// box (a road slab) it reports the face tenths of a metre off, or misses it.
struct WheelRay final : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const Rigidbody* self, const WheelCollider& wheel)
        : ClosestRayResultCallback(from, to), self(self), wheel(wheel) {}
    const Rigidbody* self;
    const WheelCollider& wheel;
    Collider* collider = nullptr;

    bool Counts(const Collider* c) const { return c && !c->IsTrigger() && LayersCollide(wheel, *c); }

    void MeetBox(const btCollisionObject* o, const btTransform& pose, const btBoxShape& box, Collider* c) {
        btScalar fraction;
        btVector3 normal;
        if (!Counts(c) ||
            !RayEntersBox(m_rayFromWorld, m_rayToWorld, pose, box.getHalfExtentsWithMargin(), fraction,
                          normal) ||
            fraction >= m_closestHitFraction)
            return;
        m_closestHitFraction = fraction;
        m_collisionObject = o;
        m_hitNormalWorld = normal;
        m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
        collider = c;
    }

    // Decided from the broadphase entry alone, before any shape is tested: the own body,
    // triggers and standalone colliders on layers the wheel ignores never reach the narrow phase.
    // Boxes are met here too; Bullet tests only what is left.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (OwnerOf(o) == self)
            return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        if (o->getUserIndex() == ObjectCollider &&
            !LayersCollide(wheel, *static_cast<const Collider*>(o->getUserPointer())))
            return false;
        // The callback is never a const object: Bullet only hands it out as one here.
        auto& self = const_cast<WheelRay&>(*this);
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            self.MeetBox(o, o->getWorldTransform(), *static_cast<const btBoxShape*>(shape),
                         static_cast<Collider*>(shape->getUserPointer()));
            return false;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            bool others = false;
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                    others = true;
                    continue;
                }
                self.MeetBox(o, o->getWorldTransform() * compound->getChildTransform(i),
                             *static_cast<const btBoxShape*>(child),
                             static_cast<Collider*>(child->getUserPointer()));
            }
            return others;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = nullptr;
        const btCollisionObject* o = r.m_collisionObject;
        if (o->getUserIndex() == ObjectCollider) {
            c = static_cast<Collider*>(o->getUserPointer());
        } else if (o->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
            int index = (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
                            ? r.m_localShapeInfo->m_triangleIndex
                            : -1;
            if (index < 0 || index >= compound->getNumChildShapes())
                index = 0;
            if (compound->getNumChildShapes() > 0) {
                const btCollisionShape* child = compound->getChildShape(index);
                if (child->getShapeType() == BOX_SHAPE_PROXYTYPE)
                    return m_closestHitFraction;  // met exactly in needsCollision
                c = static_cast<Collider*>(child->getUserPointer());
            }
        }
        if (!Counts(c))
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

void ApplyAt(btRigidBody& body, btRigidBody* ground, bool groundDynamic, const btVector3& impulse,
             const btVector3& point) {
    body.applyImpulse(impulse, point - body.getCenterOfMassPosition());
    if (ground && groundDynamic) {
        ground->applyImpulse(-impulse, point - ground->getCenterOfMassPosition());
        ground->activate();
    }
}

float Denominator(const btRigidBody& body, const btRigidBody* ground, bool groundDynamic,
                  const btVector3& point, const btVector3& dir) {
    float d = body.computeImpulseDenominator(point, dir);
    if (ground && groundDynamic)
        d += ground->computeImpulseDenominator(point, dir);
    return d > 1e-9f ? d : 1e-9f;
}

// Out of travel: the share of the sinking taken back per step, and the most speed that may add.
constexpr float bottomedRecovery = 0.2f;
constexpr float bottomedRecoverySpeed = 1.0f;

// How much a tyre holds: the extremum while it sticks, the curve past it, never above the peak.
float Grip(const WheelFrictionCurve& curve, float slip, bool sticking) {
    const float peak = std::fabs(curve.extremumValue * curve.stiffness);
    if (sticking)
        return peak;
    // Sliding starts at the extremum at the earliest, whatever the slip of the last step.
    return std::min(curve.Evaluate(std::max(std::fabs(slip), curve.extremumSlip)), peak);
}
}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float v;
    if (s <= extremumSlip)
        v = Hermite(s, 0.0f, 0.0f, extremumSlip, extremumValue, true);
    else if (s < asymptoteSlip)
        v = Hermite(s, extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, false);
    else
        v = asymptoteValue;
    return v * stiffness;
}

WheelCollider::WheelCollider() = default;

bool WheelCollider::GetGroundHit(WheelHit& out) const {
    if (!grounded)
        return false;
    out = hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = GetTransform();
    const Quaternion rot = t.Rotation();
    const Vector3 up = rot * Vector3::Up();
    position = t.TransformPoint(center) - up * (suspensionDistance - compression);
    rotation = rot * Quaternion::Euler(0, steerAngle, 0) * Quaternion::Euler(spinAngle, 0, 0);
}

// Each wheel carries the share of the body's weight that balances it about the centre of mass:
// the smallest set of shares, summing to one, whose weighted mount points (in the body's
// horizontal plane) meet the centre. Equal shares when the wheels cannot balance it.
void PhysicsWorldImpl::ShareSprungMass(Rigidbody& rb) {
    const size_t n = rb.wheels.size();
    const Transform& t = rb.GetTransform();
    const Vector3 com = rb.builtCenterOfMass;
    double m[3][3] = {};
    for (WheelCollider* w : rb.wheels) {
        const Vector3 p = t.InverseTransformPoint(w->GetTransform().TransformPoint(w->center)) - com;
        const double row[3] = {1.0, p.x, p.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
    }
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    const float equal = rb.mass / static_cast<float>(n);
    if (n < 3 || std::fabs(det) < 1e-9) {
        for (WheelCollider* w : rb.wheels) w->sprungMass = equal;
        return;
    }
    // lambda = M^-1 (1, 0, 0): the first column of the inverse, by cofactors.
    const double l0 = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    const double l1 = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det;
    const double l2 = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    double total = 0;
    for (WheelCollider* w : rb.wheels) {
        const Vector3 p = t.InverseTransformPoint(w->GetTransform().TransformPoint(w->center)) - com;
        const double share = std::max(0.0, l0 + l1 * p.x + l2 * p.z);
        w->sprungMass = static_cast<float>(share);
        total += share;
    }
    for (WheelCollider* w : rb.wheels)
        w->sprungMass = total > 1e-9 ? static_cast<float>(w->sprungMass / total) * rb.mass : equal;
}

void PhysicsWorldImpl::UpdateWheels(Rigidbody& rb, float dt) {
    if (rb.wheels.empty())
        return;
    btRigidBody& body = *rb.body;
    const btVector3 gravity = body.getGravity();
    const float g = gravity.length();
    ShareSprungMass(rb);

    // Solve against the velocity the step would reach under gravity, so a wheel at rest stays at rest.
    body.setLinearVelocity(body.getLinearVelocity() + gravity * dt);
    wheelScratch.clear();
    for (WheelCollider* w : rb.wheels) {
        const float sprung = w->sprungMass;
        const Transform& t = w->GetTransform();
        const Quaternion rot = t.Rotation();
        const btVector3 up = ToBt(rot * Vector3::Up());
        const btVector3 mount = ToBt(t.TransformPoint(w->center));
        const float reach = w->suspensionDistance + w->radius;
        // Start above the mount by what it sinks this step: a fast drop still meets the road.
        const btVector3 mountVelocity = body.getVelocityInLocalPoint(mount - body.getCenterOfMassPosition());
        const float lift = std::clamp(-mountVelocity.dot(up) * dt, 0.0f, 2.0f);
        const btVector3 from = mount + up * lift;
        const btVector3 to = mount - up * reach;
        WheelRay ray(from, to, &rb, *w);
        world.rayTest(from, to, ray);
        w->hit = WheelHit{};
        if (!ray.hasHit() || !ray.collider) {
            w->grounded = false;
            w->compression = 0;
            continue;
        }
        const float distance = ray.m_closestHitFraction * (reach + lift) - lift;
        const bool bottomed = distance < w->radius;
        w->compression = std::clamp(reach - distance, 0.0f, w->suspensionDistance);
        w->grounded = true;
        w->hit.collider = ray.collider;
        w->hit.point = FromBt(ray.m_hitPointWorld);
        w->hit.normal = FromBt(ray.m_hitNormalWorld.normalized());

        WheelSolve s;
        s.wheel = w;
        s.up = up;
        s.contact = ray.m_hitPointWorld;
        s.apply = s.contact + up * w->forceAppPointDistance;
        s.ground = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
        s.groundDynamic = s.ground && !s.ground->isStaticOrKinematicObject();

        // Suspension: holds the sprung mass at the target position, spring and damper around it.
        const btVector3 relative = body.getVelocityInLocalPoint(s.apply - body.getCenterOfMassPosition()) -
                                   GroundVelocity(s.ground, s.apply);
        // The gravity added above is not motion the damper should answer.
        const btVector3 groundNormal = ray.m_hitNormalWorld.normalized();
        const float slant = up.dot(groundNormal);
        const float compressionSpeed = w->dampsAlongGround && slant > 0.5f
                                           ? -(relative - gravity * dt).dot(groundNormal) / slant
                                           : -(relative - gravity * dt).dot(up);
        const JointSpring& spring = w->suspensionSpring;
        const float target = Mathf::Clamp01(spring.targetPosition) * w->suspensionDistance;
        float force =
            sprung * g + spring.spring * (w->compression - target) + spring.damper * compressionSpeed;
        force = std::max(force, 0.0f);
        ApplyAt(body, s.ground, s.groundDynamic, up * (force * dt), s.apply);
        if (bottomed) {
            // Out of travel the tyre stops the body like a contact: the body may not close on the
            // ground (a ramp rising under a fast wheel too, which the mount's own sinking never
            // shows), and a part of what it sank in is taken back each step. The impulse acts
            // along the suspension, so a bump neither brakes the car nor turns it.
            const btVector3 n = ray.m_hitNormalWorld.normalized();
            const float facing = up.dot(n);
            const btVector3 v = body.getVelocityInLocalPoint(s.apply - body.getCenterOfMassPosition()) -
                                GroundVelocity(s.ground, s.apply);
            const float sunk = (w->radius - distance) * std::max(0.0f, facing);
            const float wanted = std::min(sunk * bottomedRecovery / dt, bottomedRecoverySpeed);
            const float vn = v.dot(n);
            if (facing > 0.5f && vn < wanted) {
                const float j =
                    (wanted - vn) / (facing * Denominator(body, s.ground, s.groundDynamic, s.apply, up));
                ApplyAt(body, s.ground, s.groundDynamic, up * j, s.apply);
                force += j / dt;
            }
        }
        s.load = force;
        w->hit.force = force;

        const btVector3 n = ray.m_hitNormalWorld.normalized();
        const btVector3 wheelForward =
            ToBt(rot * (Quaternion::Euler(0, w->steerAngle, 0) * Vector3::Forward()));
        btVector3 forward = wheelForward - n * wheelForward.dot(n);
        if (forward.length2() < 1e-8f)
            forward = up.cross(n).cross(n);
        forward.normalize();
        s.forward = forward;
        s.side = n.cross(forward).normalized();
        w->hit.forwardDir = FromBt(s.forward);
        w->hit.sidewaysDir = FromBt(s.side);

        const btVector3 v = body.getVelocityInLocalPoint(s.apply - body.getCenterOfMassPosition()) -
                            GroundVelocity(s.ground, s.apply);
        s.lateralSlip = v.dot(s.side);
        s.forwardSpeed = v.dot(s.forward);
        const float lateralNeed =
            std::fabs(s.lateralSlip) / Denominator(body, s.ground, s.groundDynamic, s.apply, s.side);
        const float lateralPeak =
            force * dt * std::fabs(w->sidewaysFriction.extremumValue * w->sidewaysFriction.stiffness);
        s.lateralCap = force * dt * Grip(w->sidewaysFriction, s.lateralSlip, lateralNeed <= lateralPeak);

        const float r = std::max(w->radius, 1e-3f);
        const float longitudinalPeak =
            force * dt * std::fabs(w->forwardFriction.extremumValue * w->forwardFriction.stiffness);
        const float wheelSlip = w->angularVelocity * r - s.forwardSpeed;
        float drive = (w->motorTorque - w->wheelDampingRate * w->angularVelocity) / r * dt;
        const float brakeLimit = w->brakeTorque / r * dt;
        const float stopNeed =
            std::fabs(s.forwardSpeed) / Denominator(body, s.ground, s.groundDynamic, s.apply, s.forward);
        const bool sticking = std::fabs(drive) + std::min(brakeLimit, stopNeed) <= longitudinalPeak;
        const float slidingSlip =
            brakeLimit > stopNeed ? std::max(std::fabs(wheelSlip), std::fabs(s.forwardSpeed)) : wheelSlip;
        s.longitudinalCap = force * dt * Grip(w->forwardFriction, slidingSlip, sticking);
        s.drive = std::clamp(drive, -s.longitudinalCap, s.longitudinalCap);
        s.brakeCap = std::min(brakeLimit, std::max(0.0f, s.longitudinalCap - std::fabs(s.drive)));
        ApplyAt(body, s.ground, s.groundDynamic, s.forward * s.drive, s.apply);
        wheelScratch.push_back(s);
    }

    // Tyre friction: a few Gauss-Seidel passes over the wheels, each impulse kept within its grip.
    for (int pass = 0; pass < 4; ++pass) {
        for (WheelSolve& s : wheelScratch) {
            const btVector3 v = body.getVelocityInLocalPoint(s.apply - body.getCenterOfMassPosition()) -
                                GroundVelocity(s.ground, s.apply);
            const float vLat = v.dot(s.side);
            const float want = -vLat / Denominator(body, s.ground, s.groundDynamic, s.apply, s.side);
            const float next = std::clamp(s.lateralAccum + want, -s.lateralCap, s.lateralCap);
            ApplyAt(body, s.ground, s.groundDynamic, s.side * (next - s.lateralAccum), s.apply);
            s.lateralAccum = next;
            if (s.brakeCap > 0) {
                const float vLon = v.dot(s.forward);
                const float stop = -vLon / Denominator(body, s.ground, s.groundDynamic, s.apply, s.forward);
                const float nextBrake = std::clamp(s.brakeAccum + stop, -s.brakeCap, s.brakeCap);
                ApplyAt(body, s.ground, s.groundDynamic, s.forward * (nextBrake - s.brakeAccum), s.apply);
                s.brakeAccum = nextBrake;
            }
        }
    }
    body.setLinearVelocity(body.getLinearVelocity() - gravity * dt);

    // Wheel spin: rolls with the ground while the tyre holds, spins up or locks when it does not.
    for (WheelCollider* w : rb.wheels) {
        const float r = std::max(w->radius, 1e-3f);
        const float inertia = 0.5f * w->mass * r * r;
        WheelSolve* s = nullptr;
        for (WheelSolve& candidate : wheelScratch)
            if (candidate.wheel == w)
                s = &candidate;
        if (!s) {
            float omega = w->angularVelocity +
                          dt * (w->motorTorque - w->wheelDampingRate * w->angularVelocity) / inertia;
            const float brake = w->brakeTorque * dt / inertia;
            omega = std::fabs(omega) <= brake ? 0.0f : omega - Mathf::Sign(omega) * brake;
            w->angularVelocity = omega;
        } else {
            const btVector3 v = body.getVelocityInLocalPoint(s->apply - body.getCenterOfMassPosition()) -
                                GroundVelocity(s->ground, s->apply);
            const float vLon = v.dot(s->forward);
            const float wanted = (w->motorTorque - w->wheelDampingRate * w->angularVelocity) / r * dt;
            const bool locked = w->brakeTorque > 0 && s->brakeCap > 0 &&
                                std::fabs(s->brakeAccum) >= s->brakeCap * 0.999f &&
                                s->brakeCap < w->brakeTorque / r * dt;
            if (locked) {
                w->angularVelocity = 0;
            } else if (std::fabs(wanted) > std::fabs(s->drive) + 1e-6f) {
                // Wheelspin: the torque the tyre could not pass on spins the wheel up.
                const float excess = (std::fabs(wanted) - std::fabs(s->drive)) * Mathf::Sign(wanted) * r;
                const float rolling = vLon / r;
                const float base = wanted > 0 ? std::max(w->angularVelocity, rolling)
                                              : std::min(w->angularVelocity, rolling);
                w->angularVelocity = base + excess / inertia;
            } else {
                w->angularVelocity = vLon / r;
            }
            w->hit.forwardSlip = w->angularVelocity * r - vLon;
            w->hit.sidewaysSlip = s->lateralSlip;
        }
        w->spinAngle = Mathf::Repeat(w->spinAngle + w->angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
    }
}

}  // namespace Engine
