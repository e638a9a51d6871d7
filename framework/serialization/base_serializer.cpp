/*
 * Reads object references stored as JSON objects with a "path" member, either a single one or an
 * array of them.
 */
#include "framework/serialization/base_serializer.h"

namespace Tolvar {

void BaseSerializer::ReadPath(JsonFields& f, const char* name, Path& out) {
    f.Object(name, [&](JsonFields& p) { p.Field("path", out.path); });
}

void BaseSerializer::ReadPaths(JsonFields& f, const char* name, std::vector<Path>& out) {
    f.Array<Path>(name, out, [](JsonFields& p, Path& item) { p.Field("path", item.path); });
}

}  // namespace Tolvar
