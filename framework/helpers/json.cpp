/*
 * Holds the parts of the JSON helper that need no template: reporting a problem, parsing, reading
 * a text resource and logging. Parser exceptions leave here as DataError, so callers have one type
 * to catch.
 */
#include "framework/helpers/json.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"

namespace Tolvar {

bool JsonContext::Problem(const std::string& what) {
    ++problems;
    if (mode == JsonMode::Strict) throw DataError(source, path, what);
    Engine::Log::Error(source.empty() ? std::string("<text>") : source, ": field '", path, "': ", what,
                       " (left unchanged)");
    // Reached in Lenient mode only; false tells the calling reader not to store the value.
    return false;
}

nlohmann::json Json::Parse(std::string_view text, std::string_view source) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // Not only syntax: a number beyond double range ("1e400") is an out_of_range error.
        throw DataError(std::string(source), {}, std::string("malformed JSON: ") + error.what());
    } catch (const std::exception& error) {
        throw DataError(std::string(source), {}, std::string("unreadable JSON: ") + error.what());
    }
}

std::string Json::ReadResource(std::string_view path) {
    const auto* text = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!text) throw DataError(std::string(path), {}, "no such text resource");
    return text->Text();
}

// Defined here so that the templates in the header can log without including the log header.
void Json::LogError(const char* message) { Engine::Log::Error(message); }

}  // namespace Tolvar
