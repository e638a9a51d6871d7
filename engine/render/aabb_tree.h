#pragma once
// A dynamic bounding-volume tree of axis-aligned boxes: leaves are added, moved and removed one at
// a time, and a query walks only the branches its test lets through. Internal to engine/render
// (the renderer's spatial index of what can be drawn).
//
// Leaves keep the box they were inserted with, which may be fattened by a margin: a leaf whose new
// box still fits inside its fat box stays where it is, so something that jiggles in place never
// touches the tree. Insertion picks the sibling by the surface-area cost of the boxes it grows and
// rebalances by rotations on the way up, so the tree stays shallow whatever the insertion order.
// Nodes live in one array with a free list: once grown, nothing is allocated.
#include <cstdint>
#include <vector>

#include "engine/core/vector.h"

namespace Engine {

struct Aabb {
    Vector3 min, max;

    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
               o.max.y <= max.y && o.max.z <= max.z;
    }
    static Aabb Union(const Aabb& a, const Aabb& b);
    float SurfaceArea() const;
};

enum class Overlap : uint8_t { Outside, Intersects, Inside };

class AabbTree {
public:
    AabbTree();
    // A new leaf holding `user`, boxed by `box` grown by `margin` on every side.
    int32_t Insert(const Aabb& box, int32_t user, float margin = 0.0f);
    void Remove(int32_t leaf);
    // Gives the leaf its new box; re-inserts it (grown by `margin`) only when the box left the
    // leaf's fat box. True when it was re-inserted.
    bool Move(int32_t leaf, const Aabb& box, float margin);

    const Aabb& FatBox(int32_t leaf) const { return nodes[static_cast<size_t>(leaf)].box; }
    int32_t User(int32_t leaf) const { return nodes[static_cast<size_t>(leaf)].user; }
    int Height() const { return root < 0 ? 0 : nodes[static_cast<size_t>(root)].height; }
    int LeafCount() const { return leaves; }
    // How many node boxes the last Query tested (benchmarks and tests of the culling cost).
    int LastQueryTests() const { return lastTests; }

    // `test(box)` says how a node's box meets the query; `visit(user, inside)` gets every leaf
    // that is not Outside, `inside` true when the whole box passed (no further test needed).
    template <class Test, class Visit>
    void Query(Test&& test, Visit&& visit) const;

private:
    struct Node {
        Aabb box;
        int32_t parent = -1;
        int32_t child1 = -1, child2 = -1;  // child1 < 0: a leaf
        int32_t height = 0;                // 0 for leaves, -1 for free nodes
        int32_t user = -1;
        bool IsLeaf() const { return child1 < 0; }
    };
    int32_t Allocate();
    void Free(int32_t node);
    void InsertLeaf(int32_t leaf);
    void RemoveLeaf(int32_t leaf);
    int32_t Balance(int32_t a);
    void Refit(int32_t node);
    Node& N(int32_t i) { return nodes[static_cast<size_t>(i)]; }
    const Node& N(int32_t i) const { return nodes[static_cast<size_t>(i)]; }

    std::vector<Node> nodes;
    int32_t root = -1;
    int32_t freeList = -1;
    int leaves = 0;
    mutable std::vector<int32_t> stack;
    mutable int lastTests = 0;
};

template <class Test, class Visit>
void AabbTree::Query(Test&& test, Visit&& visit) const {
    lastTests = 0;
    if (root < 0)
        return;
    // A second stack marks subtrees already known to be inside: their leaves need no test.
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        const int32_t raw = stack.back();
        stack.pop_back();
        const bool inside = raw < 0;
        const int32_t id = inside ? ~raw : raw;
        const Node& n = N(id);
        Overlap o = Overlap::Inside;
        if (!inside) {
            ++lastTests;
            o = test(n.box);
            if (o == Overlap::Outside)
                continue;
        }
        if (n.IsLeaf()) {
            visit(n.user, o == Overlap::Inside);
            continue;
        }
        const bool all = o == Overlap::Inside;
        stack.push_back(all ? ~n.child1 : n.child1);
        stack.push_back(all ? ~n.child2 : n.child2);
    }
}

}  // namespace Engine
