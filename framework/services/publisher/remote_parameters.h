#pragma once
// Remote parameters as the publisher's server sends them: a JSON document whose member
// "game_settings" is the object the game receives (RemoteParametersReceived). Servers often
// deliver nested arrays and objects as quoted text ("levels": "[1, 2]"), and sometimes the
// whole object so; those are turned back into plain JSON. Anything else is refused: text that
// is not JSON, a document that is not an object, no "game_settings", or one that is not an
// object. A refusal is logged naming the source and the field, and yields nothing.
#include <optional>
#include <string>
#include <string_view>

namespace Tolvar {

class RemoteParameters {
public:
    // The "game_settings" object as JSON text, or nothing (logged) when the document is refused.
    static std::optional<std::string> GameSettings(std::string_view document, std::string_view source);
    // Whether every member that names a field of the loaded "settings.application" asset has
    // that field's type (each misfit is logged with its field). Members naming no field, and a
    // build without the asset, fit.
    static bool FitsTheSettings(const std::string& settings, std::string_view source);
};

}  // namespace Tolvar
