#pragma once
// A text (or raw bytes) resource: .txt .json .yaml .yml .bytes files loaded as they are.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/asset.h"

namespace Engine {

class TextAsset : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string content) : text(std::move(content)) {}

    const std::string& Text() const { return text; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }

private:
    std::string text;  // the file's bytes unchanged (no encoding conversion)
};

}  // namespace Engine
