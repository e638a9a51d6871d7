/*
 * Checks the skeleton itself, without playback: parsing its JSON, error messages, world
 * transforms, skins, timelines and the geometry made from a pose. Apart from the malformed inputs,
 * the tests share one chest fixture with bones root, lid and gem, so their numbers go back to the
 * same layout. Changing a bone or the skeleton's position takes effect on world values only after
 * UpdateWorldTransform, which also comes before geometry is filled. The parsed data is kept in a
 * local that outlives the skeleton built from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/resources/resource_error.h"
#include "engine/skeletal/skeleton.h"
#include "engine/testing/alloc_counter.h"

using namespace Engine;

namespace {
std::string Fixture() {
    std::ifstream in(std::string(TOLVAR_SOURCE_DIR) + "/tests/engine/skeletal/fixtures/chest.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(SkeletonData, LoadsBonesSlotsSkinsEventsAndAnimations) {
    const auto data = SkeletonData::FromJson(Fixture(), "chest.json");
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are stored as indices into the same list, and a bone may only name a parent that
    // comes earlier.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->slots[2].color.a, 128 / 255.0f);
    EXPECT_EQ(data->skins.front().name, "default");
    // An attachment is looked up by slot index and name, so the 0 here is the first slot.
    const RegionAttachment* base = data->DefaultSkin()->Find(0, "base");
    ASSERT_NE(base, nullptr);
    // [0, 32, 64, 32] of a 128 x 64 texture, y counted from the top: the bottom-left quarter.
    EXPECT_FLOAT_EQ(base->uvMin.x, 0.0f);
    EXPECT_FLOAT_EQ(base->uvMin.y, 0.0f);
    EXPECT_FLOAT_EQ(base->uvMax.x, 0.5f);
    EXPECT_FLOAT_EQ(base->uvMax.y, 0.5f);
    EXPECT_FLOAT_EQ(base->width, 64.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("open")->duration, 0.5f);
    EXPECT_FLOAT_EQ(data->FindAnimation("idle")->duration, 1.0f);
    EXPECT_EQ(data->FindAnimation("open")->events[1].stringValue, "gold");
    EXPECT_EQ(data->FindAnimation("open")->events[0].intValue, 3);
}

TEST(SkeletonData, MalformedFilesNameTheFileAndField) {
    // Each row pairs a small input with the place and problem its message must contain. Places are
    // written as a path through the JSON, such as bones[1].parent, with the index counted from 0.
    const std::pair<const char*, const char*> rows[] = {
        {"[]", "(root): a skeleton must be a JSON object"},
        {R"({"bones": []})", "bones: a skeleton needs at least one bone"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "bones[1].parent: no earlier bone named c"},
        {R"({"bones": [{"name": "a", "x": "far"}]})", "bones[0].x: must be a number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "slots[0].bone: no bone named b"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "slots[0].attachment: no attachment x in the default skin"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}]})",
         "animations[0].bones.a.rotate[1].time: keys must be in time order"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "events": [{"time": 0, "name": "boom"}]}]})",
         "animations[0].events[0].name: no event named boom"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": [{"name": "default", "attachments": {"s": {"r": {"region": [0, 0, 1, 1]}}}}]})",
         "skeleton.width: texture width and height are needed for regions"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "bones": {"a": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}]})",
         "animations[0].bones.a.rotate[0].curve"},
        {R"({"bones": )", "invalid JSON"},
    };
    for (const auto& [text, problem] : rows) {
        try {
            // The second argument is only a label for messages; the text comes from the row, and
            // no file of that name is read.
            SkeletonData::FromJson(text, "Spine/chest.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), "Spine/chest.json");
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

TEST(Skeleton, WorldTransformsFollowTheHierarchy) {
    const auto data = SkeletonData::FromJson(Fixture(), "chest.json");
    Skeleton skeleton(*data);
    skeleton.x = 100;
    skeleton.y = 50;
    skeleton.FindBone("root")->rotation = 90;  // lid is 40 up the root: now 40 to the left
    // The lid's offset (0, 40) turned by 90 degrees is (-40, 0), which from (100, 50) gives (60,
    // 50). The gem's offset (10, 0) from the lid turns into (0, 10) and gives (60, 60).
    skeleton.UpdateWorldTransform();
    // A reference, so the checks after the second update read the new values through it.
    const Bone& gem = *skeleton.FindBone("gem");
    EXPECT_NEAR(skeleton.FindBone("lid")->worldX, 60.0f, 1e-4);
    EXPECT_NEAR(skeleton.FindBone("lid")->worldY, 50.0f, 1e-4);
    EXPECT_NEAR(gem.worldX, 60.0f, 1e-4);
    EXPECT_NEAR(gem.worldY, 60.0f, 1e-4);
    skeleton.scaleX = -1;  // flipped
    skeleton.FindBone("root")->rotation = 0;
    // With the rotation back at 0 the gem is at (10, 40) from the root. The flip negates x only:
    // 100 - 10 = 90 and 50 + 40 = 90.
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(gem.worldX, 90.0f, 1e-4);
    EXPECT_NEAR(gem.worldY, 90.0f, 1e-4);
}

TEST(Skeleton, SkinsAttachmentsAndSetupPose) {
    const auto data = SkeletonData::FromJson(Fixture(), "chest.json");
    Skeleton skeleton(*data);
    // Held as a reference across the skin change, so the slot must be updated in place.
    Slot& lid = *skeleton.FindSlot("lid");
    EXPECT_EQ(lid.attachment, data->DefaultSkin()->Find(1, "lid"));
    EXPECT_EQ(skeleton.FindSlot("gem")->attachment, nullptr);
    ASSERT_TRUE(skeleton.SetSkin("gold"));
    // The same attachment name now resolves in the new skin.
    EXPECT_EQ(lid.attachment, data->FindSkin("gold")->Find(1, "lid"));
    EXPECT_EQ(skeleton.FindSlot("base")->attachment, data->DefaultSkin()->Find(0, "base"));  // default fills in
    // An unknown skin or attachment name is reported by false, not by an exception.
    EXPECT_FALSE(skeleton.SetSkin("rainbow"));
    EXPECT_TRUE(skeleton.SetAttachment("gem", "shine"));
    EXPECT_FALSE(skeleton.SetAttachment("gem", "nothing"));
    skeleton.FindBone("lid")->rotation = 45;
    // Undoes both changes above: the attachment shown on the gem and the angle of the lid.
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("gem")->attachment, nullptr);
    EXPECT_FLOAT_EQ(skeleton.FindBone("lid")->rotation, 0.0f);
}

TEST(Skeleton, TimelinesPoseBonesAndSlots) {
    const auto data = SkeletonData::FromJson(Fixture(), "chest.json");
    Skeleton skeleton(*data);
    const Animation& open = *data->FindAnimation("open");
    open.Apply(skeleton, 0.1f);
    // The lid turns evenly to -30 at 0.5 seconds, so at 0.1 it is a fifth of the way, at -6.
    EXPECT_NEAR(skeleton.FindBone("lid")->rotation, -6.0f, 1e-4);
    EXPECT_EQ(skeleton.FindSlot("gem")->attachment, nullptr);  // before its first key
    EXPECT_NEAR(skeleton.FindSlot("gem")->color.a, 0.2f, 1e-4);
    open.Apply(skeleton, 0.3f);
    EXPECT_NE(skeleton.FindSlot("gem")->attachment, nullptr);
    const Animation& idle = *data->FindAnimation("idle");
    // Applied to the skeleton as the other animation left it, with no return to the set-up pose in
    // between.
    idle.Apply(skeleton, 0.75f);
    EXPECT_FLOAT_EQ(skeleton.FindBone("gem")->y, 4.0f);  // stepped key holds
    EXPECT_FLOAT_EQ(skeleton.FindBone("gem")->x, 10.0f);  // offsets add to the set-up pose
    EXPECT_NEAR(skeleton.FindBone("gem")->scaleX, 1.75f, 1e-4);
}

TEST(Skeleton, GeometryForTheInterfaceAndTheWorld) {
    const auto data = SkeletonData::FromJson(Fixture(), "chest.json");
    Skeleton skeleton(*data);
    // Geometry is built from world transforms, so they must be worked out first.
    skeleton.UpdateWorldTransform();
    DrawList2D list;
    skeleton.FillDrawList(list, {200, 100}, 2.0f);
    ASSERT_EQ(list.vertices.size(), 8u);  // base and lid; the gem shows nothing
    // The base: 64 x 32 centred 20 above the root, doubled, around (200, 100).
    EXPECT_NEAR(list.vertices[0].position.x, 200 - 64, 1e-3);
    // Scale 2 applies to offset and size alike: 100 + 2 * 4 = 108 for the lower edge and 100 + 2 *
    // 36 = 172 for the upper.
    EXPECT_NEAR(list.vertices[0].position.y, 100 + 2 * (20 - 16), 1e-3);
    EXPECT_NEAR(list.vertices[2].position.x, 200 + 64, 1e-3);
    EXPECT_NEAR(list.vertices[2].position.y, 100 + 2 * (20 + 16), 1e-3);

    Mesh mesh;
    skeleton.FillMesh(mesh, 0.01f);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // Two quads, each drawn as 2 triangles of 3 indices.
    EXPECT_EQ(mesh.subMeshes[0].size(), 12u);
    // Vertex 4 is the first corner of the second quad. Its smaller z puts it in front of the
    // first.
    EXPECT_LT(mesh.vertices[4].z, mesh.vertices[0].z);  // later slots nearer the viewer
    // The base reaches 32 to the right of the root, which at scale 0.01 is 0.32.
    EXPECT_NEAR(mesh.bounds.Max().x, 0.32f, 1e-4);
    const uint32_t version = mesh.Version();
    Testing::AllocScope scope;
    // A refill of the same size must reuse the mesh's storage, yet still change its version, so
    // that code comparing versions notices the new content.
    skeleton.FillMesh(mesh, 0.01f);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_NE(mesh.Version(), version);
}
