/*
 * Turns yaml-cpp's parse errors and a missing text resource into DataError, so callers handle one
 * error type that names the source.
 */
#include "framework/helpers/yaml.h"

#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"

namespace Tolvar {

YAML::Node Yaml::Parse(std::string_view text, std::string_view source) {
    try {
        // YAML::Exception is itself a std::exception, so its handler has to come first to keep the
        // "malformed" message.
        return YAML::Load(std::string(text));
    } catch (const YAML::Exception& error) {
        throw DataError(std::string(source), {}, std::string("malformed YAML: ") + error.what());
    } catch (const std::exception& error) {
        throw DataError(std::string(source), {}, std::string("unreadable YAML: ") + error.what());
    }
}

std::string Yaml::ReadResource(std::string_view path) {
    const auto* text = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!text) throw DataError(std::string(path), {}, "no such text resource");
    return text->Text();
}

}  // namespace Tolvar
