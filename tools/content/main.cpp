// tolvar_content <content folder> <resource folder>: builds every resource the game loads.
// tolvar_content --sheet <resource folder> <out.png>: one picture of every sprite, for review.
// tolvar_content --preview <model.glb> <out.png>: every piece of a model file, for review.
#include <cstdio>
#include <exception>

#include <string>
#include "tools/content/contact_sheet.h"
#include "tools/content/content_builder.h"
#include "tools/content/content_error.h"
#include "tools/content/model_preview.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--sheet") {
        try {
            std::printf("content: %d sprites on %s\n", Tolvar::Tools::WriteContactSheet(argv[2], argv[3]),
                        argv[3]);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "content: error: %s\n", e.what());
            return 1;
        }
    }
    if (argc == 4 && std::string(argv[1]) == "--preview") {
        try {
            std::printf("content: %d pieces on %s\n", Tolvar::Tools::WriteModelPreview(argv[2], argv[3]),
                        argv[3]);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "content: error: %s\n", e.what());
            return 1;
        }
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> <resource folder>\n", argv[0]);
        return 2;
    }
    try {
        const size_t n = Tolvar::Tools::BuildContent({argv[1], argv[2], false});
        std::printf("content: %zu files in %s\n", n, argv[2]);
        return 0;
    } catch (const Tolvar::Tools::ContentError& e) {
        std::fprintf(stderr, "content: error: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content: error: %s\n", e.what());
    }
    return 1;
}
