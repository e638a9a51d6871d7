/*
 * Turns each source under pipelines/ into one JSON asset: the fields are read into a record,
 * checked, and written out with a class tag. A value that fails the check throws before its file
 * is written.
 */
#include "tools/content/pipeline_source.h"

#include <nlohmann/json.hpp>

#include "framework/managers/render_pipeline_record.h"
#include "tools/content/content_error.h"
#include "tools/content/source_files.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

void BuildPipelines(const std::filesystem::path& contentDir, OutputFolder& out) {
    const std::vector<SourceFile> sources = ListSources(contentDir, "pipelines");
    // An absent folder passes here; only an existing one without sources is an error.
    if (std::filesystem::is_directory(contentDir / "pipelines") && sources.empty())
        throw ContentError("pipelines/", "", "holds no configuration; the renderer needs at least one");
    for (const SourceFile& src : sources) {
        SourceFields f = SourceFields::Load(src.path.string(), src.displayName);
        StoredValues<Managers::RenderPipelineRecord> values;
        values.Read(f, "a rendering configuration");
        try {
            values.Values().Check(src.displayName);
        } catch (const DataError& e) {
            // Rethrown to add the source's name to the failing field and problem.
            throw ContentError(src.displayName, e.FieldName(), e.Problem());
        }
        nlohmann::json j = {{"$type", "Tolvar.Managers.RenderPipeline"}};
        j.update(values.ToJson());
        out.Write("Pipelines/" + src.stem + ".json", j.dump(2) + "\n");
    }
}

}  // namespace Tolvar::Tools
