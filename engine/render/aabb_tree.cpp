#include "engine/render/aabb_tree.h"

#include <algorithm>

namespace Engine {

Aabb Aabb::Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

float Aabb::SurfaceArea() const {
    const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    return 2.0f * (dx * dy + dy * dz + dz * dx);
}

AabbTree::AabbTree() {
    nodes.reserve(64);
    stack.reserve(256);  // a balanced tree of millions of leaves stays far below this depth
}

int32_t AabbTree::Allocate() {
    if (freeList < 0) {
        nodes.emplace_back();
        return static_cast<int32_t>(nodes.size() - 1);
    }
    const int32_t id = freeList;
    freeList = N(id).parent;
    N(id) = Node{};
    return id;
}

void AabbTree::Free(int32_t id) {
    Node& n = N(id);
    n.height = -1;
    n.parent = freeList;
    freeList = id;
}

int32_t AabbTree::Insert(const Aabb& box, int32_t user, float margin) {
    const int32_t leaf = Allocate();
    Node& n = N(leaf);
    const Vector3 m{margin, margin, margin};
    n.box = {box.min - m, box.max + m};
    n.user = user;
    n.height = 0;
    InsertLeaf(leaf);
    ++leaves;
    return leaf;
}

void AabbTree::Remove(int32_t leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    --leaves;
}

bool AabbTree::Move(int32_t leaf, const Aabb& box, float margin) {
    if (N(leaf).box.Contains(box))
        return false;
    RemoveLeaf(leaf);
    const Vector3 m{margin, margin, margin};
    N(leaf).box = {box.min - m, box.max + m};
    InsertLeaf(leaf);
    return true;
}

void AabbTree::InsertLeaf(int32_t leaf) {
    if (root < 0) {
        root = leaf;
        N(leaf).parent = -1;
        return;
    }
    // Walk down to the sibling whose pairing grows the tree's total surface least: at each node,
    // stop here (a new parent above it) or descend into the child that costs less.
    const Aabb box = N(leaf).box;
    int32_t index = root;
    while (!N(index).IsLeaf()) {
        const Node& n = N(index);
        const float area = n.box.SurfaceArea();
        const float combined = Aabb::Union(n.box, box).SurfaceArea();
        const float here = 2.0f * combined;
        const float inherited = 2.0f * (combined - area);  // every level below grows by this much
        auto descend = [&](int32_t child) {
            const Aabb grown = Aabb::Union(N(child).box, box);
            const float cost =
                N(child).IsLeaf() ? grown.SurfaceArea() : grown.SurfaceArea() - N(child).box.SurfaceArea();
            return cost + inherited;
        };
        const float cost1 = descend(n.child1), cost2 = descend(n.child2);
        if (here < cost1 && here < cost2)
            break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }
    const int32_t sibling = index;
    const int32_t oldParent = N(sibling).parent;
    const int32_t parent = Allocate();
    Node& p = N(parent);
    p.parent = oldParent;
    p.box = Aabb::Union(box, N(sibling).box);
    p.height = N(sibling).height + 1;
    p.child1 = sibling;
    p.child2 = leaf;
    N(sibling).parent = parent;
    N(leaf).parent = parent;
    if (oldParent < 0) {
        root = parent;
    } else if (N(oldParent).child1 == sibling) {
        N(oldParent).child1 = parent;
    } else {
        N(oldParent).child2 = parent;
    }
    Refit(parent);
}

void AabbTree::RemoveLeaf(int32_t leaf) {
    if (leaf == root) {
        root = -1;
        return;
    }
    const int32_t parent = N(leaf).parent;
    const int32_t grand = N(parent).parent;
    const int32_t sibling = N(parent).child1 == leaf ? N(parent).child2 : N(parent).child1;
    if (grand < 0) {
        root = sibling;
        N(sibling).parent = -1;
        Free(parent);
        return;
    }
    if (N(grand).child1 == parent)
        N(grand).child1 = sibling;
    else
        N(grand).child2 = sibling;
    N(sibling).parent = grand;
    Free(parent);
    Refit(grand);
}

// From `node` up to the root: rotate where a side is two levels deeper, then refresh box and height.
void AabbTree::Refit(int32_t node) {
    for (int32_t i = node; i >= 0; i = N(i).parent) {
        i = Balance(i);
        Node& n = N(i);
        n.height = 1 + std::max(N(n.child1).height, N(n.child2).height);
        n.box = Aabb::Union(N(n.child1).box, N(n.child2).box);
    }
}

// One rotation at `a` if its children's heights differ by more than one; returns the node now in
// a's place. The deeper child c moves up; of c's children the taller stays under c and the other
// takes c's old place under a.
int32_t AabbTree::Balance(int32_t a) {
    Node& na = N(a);
    if (na.IsLeaf() || na.height < 2)
        return a;
    const int32_t b = na.child1, c = na.child2;
    const int32_t balance = N(c).height - N(b).height;
    if (balance >= -1 && balance <= 1)
        return a;
    const bool rightHeavy = balance > 1;
    const int32_t up = rightHeavy ? c : b;     // rises into a's place
    const int32_t other = rightHeavy ? b : c;  // stays under a
    Node& nu = N(up);
    const int32_t f = nu.child1, g = nu.child2;
    // up takes a's place.
    nu.child1 = a;
    nu.parent = na.parent;
    na.parent = up;
    if (nu.parent < 0)
        root = up;
    else if (N(nu.parent).child1 == a)
        N(nu.parent).child1 = up;
    else
        N(nu.parent).child2 = up;
    // The taller of up's children stays with it; the shorter goes under a beside `other`.
    const bool fTaller = N(f).height > N(g).height;
    const int32_t keep = fTaller ? f : g, give = fTaller ? g : f;
    nu.child2 = keep;
    N(keep).parent = up;
    na.child1 = other;
    na.child2 = give;
    N(give).parent = a;
    na.box = Aabb::Union(N(other).box, N(give).box);
    na.height = 1 + std::max(N(other).height, N(give).height);
    nu.box = Aabb::Union(na.box, N(keep).box);
    nu.height = 1 + std::max(na.height, N(keep).height);
    return up;
}

}  // namespace Engine
