#include "tools/content/content_builder.h"

#include "tools/content/block_source.h"
#include "tools/content/data_sources.h"
#include "tools/content/model_source.h"
#include "tools/content/output_folder.h"
#include "tools/content/sound_source.h"
#include "tools/content/sprite_source.h"

namespace Tolvar::Tools {

size_t BuildContent(const BuildOptions& options) {
    OutputFolder out(options.outputDir, options.quiet);
    const ModelCatalogue models = BuildModels(options.contentDir, out);
    BuildSprites(options.contentDir, out);
    BuildSounds(options.contentDir, out);
    BuildFonts(options.contentDir, out);
    BuildSchemes(options.contentDir, out);
    BuildMaterials(options.contentDir, out);
    BuildBlocks(options.contentDir, models, out);
    return out.Written().size();
}

}  // namespace Tolvar::Tools
