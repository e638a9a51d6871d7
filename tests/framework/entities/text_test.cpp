// Text nodes: template placeholders and the shown value.
#include "framework/entities/text.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace {

using Tolvar::Entities::Text;

// Checks how placeholders are filled and which text ends up in the engine's text components.
// Format is tested on its own with a table of patterns; the other tests go through a node, with
// interface text, with 3D text, and with neither.
TEST(TextNode, FormatTable) {
    struct Case {
        const char* pattern;
        std::vector<std::string> parameters;
        const char* expected;
    } cases[] = {
        {"{0} of {1}", {"3", "7"}, "3 of 7"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"level {0}, stars {2}", {"5"}, "level 5, stars {2}"},
        {"{x} {} {0", {"z"}, "{x} {} {0"},
        {"no placeholders", {"1"}, "no placeholders"},
    };
    // An index past the last parameter stays as written, as {2} does with one parameter, and so do
    // braces without a number or without an end.
    for (const Case& c : cases) EXPECT_EQ(Text::Format(c.pattern, c.parameters), c.expected) << c.pattern;
}

TEST(TextNode, SetDataShowsTheTemplateWithTheIntegers) {
    Engine::Scene scene;
    Engine::SceneObject& o = scene.CreateObject("label");
    o.AddComponent<Engine::Text>();
    Text& text = o.AddComponent<Text>();
    text.SetText("{0}/{1} {2}");
    EXPECT_EQ(text.GetText(), "{0}/{1} {2}");
    text.SetData(std::vector<int>{3, 7});
    EXPECT_EQ(text.GetValue(), "3/7 {2}");
    // The template is kept apart from the shown value, so filling in numbers does not destroy the
    // placeholders.
    EXPECT_EQ(text.parameter, "{0}/{1} {2}");

    Text& bare = scene.CreateObject("bare").AddComponent<Text>();
    bare.SetValue("x");
    // With no text component the value has nowhere to go, and reading it back gives an empty
    // string.
    EXPECT_EQ(bare.GetValue(), "");
}

}  // namespace

TEST(TextNode, WritesThreeDimensionalTextToo) {
    Engine::Scene scene;
    auto& o = scene.CreateObject("sign");
    auto& mesh = o.AddComponent<Engine::TextMesh>();
    auto& node = o.AddComponent<Tolvar::Entities::Text>();
    node.SetText("42 m");
    EXPECT_EQ(mesh.text, "42 m");
    EXPECT_EQ(node.GetValue(), "42 m");
    node.SetFade(0.25f);
    EXPECT_FLOAT_EQ(mesh.color.a, 0.25f);
    node.SetColor(Engine::Color::Red());
    EXPECT_EQ(node.GetColor(), Engine::Color::Red());
}
