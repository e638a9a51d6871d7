#pragma once
// content/prefabs.yaml -> Prefabs/<path>.prefab: the framework's template JSON (an object tree of
// components). Stored values are accepted only for kinds the framework has a serializer for, and
// each value is checked against that kind's stored fields here, because the framework reads
// values leniently and would silently drop a misspelt one.
#include <filesystem>

#include "tools/content/output_folder.h"

namespace Tolvar::Tools {

void BuildTemplates(const std::filesystem::path& contentDir, OutputFolder& out);

}  // namespace Tolvar::Tools
