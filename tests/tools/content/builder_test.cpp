// The builder as a whole: reproducible output, and bad sources stopped with the file and field named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "test_support.h"
#include "tools/content/content_error.h"
#include "tools/content/output_folder.h"

namespace {

namespace fs = std::filesystem;
using Tolvar::Tools::BuildContent;
using Tolvar::Tools::ContentError;

// Runs the content builder on temporary folders and checks what comes out: files on disk, a caught
// ContentError, or the tool's exit status and printed text. Good builds are checked by comparing
// two output trees and by building twice into one folder after a source is gone. Bad sources are
// table rows holding a text, the field to be blamed and a piece of the message; a loop writes each
// row into a content folder, builds it and inspects the error. Each test passes TempDir folder
// names that no other test here uses.
TEST(ContentBuilder, SameSourcesGiveTheSameBytes) {
    const fs::path a = ContentTest::TempDir("det_a"), b = ContentTest::TempDir("det_b");
    const fs::path content = fs::path(TOLVAR_SOURCE_DIR) / "content";
    const size_t n = BuildContent({content, a, true});
    // The counts must agree before the walk below, which goes over the first folder alone: an
    // extra resource reported by the second build would show only here.
    ASSERT_EQ(BuildContent({content, b, true}), n);
    size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        // Directories have no bytes to compare and are not part of the builder's count, so they
        // must not reach the counter.
        if (!e.is_regular_file())
            continue;
        // The path relative to the first folder is what finds the same file in the second.
        const fs::path rel = fs::relative(e.path(), a);
        // Fatal, so that a file missing from the second build is reported as missing and not as a
        // difference in bytes.
        ASSERT_TRUE(fs::exists(b / rel)) << rel;
        // Not fatal, so one run lists every file that differs, each with its relative path.
        EXPECT_EQ(ContentTest::ReadBytes(e.path()), ContentTest::ReadBytes(b / rel)) << rel;
        ++compared;
    }
    // Ties the returned number to the disk: with n resources reported, n + 1 regular files must
    // lie in the folder. A file written without being counted, or counted without being written,
    // breaks the sum.
    EXPECT_EQ(compared, n + 1);  // and the manifest of what was written
    // Two builds that both leave out a resource would still match each other, so a sample from the
    // different kinds of output is looked up by name.
    for (const char* expected :
         {"Models/road.glb", "Sprites/ButtonGreen.png", "Audio/Engine.wav", "Audio/Music.ogg",
          "Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf", "Schemes/Game/meadow.json",
          "Materials/Road.json", "Materials/Statics.json", "Data/Cars/Pickup.json",
          "Prefabs/Blocks/block.prefab", "Prefabs/Cameras/camera.main.prefab", "Settings/settings.yaml",
          "Settings/settings.application.json", "Audio/Mixer.json"})
        EXPECT_TRUE(fs::exists(a / expected)) << expected;
}

// Puts a source text in place, making the folders above it first, because an ofstream does not
// create directories and would fail silently. An existing file is replaced whole. The path needs a
// parent folder, which every caller here gives.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // build started next reads the complete text.
    std::ofstream(p) << text;
}

// Each row is one small source that must be refused. The error has to mention the file, carry the
// exact path of the field and contain the expected wording, so renaming a field or rewording a
// message in the builder means changing the rows too.
TEST(ContentBuilder, BadSourcesNameTheFileAndTheField) {
    struct Case {
        // Relative to the content folder; it decides where the text is written and is also
        // searched for in the message.
        const char* file;
        // The whole source file. It is a C string, so it cannot hold a zero byte, though other raw
        // bytes are fine.
        const char* text;
        const char* field;    // expected in the message ("" when the file as a whole is wrong)
        const char* problem;  // expected in the message
    };
    // Indexes in field paths count from 0, so pieces[1].parts[0].piece is the first part of the
    // second piece. Rows are built to break one limit with plain numbers: an sbend 10 long may
    // shift at most 5, half its length, so 8 is refused, and a verge turning at radius 8 cannot
    // have a halfWidth of 12. One literal is split after \xff because a hex escape takes in every
    // hex digit that follows, and the letters "ad" would become part of it.
    const Case cases[] = {
        {"models/m.yaml", "pieces:\n  - {name: A, kind: crate, colour: \"#ffffff\"}\n", "pieces[0].color",
         "missing"},
        {"models/m.yaml", "pieces:\n  - {name: A, kind: crate, color: \"#ffffff\", sise: [1, 1, 1]}\n",
         "pieces[0].sise", "unknown field"},
        {"models/m.yaml", "pieces:\n  - {name: A, kind: teapot}\n", "pieces[0].kind", "not one of"},
        {"models/m.yaml", "pieces:\n  - {name: A, kind: straight, length: 10}\n", "pieces[0].kind", "road"},
        {"models/m.yaml", "road: {width: wide}\npieces: []\n", "road.width", "expected a number"},
        {"models/m.yaml", "pieces:\n  - {name: ../../etc, kind: ball, color: \"#fff\"}\n", "pieces[0].name",
         "letters"},
        {"models/m.yaml", "pieces:\n  - {name: A, kind: ball, color: \"#ff00zz\"}\n", "pieces[0].color",
         "colour"},
        {"models/m.yaml", "pieces: [\n", "", "not valid YAML"},
        // Road and ground pieces that would fold over themselves or never change.
        {"models/m.yaml", "road: {}\npieces:\n  - {name: A, kind: sbend, length: 10, shift: 8}\n",
         "pieces[0].shift", "half the length"},
        {"models/m.yaml", "road: {}\npieces:\n  - {name: A, kind: loop, length: 50, shift: 5}\n",
         "pieces[0].shift", "runs into the way in"},
        {"models/m.yaml", "road: {}\npieces:\n  - {name: A, kind: narrow, length: 20, width: 7, taper: 4}\n",
         "pieces[0].width", "narrower than the road"},
        {"models/m.yaml", "road: {}\npieces:\n  - {name: A, kind: narrow, length: 10, width: 3, taper: 6}\n",
         "pieces[0].taper", "must fit"},
        {"models/m.yaml", "road: {}\npieces:\n  - {name: A, kind: slope, length: 10, rise: 0}\n",
         "pieces[0].rise", "must not be 0"},
        {"models/m.yaml",
         "pieces:\n  - {name: A, kind: verge, along: turn, radius: 8, angle: 90, halfWidth: 12, colorA: "
         "\"#ffffff\"}\n",
         "pieces[0].halfWidth", "must not exceed"},
        {"models/m.yaml", "pieces:\n  - {name: A, kind: group, parts: [{piece: Nope}]}\n",
         "pieces[0].parts[0].piece", "earlier in this file"},
        {"models/m.yaml",
         "road: {}\npieces:\n  - {name: A, kind: straight, length: 4}\n  - {name: B, kind: group, parts: "
         "[{piece: A}]}\n",
         "pieces[1].parts[0].piece", "road piece"},
        {"models/m.yaml",
         "pieces:\n  - {name: A, kind: sign, arrow: up, face: \"#ffffff\", mark: \"#000000\"}\n",
         "pieces[0].arrow", "not one of"},
        {"models/m.yaml",
         "pieces:\n  - {name: F, kind: factory, walls: \"#ffffff\", roof: \"#ffffff\", trim: \"#ffffff\", "
         "door: \"#ffffff\", windows: \"#ffffff\", bay: [5, 3.6, 7], sideBay: {x: 6.5}}\n",
         "pieces[0].sideBay", "fit in the wall"},
        {"sprites/s.yaml",
         "sprites:\n  - {name: B, kind: round, size: [100, 50], icon: play, color: \"#ffffff\"}\n",
         "sprites[0].size", "square"},
        {"sprites/s.yaml",
         "sprites:\n  - {name: B, kind: icon, size: 64, icon: teapot, color: \"#ffffff\"}\n",
         "sprites[0].icon", "not one of"},
        {"skeletons/s.yaml", "skeletons:\n  - {name: H, recipe: octopus}\n", "skeletons[0].recipe",
         "not one of"},
        {"skeletons/s.yaml", "skeletons:\n  - {name: H, recipe: hand}\n  - {name: H, recipe: sparkles}\n",
         "skeletons[1].name", "twice"},
        {"skeletons/s.yaml", "skeletons:\n  - {name: H, recipe: hand, colour: \"#ffffff\"}\n",
         "skeletons[0].colour", "unknown field"},
        {"sounds/a.yaml", "music:\n  - {name: M, chords: \"C Q\", melody: \"C5\"}\n", "music[0].chords",
         "'Q'"},
        {"sounds/a.yaml", "sounds:\n  - {name: S, kind: coin, volume: 3}\n", "sounds[0].volume", "(0, 1]"},
        {"fonts.yaml", "fonts:\n  - {name: F, source: /etc/passwd}\n", "fonts[0].source", "/usr/share/fonts"},
        {"schemes/game/x.yaml", "skyColor: \"#ffffff\"\n", "equatorColor", "missing"},
        {"materials/M.yaml", "shader: Glow\n", "shader", "not one of"},
        {"materials/M.yaml", "textures: {_BaseMap: /etc/x}\n", "textures._BaseMap", "resource path"},
        {"materials/M.yaml", "physic: {dynamicFriction: -1}\n", "physic.dynamicFriction", "negative"},
        {"materials/M.yaml", "physic: {frictionCombine: Most}\n", "physic.frictionCombine", "not one of"},
        {"models/notes.txt", "hello", "", "only .yaml"},
        {"notes.yaml", "blocks: []\n", "", "no part of the builder"},
        {"schemes/day.yaml", "skyColor: \"#ffffff\"\n", "", "game/<name>.yaml"},
        {"serialization.yaml", "serializationTypes: [Engine.Transform, Engine.Transform]\n",
         "serializationTypes[1]", "twice"},
        {"blocks/b.yaml", "folder: Base\nblocks:\n  - {name: B, road: [{piece: Straight10}]}\n", "",
         "serialization.yaml"},
        {"prefabs.yaml",
         "templates:\n  - {path: C, object: {name: c, components: [{kind: Engine.AudioListener, values: "
         "{volume: 1}}]}}\n",
         "templates[0].object.components[0].values", "no serializer"},
        {"prefabs.yaml",
         "templates:\n  - {path: S, object: {name: s, components: [{kind: Engine.Light, values: {intensty: "
         "1}}]}}\n",
         "templates[0].object.components[0].values.intensty", "stores no value"},
        {"prefabs.yaml",
         "templates:\n  - {path: S, object: {name: s, components: [{kind: Engine.Light, values: {shadows: "
         "blurry}}]}}\n",
         "templates[0].object.components[0].values.shadows", "not one of"},
        {"prefabs.yaml",
         "templates:\n  - {path: H, object: {name: h, components: [{kind: Engine.HingeJoint, values: {motor: "
         "{forse: 1}}}]}}\n",
         "templates[0].object.components[0].values.motor.forse", "no such field"},
        {"prefabs.yaml",
         "templates:\n  - {path: R, object: {name: r, components: [{kind: Engine.MeshRenderer, values: "
         "{sharedMaterialPath: /etc/x}}]}}\n",
         "templates[0].object.components[0].values.sharedMaterialPath", "resource path"},
        {"prefabs.yaml",
         "templates:\n  - {path: T, object: {name: t, components: [{kind: Engine.Transform, values: {}}]}}\n",
         "templates[0].object.components[0].values", "position, euler and scale"},
        {"prefabs.yaml", "templates:\n  - {path: ../x, object: {name: x}}\n", "templates[0].path",
         "under Prefabs"},
        {"prefabs.yaml", "templates:\n  - {path: X, object: {name: x, layer: Roads}}\n",
         "templates[0].object.layer", "not a layer"},
        {"prefabs.yaml", "templates:\n  - {path: X, object: {name: x, components: [{kind: Light}]}}\n",
         "templates[0].object.components[0].kind", "full kind name"},
        {"settings.yaml", "assets: []\n", "configuration", "missing"},
        {"settings.yaml", "configuration: {ad: {banner: {display: Sometimes}}}\n",
         "configuration.ad.banner.display", "not one of"},
        {"settings.yaml", "configuration: {audio: {sound: {enabled: true}}}\n",
         "configuration.audio.sound.enabled", "unknown field"},
        {"settings.yaml", "configuration: {}\nassets:\n  - {name: settings, type: A.B}\n", "assets[0].name",
         "free resource name"},
        {"settings.yaml", "configuration: {}\nassets:\n  - {name: s.a, type: Application}\n",
         "assets[0].type", "full class name"},
        {"mixer.yaml", "groups:\n  - {name: Master}\n  - {name: Music, parent: Nope}\n", "groups[1].parent",
         "no earlier group"},
        {"mixer.yaml", "groups:\n  - {name: Master, parent: Music}\n", "groups[0].parent", "master"},
        {"mixer.yaml",
         "groups:\n  - {name: Master}\nexposed:\n  - {name: pitch, group: Master, property: speed}\n",
         "exposed[0].property", "not one of"},
        {"cars.yaml", "cars: []\n", "", "serialization.yaml"},
        // Bytes that are not UTF-8 (a file saved in another encoding) are named where they stand.
        {"materials/M.yaml",
         "textures: {_BaseMap: \"Textures/r\xff"
         "ad\"}\n",
         "textures._BaseMap", "'Textures/r\\xFFad' holds the byte 0xFF, which is not UTF-8 (line 1)"},
        {"materials/M.yaml", "shader: Lit\nfloats:\n  \"_Gl\xe9ss\": 0.5\n", "floats", "key '_Gl\\xE9ss'"},
        {"settings.yaml", "configuration:\n  data: {index: \"com.\xc3\"}\n", "configuration.data.index",
         "line 2"},
        {"models/m.yaml", "pieces:\n  - {name: \"A\xed\xa0\x80\", kind: ball}\n", "pieces[0].name", "0xED"},
    };
    for (const Case& c : cases) {
        // All rows fail at the same few expectations, so the trace is what tells which source was
        // being built.
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        // Asked for again in every round: a bad source left by the row before could be refused in
        // place of this one.
        const fs::path content = ContentTest::TempDir("bad_src"), out = ContentTest::TempDir("bad_out");
        WriteFile(content / c.file, c.text);
        // A few cases need a valid neighbour to get as far as the field under test.
        if (std::string(c.file) == "serialization.yaml")
            WriteFile(content / "blocks/b.yaml", "folder: Base\nblocks: []\n");
        // Only ContentError is caught. Any other exception leaves the loop and fails the test, so
        // a bad source that ends in, say, a bare parser exception does not count as properly
        // reported.
        try {
            BuildContent({content, out, true});
            // Reached only when the build returns normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted a bad source";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // Searches the message and not the error's file member, so this checks what a person
            // reading the output would see.
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            // An empty field marks a row where the file as a whole is wrong; the file name and the
            // wording are still checked for it.
            if (*c.field) {
                // Compared whole, so naming just the enclosing object is not enough: for the
                // misspelt motor value the path must run down to values.motor.forse.
                EXPECT_EQ(e.field, c.field) << message;
            }
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

// Adds one bad block file to a full copy of the content and expects the error to point into that
// file. The rest of the copy has to build without an error, or the failure would name another
// file.
TEST(ContentBuilder, BadBlocksNameTheBlockField) {
    // Blocks refer to built pieces, so these run against the real models and configuration.
    const fs::path real = fs::path(TOLVAR_SOURCE_DIR) / "content";
    // No file member here, since every row is written to the same place in the copy.
    struct Case {
        const char* text;
        const char* field;
        const char* problem;
    };
    // The rows rely on names in the real content. Straight10 is accepted as a road piece, so
    // refusing it under ground shows that the two lists look up different pieces, while Straight11
    // is in neither. In the last row block X has no road and passes, and Y with an empty road list
    // fails: the index in blocks[1].road proves that leaving the list out and leaving it empty are
    // different things.
    const Case cases[] = {
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight11}]}\n", "blocks[0].road[0].piece",
         "no piece"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], ground: [{piece: Straight10}]}\n",
         "blocks[0].ground[0].piece", "no piece"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], layer: Roads}\n",
         "blocks[0].layer", "not a layer"},
        {"folder: Base\nblocks:\n  - {name: X, road: []}\n", "blocks[0].road", "at least one"},
        {"folder: ../x\nblocks: []\n", "folder", "one folder name"},
        {"folder: Base\ndataFolder: Rocks\nblocks: []\n", "folder", "exactly one of folder"},
        {"dataFolder: Blocks\nblocks: []\n", "dataFolder", "under Data"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], size: [1, 2]}\n",
         "blocks[0].size", "[x, y, z, w]"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10}], combinedMaterial: /etc/x}\n",
         "blocks[0].combinedMaterial", "resource path"},
        {"folder: Base\nblocks:\n  - {name: X, road: [{piece: Straight10, navigation: 40}]}\n",
         "blocks[0].road[0].navigation", "between 0 and 32"},
        {"dataFolder: Cargos\nblocks:\n  - {name: X, bodies: [{mesh: \"Models/cargo%Crate\", collider: "
         "cone}]}\n",
         "blocks[0].bodies[0].collider", "not one of"},
        {"folder: Base\ndataFolder: Rocks\nblocks: []\n", "folder", "exactly one"},
        {"dataFolder: Rocks\nblocks:\n  - {name: X, size: [1, 1, 1, 1]}\n  - {name: Y, road: []}\n",
         "blocks[1].road", "at least one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path content = ContentTest::TempDir("bad_blocks");
        // Works on a copy so the source tree stays untouched. Without an overwrite option the copy
        // throws on a file that already exists, so the folder has to be empty in every round,
        // although its name is the same each time.
        fs::copy(real, content, fs::copy_options::recursive);
        // Has to come after the copy, which would otherwise meet this file's folder already made
        // and mix the order of what is laid over what.
        WriteFile(content / "blocks/zz.yaml", c.text);
        try {
            BuildContent({content, ContentTest::TempDir("bad_blocks_out"), true});
            ADD_FAILURE() << "accepted a bad block";
        } catch (const ContentError& e) {
            // The file member is the path relative to the content folder, with a forward slash,
            // and is compared exactly; the folder's temporary location must not be part of it.
            EXPECT_EQ(e.file, "blocks/zz.yaml") << e.what();
            EXPECT_EQ(e.field, c.field) << e.what();
            // A fragment is enough here, which leaves the rest of the wording free to change.
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

// Same scheme as for blocks, but the row takes the place of the whole car list, so the cars in it
// are the only ones the build sees.
TEST(ContentBuilder, BadCarsNameTheCarField) {
    // Cars refer to built car bodies and wheels, so these run against the real models.
    const fs::path real = fs::path(TOLVAR_SOURCE_DIR) / "content";
    // As with blocks, the file is fixed and each row gives just the text and what the error must
    // say.
    struct Case {
        const char* text;
        const char* field;
        const char* problem;
    };
    // Wheel is a real piece, so as a body it is refused for its kind, whereas Tyre is refused
    // because no such piece exists. Duplicates come in two forms: two cars named X in the same
    // place blame the second, cars[1].name, but a single car listing the folder Police twice
    // collides with itself and is blamed at cars[0].name. The row with topSpeed shows that the
    // driving values accept only names the component stores.
    const Case cases[] = {
        {"cars:\n  - {name: X, body: Wheel, wheel: Wheel, mass: 900}\n", "cars[0].body", "not a car body"},
        {"cars:\n  - {name: X, body: Body, wheel: Tyre, mass: 900}\n", "cars[0].wheel", "no piece"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 5}\n", "cars[0].mass", "between"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900, collider: sphere}\n", "cars[0].collider",
         "not one of"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900, sidewaysFriction: {asymptoteSlip: "
         "0.1}}\n",
         "cars[0].sidewaysFriction.asymptoteSlip", "past the extremum"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900, suspension: 0.2}\n", "cars[0].suspension",
         "unknown field"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900}\n  - {name: X, body: Body, wheel: Wheel, "
         "mass: 900}\n",
         "cars[1].name", "twice"},
        {"cars:\n  - {name: X, folder: [Cars, ../x], body: Body, wheel: Wheel, mass: 900}\n",
         "cars[0].folder", "one folder name"},
        {"cars:\n  - {name: X, folder: [Police, Police], body: Body, wheel: Wheel, mass: 900}\n",
         "cars[0].name", "twice"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel}\n", "cars[0].mass", "missing"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900, driving: {maxSpeed: 0}}\n",
         "cars[0].driving.maxSpeed", "greater than 0"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900, driving: {topSpeed: 30}}\n",
         "cars[0].driving.topSpeed", "stores no value"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900, drive: sideways}\n", "cars[0].drive",
         "not one of"},
        {"cars:\n  - {name: X, body: Body, wheel: Wheel, mass: 900, sound: {engineStart: {clip: ../x}}}\n",
         "cars[0].sound.engineStart.clip", "resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path content = ContentTest::TempDir("bad_cars");
        // The bodies and wheels the rows name come with this copy, so each row can get past those
        // lookups to the field under test.
        fs::copy(real, content, fs::copy_options::recursive);
        // Written after the copy so that it replaces any cars.yaml brought along; in the other
        // order the copy would throw on the existing file.
        WriteFile(content / "cars.yaml", c.text);
        try {
            BuildContent({content, ContentTest::TempDir("bad_cars_out"), true});
            ADD_FAILURE() << "accepted a bad car";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "cars.yaml") << e.what();
            EXPECT_EQ(e.field, c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

// Starts the built command line tool as a separate process, which covers what the other tests
// bypass: turning the error into an exit status and a printed line.
TEST(ContentBuilder, ToolExitsNonZeroOnABadSourceAndSaysWhy) {
    const fs::path content = ContentTest::TempDir("cli_src"), out = ContentTest::TempDir("cli_out");
    // A ball without its color, the simplest source that lacks a required field.
    WriteFile(content / "models/m.yaml", "pieces:\n  - {name: A, kind: ball}\n");
    // The log lies beside the res folder and not inside it, so the shell's file is kept apart from
    // what the tool writes.
    const fs::path log = out / "log.txt";
    // The order of the redirections matters: standard output goes to the log first, then standard
    // error is sent to the same place. Reversed, the errors would go to the test's own output and
    // the log would lack them.
    const std::string command = std::string(TOLVAR_CONTENT_TOOL) + " " + content.string() + " " +
                                (out / "res").string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    // A status from std::system is encoded by the platform, so only zero or not zero is compared.
    // It is also not zero when the shell cannot start the tool, which is why the printed text is
    // checked as well.
    EXPECT_NE(status, 0);
    const std::string text = ContentTest::ReadText(log);
    // Pins the full form of a message: file, field path in quotes, then the problem. Anything that
    // reads the tool's output by this form depends on it.
    EXPECT_NE(text.find("models/m.yaml: field 'pieces[0].color': missing required field"), std::string::npos)
        << text;
}

// Builds twice into one output folder and removes a source in between. The second build has to
// delete the resource it no longer makes, yet leave alone a file that no build produced.
TEST(ContentBuilder, ARemovedSourceTakesItsResourcesAwayAndNothingElse) {
    const fs::path content = ContentTest::TempDir("stale_src"), out = ContentTest::TempDir("stale_out");
    WriteFile(content / "models/a.yaml", "pieces:\n  - {name: A, kind: ball, color: \"#ffffff\"}\n");
    WriteFile(content / "models/b.yaml", "pieces:\n  - {name: B, kind: ball, color: \"#ffffff\"}\n");
    // Placed before the first build, so the foreign file has to survive both runs.
    WriteFile(out / "Notes/keep.txt", "not ours");
    BuildContent({content, out, true});
    // Without this the later check that b.glb is gone would also pass if it had never been built.
    ASSERT_TRUE(fs::exists(out / "Models/b.glb"));
    fs::remove(content / "models/b.yaml");
    // Same output folder as before; cleaning up depends on the builder meeting its own earlier
    // results.
    BuildContent({content, out, true});
    // The source that stayed must still have its resource, so wiping the whole folder would fail
    // here as well as on the kept note.
    EXPECT_TRUE(fs::exists(out / "Models/a.glb"));
    EXPECT_FALSE(fs::exists(out / "Models/b.glb"));
    EXPECT_TRUE(fs::exists(out / "Notes/keep.txt"));
}

// Checks the path rule by itself, then that writing a file enforces it.
TEST(ContentBuilder, OutputPathsStayInsideTheFolder) {
    using Tolvar::Tools::OutputFolder;
    // Each path breaks the rule in its own way. For example a/../../b starts inside, the first ..
    // returns to the root and the second leaves it. Others have an empty part, a lone dot, a
    // backslash, a space or nothing at all.
    for (const char* bad :
         {"../x", "/etc/passwd", "a/../../b", "a//b", "Models/.", "a\\b", "", "Sprites/a b.png"})
        EXPECT_FALSE(OutputFolder::IsSafeRelativePath(bad)) << bad;
    // Dots and hyphens within a name are allowed, so a check that refused every dot would turn
    // away real resources.
    for (const char* good : {"Models/road.glb", "Schemes/scheme.store.json", "Fonts/DejaVuSans-Bold.ttf"})
        EXPECT_TRUE(OutputFolder::IsSafeRelativePath(good)) << good;
    OutputFolder out(ContentTest::TempDir("paths"), true);
    // A bad path must be refused with an exception and not skipped quietly, so a caller of Write
    // cannot take it for written.
    EXPECT_THROW(out.Write("../escape.txt", std::string("x")), std::invalid_argument);
}

}  // namespace
