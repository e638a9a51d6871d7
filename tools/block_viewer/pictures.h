#pragma once
// Offscreen pictures of the stage's subjects: one framed subject, or a contact sheet of several
// (a grid of tiles, each with the subject's name under it, and a title line).
#include <string>
#include <vector>

#include "engine/core/texture.h"

namespace Engine {
class RenderSystem;
}

namespace Tolvar::Tools {

class BlockStage;

struct SheetOptions {
    int tileWidth = 360;
    int tileHeight = 250;
    int labelHeight = 38;
    int columns = 0;  // 0: about as many as rows, at most 4
    int gap = 16;
    int margin = 28;
    int headerHeight = 64;
    std::string title = "Block library";
};

// The subject's name as a label: "Data/Blocks/Base/Block.4" -> "Base / Block.4".
std::string SubjectLabel(const std::string& path);

// The stage's current subject framed in a width x height picture, its name in a strip of
// `labelHeight` pixels along the bottom (0: none).
bool RenderSubject(BlockStage& stage, Engine::RenderSystem& renderer, int width, int height, int labelHeight,
                   Engine::Texture& out);

// Every path shown in turn (and released again) into one sheet. ViewerError for a bad path.
bool RenderContactSheet(BlockStage& stage, Engine::RenderSystem& renderer,
                        const std::vector<std::string>& paths, const SheetOptions& options,
                        Engine::Texture& out);

}  // namespace Tolvar::Tools
