// Rendering configurations and the services' settings files: written through the records the
// game reads, and a bad source stopped with the file and the field named.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "test_support.h"
#include "tools/content/content_error.h"

namespace {

namespace fs = std::filesystem;
using Tolvar::Tools::BuildContent;
using Tolvar::Tools::ContentError;

// Makes the parent folders first, because the cases start from an empty source folder and opening
// a file does not create them. The stream closes at the end of its statement, so the text is
// complete when the build reads it.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

}  // namespace

TEST(ServiceContent, TheContentsConfigurationsAndSettingsAreWritten) {
    const fs::path& built = ContentTest::BuiltResources();
    const nlohmann::json low = nlohmann::json::parse(ContentTest::ReadText(built / "Pipelines/4_low.json"));
    EXPECT_EQ(low["$type"], "Tolvar.Managers.RenderPipeline");
    EXPECT_EQ(low["shadows"], false);
    EXPECT_EQ(low["particles"], false);
    // A service's settings come out under a prefixed name, so rewards becomes
    // Settings/settings.rewards.yaml.
    for (const char* name : {"rewards", "present", "analytics", "backend", "desktop"})
        EXPECT_TRUE(fs::exists(built / ("Settings/settings." + std::string(name) + ".yaml"))) << name;
    // Written in full: the defaults the source left out are there too.
    EXPECT_NE(ContentTest::ReadText(built / "Settings/settings.backend.yaml").find("maxBytes: 65536"),
              std::string::npos);
}

// Unlike the level cases, each source folder here holds nothing but the one bad file, so the build
// must report that file before it misses any other content.
TEST(ServiceContent, BadSourcesNameTheFileAndTheField) {
    // Misspelt names count as errors and are not skipped: shadow for shadows, stepRewardCurency
    // for stepRewardCurrency. Others break a limit, such as a renderScale of 3 where 2 is the
    // most, or repeat an id used by an earlier event.
    const struct {
        const char* file;
        const char* text;
        const char* field;
        const char* problem;
    } cases[] = {
        {"pipelines/0_a.yaml", "renderScale: 3\n", "renderScale", "between 0.25 and 2"},
        {"pipelines/0_a.yaml", "shadow: true\n", "shadow", "stores no value"},
        {"pipelines/0_a.yaml", "msaaSamples: 3\n", "msaaSamples", "0, 2, 4 or 8"},
        {"pipelines/0.a.yaml", "shadows: true\n", "", "file name"},
        {"services/rewards.yaml", "timeBetweenSteps: 0\nstepValues: [{stepRewardCurrency: 1}]\n",
         "timeBetweenSteps", "at least 1 second"},
        {"services/rewards.yaml", "timeBetweenSteps: 60\nstepValues: [{stepRewardCurency: 1}]\n",
         "stepValues[0].stepRewardCurency", "no such member"},
        {"services/present.yaml", "values: []\n", "values", "at least one"},
        {"services/analytics.yaml", "events: [{id: a, name: A}, {id: a, name: B}]\n", "events[1].id",
         "earlier"},
        {"services/backend.yaml", "basement: \"http://api.example.com\"\n", "basement", "https"},
        {"services/backend.yaml", "token: abc\n", "token", "21 letters"},
        {"services/desktop.yaml", "store: {products: [{id: a, title: \"A|B\", price: \"$1\"}]}\n",
         "store.products[0].title", "'|'"},
        {"services/prices.yaml", "a: 1\n", "", "expected analytics.yaml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        // TempDir empties its folder on every call, so neither a source nor an output of the
        // previous case is left over.
        const fs::path content = ContentTest::TempDir("svc_src"), out = ContentTest::TempDir("svc_out");
        Write(content / c.file, c.text);
        try {
            BuildContent({content, out, true});
            ADD_FAILURE() << "accepted a bad source";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // Only the last part of the path is looked for, "0_a.yaml" for pipelines/0_a.yaml, so
            // the message may show the path in any form.
            EXPECT_NE(message.find(fs::path(c.file).filename().string()), std::string::npos) << message;
            // The field is a full path with list positions counted from 0, such as
            // store.products[0].title, and is empty when the file name itself is wrong.
            EXPECT_EQ(e.field, c.field) << message;
            // A fragment is compared, so the rest of the wording can change without breaking the
            // test.
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}
