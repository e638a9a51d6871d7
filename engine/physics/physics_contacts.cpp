// Contact bookkeeping: which collider pairs touch after each step, and what that means for the
// trigger enter/exit and collision enter hooks of both sides.
#include <algorithm>

#include "engine/core/scene.h"
#include "engine/physics/bullet_bridge.h"

namespace Engine {

namespace {
// Extra distance a touching pair may drift apart before it is dropped. With a contact offset of
// 0.01, a pair enters at 0.01 or less and stays until its gap passes 0.03.
constexpr float kHold = 0.02f;

// Gives the same key for either argument order, with the smaller id in the upper half: ids 7 and 3
// give 0x0000000300000007. GatherContacts splits the key again to get both ids back.
uint64_t PairKey(int32_t a, int32_t b) {
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b));
    const uint32_t hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

bool BelongsTo(const Collider& c, const btCollisionObject* o) {
    // A collider is reached either through a collision object of its own or through the body of
    // its owner.
    return c.object == o || (c.owner && c.owner->body == o);
}

bool IsTriggerPair(const Collider& a, const Collider& b) {
    return a.IsTrigger() || b.IsTrigger();
}

// Components to tell: the collider's own object, and its body's object when that is another one.
template <class Fn>
void ForEachListener(Collider& c, Fn&& fn) {
    SceneObject* first = &c.Object();
    // Null when the collider sits on the body's own object, so that its components are not told
    // twice.
    SceneObject* second = c.owner && &c.owner->Object() != first ? &c.owner->Object() : nullptr;
    for (SceneObject* o : {first, second}) {
        if (!o)
            continue;
        const auto& list = o->Components();
        // Uses an index and reads the size again each turn, because a hook may add components
        // during the walk.
        for (size_t i = 0; i < list.size(); ++i) {
            if (i == 0)
                continue;  // the transform
            // False ends the walk over both objects at once, before anything that the hook may
            // have destroyed is touched again.
            if (!fn(*list[i]))
                return;
        }
    }
}
}  // namespace

// Turns Bullet's manifolds into events in three stages: collect the contact points and sort them
// by pair, fold each run into one PairRecord, then compare the records with those of the previous
// step. `raw` must stay unchanged until the events are delivered, as collision events index into
// it.
void PhysicsWorldImpl::GatherContacts() {
    raw.clear();
    uint32_t sequence = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
        const int n = pm->getNumContacts();
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = pm->getContactPoint(p);
            // The index fields of a contact point hold collider ids here. Points whose ids are
            // unknown, equal or at odds with the manifold's bodies are dropped.
            Collider* c0 = ColliderById(pt.m_index0);
            Collider* c1 = ColliderById(pt.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            if (!BelongsTo(*c0, pm->getBody0()) || !BelongsTo(*c1, pm->getBody1()))
                continue;
            // A pair starts touching within the contact offset and stops a little beyond it, so
            // a resting contact that breathes by a millimetre does not enter again and again.
            const float offset = std::max(c0->contactOffset, c1->contactOffset);
            if (pt.getDistance() > offset + kHold)
                continue;
            // The last field compares with the bare offset, so a point in the extra hold distance
            // is recorded but does not count as touching.
            raw.push_back(RawContact{PairKey(c0->id, c1->id), sequence++, c0->id, c1->id,
                                     pt.getPositionWorldOnA(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB,
                                     pt.getDistance(), pt.getAppliedImpulse(), pt.getDistance() <= offset});
        }
    }
    // One pair can have points in several manifolds, and sorting brings them together. The
    // sequence number keeps their original order within a pair, which std::sort alone does not
    // promise.
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
    });
    currentPairs.clear();
    for (uint32_t i = 0; i < raw.size(); ++i) {
        // A new key opens a new record: keys 4, 4, 9 give one record with first contact 0 and
        // count 2, and one with first contact 2 and count 1. The records come out sorted by key,
        // which the binary search and the merge below need.
        if (currentPairs.empty() || currentPairs.back().key != raw[i].key) {
            PairRecord r;
            r.key = raw[i].key;
            r.a = static_cast<int32_t>(raw[i].key >> 32);
            r.b = static_cast<int32_t>(raw[i].key & 0xFFFFFFFFu);
            r.firstContact = i;
            currentPairs.push_back(r);
        }
        ++currentPairs.back().contactCount;
        currentPairs.back().touching = currentPairs.back().touching || raw[i].touching;
    }
    // Pairs only near each other count if they were touching already.
    size_t kept = 0;
    for (const PairRecord& r : currentPairs) {
        const bool known =
            std::binary_search(pairs.begin(), pairs.end(), r,
                               [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
        // Packs the kept records to the front in order. With an offset of 0.01, a gap of 0.02
        // keeps a pair known from the last step but drops a new one.
        if (r.touching || known)
            currentPairs[kept++] = r;
    }
    currentPairs.resize(kept);
    // Walk old and new pair lists together: new pairs enter, vanished trigger pairs exit.
    events.clear();
    size_t i = 0, j = 0;
    // Both lists are sorted by key, so one pass is enough. With old keys 3, 5 and new keys 5, 8,
    // pair 3 exits, pair 5 goes on without an event and pair 8 enters.
    while (i < pairs.size() || j < currentPairs.size()) {
        const bool takeOld =
            j >= currentPairs.size() || (i < pairs.size() && pairs[i].key < currentPairs[j].key);
        const bool takeNew =
            i >= pairs.size() || (j < currentPairs.size() && currentPairs[j].key < pairs[i].key);
        if (takeOld) {
            Collider* a = ColliderById(pairs[i].a);
            Collider* b = ColliderById(pairs[i].b);
            // There is no exit event for plain collisions, so such a pair just disappears from the
            // list.
            if (a && b && IsTriggerPair(*a, *b))
                events.push_back({PhysicsEvent::TriggerExit, a, b, 0, 0});
            ++i;
        } else if (takeNew) {
            const PairRecord& r = currentPairs[j];
            Collider* a = ColliderById(r.a);
            Collider* b = ColliderById(r.b);
            if (a && b) {
                if (IsTriggerPair(*a, *b))
                    events.push_back({PhysicsEvent::TriggerEnter, a, b, 0, 0});
                else
                    events.push_back({PhysicsEvent::CollisionEnter, a, b, r.firstContact, r.contactCount});
            }
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // This step's pairs become the reference for the next one, and the old buffer is reused.
    std::swap(pairs, currentPairs);
}

// Takes all pairs of this collider off the list and queues an exit for the trigger ones, so the
// next GatherContacts does not report them again. The exits go to `pendingExits` because
// GatherContacts clears `events`. The remaining pairs keep their sorted order.
void PhysicsWorldImpl::QueueExitsFor(Collider& c) {
    size_t out = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const PairRecord& r = pairs[i];
        if (r.a != c.id && r.b != c.id) {
            pairs[out++] = r;
            continue;
        }
        Collider* a = ColliderById(r.a);
        Collider* b = ColliderById(r.b);
        if (a && b && IsTriggerPair(*a, *b))
            pendingExits.push_back({PhysicsEvent::TriggerExit, a, b, 0, 0});
    }
    pairs.resize(out);
}

void PhysicsWorldImpl::ForgetCollider(Collider& c) {
    for (auto* list : {&events, &pendingExits})
        for (PhysicsEvent& e : *list)
            if (e.a == &c || e.b == &c)
                e.a = e.b = nullptr;
}

void PhysicsWorldImpl::DeliverOne(const PhysicsEvent& e, Collider& self, Collider& other, bool selfIsZero) {
    const PhysicsEvent* live = &e;
    // Looks at the event in its list after each hook, so a collider that ForgetCollider blanked
    // meanwhile stops the calls.
    auto stillValid = [&] { return live->a && live->b; };
    if (e.type == PhysicsEvent::TriggerEnter) {
        ForEachListener(self, [&](Component& c) {
            c.OnTriggerEnter(other);
            return stillValid();
        });
        return;
    }
    if (e.type == PhysicsEvent::TriggerExit) {
        ForEachListener(self, [&](Component& c) {
            c.OnTriggerExit(other);
            return stillValid();
        });
        return;
    }
    // Collision: contact points seen from `self`, normals pointing from the other towards it.
    scratchContacts.clear();
    Vector3 relative, impulse;
    // Stops at the reserved capacity so that push_back never allocates. Points beyond it are
    // missing from both the contact list and the impulse sum.
    for (uint32_t k = 0; k < e.contactCount && scratchContacts.size() < scratchContacts.capacity(); ++k) {
        const RawContact& rc = raw[e.firstContact + k];
        // `self` can be on either side of the contact, since events order colliders by id and not
        // by manifold body.
        const bool selfOn0 = rc.id0 == self.id;
        ContactPoint p;
        p.point = FromBt(selfOn0 ? rc.pointOn0 : rc.pointOn1);
        // Bullet's normal points from the second body towards the first, so it is flipped when
        // `self` is the second.
        p.normal = FromBt(selfOn0 ? rc.normalOn1 : -rc.normalOn1);
        p.separation = rc.distance;
        p.thisCollider = &self;
        p.otherCollider = &other;
        impulse += p.normal * rc.impulse;
        if (k == 0) {
            const Vector3 at = p.point;
            auto impactVelocity = [&](const Rigidbody* rb) {
                if (!rb || !rb->body)
                    return Vector3::Zero();
                // Uses the velocities from the start of the step, since the solver has already
                // changed the current ones. The spin adds its share at the contact: turning at
                // (0,0,2) with an arm of (1,0,0) adds (0,2,0). A collider without a body counts as
                // still.
                return rb->stepStartVelocity +
                       Vector3::Cross(rb->stepStartAngular, at - rb->WorldCenterOfMass());
            };
            const Vector3 vOther = impactVelocity(other.owner);
            const Vector3 vSelf = impactVelocity(self.owner);
            // Taken at the first contact point only; the other points add to the impulse but not
            // to this velocity.
            relative = vOther - vSelf;
        }
        scratchContacts.push_back(p);
    }
    (void)selfIsZero;
    Collision col;
    col.collider = &other;
    col.rigidbody = other.owner;
    col.transform = other.owner ? &other.owner->GetTransform() : &other.GetTransform();
    col.gameObject = other.owner ? &other.owner->Object() : &other.Object();
    col.relativeVelocity = relative;
    col.impulse = impulse;
    // Only a view of the scratch buffer, which the next collision delivery overwrites, so a hook
    // must copy the points it wants to keep.
    col.contacts = std::span<const ContactPoint>(scratchContacts.data(), scratchContacts.size());
    ForEachListener(self, [&](Component& c) {
        c.OnCollisionEnter(col);
        return stillValid();
    });
}

void PhysicsWorldImpl::Deliver(std::vector<PhysicsEvent>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].a || !list[i].b)
            continue;
        Collider& a = *list[i].a;
        Collider& b = *list[i].b;
        DeliverOne(list[i], a, b, true);
        // The hooks of the first side may have removed either collider, and then `a` and `b` must
        // not be used again.
        if (!list[i].a || !list[i].b)
            continue;
        DeliverOne(list[i], b, a, false);
    }
    list.clear();
}

}  // namespace Engine
