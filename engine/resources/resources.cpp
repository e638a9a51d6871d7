/*
 * Maps extensionless paths to files under one root and keeps the assets loaded from them in one
 * process-wide State. Load, LoadAll and LoadParts all go through LoadEntry, which registers the
 * built-in loaders and scans the tree when needed, looks in the cache, and otherwise picks a file
 * by type, runs its loader and stores the result. Loaders may call back into the store, so an
 * entry is cached only once complete, and a set of keys in progress catches cycles. Entries own
 * their assets until UnloadAll, SetRoot or Reset destroys them; Rescan only renews the file index.
 */
#include "engine/resources/resources.h"

#include <cxxabi.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSidecarSuffix = ".sprite.json";

struct Loader {
    std::type_index type;
    std::string typeName;
    ResourceLoadFn load;
    ResourcePartsFn parts;
};

// One (resource path, type) pair once loaded.
struct Entry {
    std::unique_ptr<Asset> owned;  // the main asset when it is not a part
    // Points into `owned` or at the first of `parts`; null when the loader produced neither.
    Asset* main = nullptr;
    std::vector<std::unique_ptr<Asset>> parts;
    // Borrowed pointers into `parts`, which therefore must live exactly as long as this map.
    std::map<std::string, Asset*, std::less<>> partsByName;
};

using Key = std::pair<std::string, std::type_index>;
using KeyView = std::pair<std::string_view, std::type_index>;

// Lets a cached Load find its entry from a string_view without building a string.
struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // Paths decide first and types break ties, so one path can hold a separate entry for each
        // type that reads it.
        const std::string_view as = a.first, bs = b.first;
        return as != bs ? as < bs : a.second < b.second;
    }
};

struct State {
    std::string root;
    bool scanned = false;
    // Resource path -> file names relative to the root (with extension), in name order.
    std::map<std::string, std::vector<std::string>, std::less<>> index;
    bool builtinsRegistered = false;
    // Types in order of first registration, which is the order LoadParts reports them in.
    std::vector<std::type_index> typeOrder;
    // Per type: (extension, loader) in registration order.
    std::map<std::type_index, std::vector<std::pair<std::string, std::shared_ptr<const Loader>>>> loaders;
    // A map keeps its nodes in place, so the Entry pointers LoadEntry returns survive later
    // insertions, though not a clear.
    std::map<Key, Entry, KeyLess> cache;
    // Keys whose loader is running now; meeting one again means a dependency cycle.
    std::set<Key, KeyLess> loading;
    std::set<std::type_index> warnWhenMissing;
    std::set<Key, KeyLess> warnedMissing;  // (path with part, type) already reported
};

State& S() {
    // Built on first call, so code that registers loaders during static initialisation finds it
    // ready.
    static State state;
    return state;
}

void EnsureBuiltins() {
    State& s = S();
    if (s.builtinsRegistered)
        return;
    // Set before the call because RegisterLoader itself calls EnsureBuiltins while the flag is
    // false; setting it afterwards would recurse without end.
    s.builtinsRegistered = true;
    RegisterBuiltinResourceLoaders();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only `text` is lowered, so `suffix` must already be lower case.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && Lower(text.substr(text.size() - suffix.size())) == suffix;
}

std::string_view TrimSlashes(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return path;
}

// "a/b.c.png" -> stem "a/b.c", extension ".png".
void SplitFile(const std::string& relative, std::string& stem, std::string& extension) {
    const size_t slash = relative.rfind('/');
    const size_t dot = relative.rfind('.');
    // A dot counts only inside the last component and not as its first character: "a.b/c" and
    // "a/.b" have no extension. Without a slash, npos + 1 wraps to 0, so the same test covers a
    // leading dot in ".b".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        stem = relative;
        extension.clear();
        return;
    }
    stem = relative.substr(0, dot);
    // Only the extension is lowered; the stem keeps its case, so resource paths are
    // case-sensitive.
    extension = Lower(relative.substr(dot));
}

// Without SetRoot, $TOLVAR_RESOURCE_ROOT names the folder.
void EnsureRoot() {
    State& s = S();
    if (!s.root.empty())
        return;
    if (const char* env = std::getenv("TOLVAR_RESOURCE_ROOT"); env && *env)
        s.root = env;
}

void EnsureScanned() {
    State& s = S();
    if (s.scanned)
        return;
    // Set even if the scan finds no usable root, so a bad folder is reported once and not on every
    // lookup; SetRoot, Rescan or Reset allows another try.
    s.scanned = true;
    s.index.clear();
    EnsureRoot();
    if (s.root.empty())
        return;
    std::error_code ec;
    if (!fs::is_directory(s.root, ec)) {
        Log::Warning("Resource root ", s.root, " is not a folder");
        return;
    }
    for (fs::recursive_directory_iterator it(s.root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Names starting with a dot are left out, and such a folder is not entered, so nothing
        // below it is indexed either.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file())
            continue;
        // The generic form uses '/' on every platform, which the index keys and SplitFile rely on.
        const std::string relative = it->path().lexically_relative(s.root).generic_string();
        if (EndsWith(relative, kSidecarSuffix))
            continue;
        std::string stem, extension;
        SplitFile(relative, stem, extension);
        s.index[stem].push_back(relative);
    }
    // Directory iteration has no defined order; sorting makes FindFile choose the same file each
    // time.
    for (auto& [stem, files] : s.index) std::sort(files.begin(), files.end());
}

std::vector<uint8_t> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ResourceError(file, "cannot be opened for reading");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, and the clamp keeps that from becoming a huge size. An empty file
    // yields an empty vector, leaving it to the loader to accept or reject it.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw ResourceError(file, "could not be read completely");
    return bytes;
}

// The file of `stem` that type `type` reads, and its loader; false when there is none.
bool FindFile(std::string_view stem, std::type_index type, std::string& relative,
              std::shared_ptr<const Loader>& loader) {
    State& s = S();
    const auto files = s.index.find(stem);
    if (files == s.index.end())
        return false;
    const auto byType = s.loaders.find(type);
    if (byType == s.loaders.end())
        return false;
    // The extension loop is the outer one, so registration order outranks file name order: with
    // ".yaml" registered before ".json", the .yaml file wins although .json sorts first. Name
    // order matters only between files whose extensions differ in case, such as "a.PNG" and
    // "a.png".
    for (const auto& [extension, candidate] : byType->second)
        for (const std::string& file : files->second) {
            std::string fileStem, fileExtension;
            SplitFile(file, fileStem, fileExtension);
            if (fileExtension == extension) {
                relative = file;
                loader = candidate;
                return true;
            }
        }
    return false;
}

std::string LastComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Loads (once) the asset of `type` at `stem`; nullptr entry when there is no such file.
Entry* LoadEntry(std::string_view stem, std::type_index type) {
    EnsureBuiltins();
    EnsureScanned();
    State& s = S();
    // The cache is asked before the index, so a loaded asset stays available after its file is
    // removed and the tree rescanned.
    if (auto it = s.cache.find(KeyView{stem, type}); it != s.cache.end())
        return &it->second;
    Key key{std::string(stem), type};

    std::string relative;
    std::shared_ptr<const Loader> loader;
    if (!FindFile(stem, type, relative, loader))
        return nullptr;

    ResourceFile file;
    file.resourcePath = key.first;
    file.filePath = (fs::path(s.root) / relative).string();
    std::string ignored;
    SplitFile(relative, ignored, file.extension);

    // The entry enters the cache only after its loader returns, so a loader asking for its own key
    // arrives here and not in endless recursion. The same path under another type is a different
    // key and may be loaded from inside.
    if (s.loading.contains(key))
        throw ResourceError(file.filePath, "depends on itself while loading");
    s.loading.insert(key);
    // Clears the mark on every exit, including exceptions, so a failed load can be tried again. It
    // holds its own copy because `key` is moved into the cache before the guard is destroyed.
    struct Guard {
        Key key;
        ~Guard() { S().loading.erase(key); }
    } guard{key};

    const std::vector<uint8_t> bytes = ReadFile(file.filePath);
    // The span refers to the local `bytes`, so a loader must copy whatever its asset needs after
    // it returns.
    file.bytes = bytes;

    Entry entry;
    try {
        if (loader->parts)
            entry.parts = loader->parts(file);
        if (loader->load)
            entry.owned = loader->load(file);
    } catch (const ResourceError&) {
        // ResourceError is itself a std::exception, so this handler has to come first. It passes
        // the error on unchanged, which keeps the name of the file at fault when a dependency
        // failed; other exceptions get this file's name below.
        throw;
    } catch (const std::exception& e) {
        throw ResourceError(file.filePath, e.what());
    }
    for (size_t i = 0; i < entry.parts.size(); ++i) {
        Asset* part = entry.parts[i].get();
        if (!part)
            throw ResourceError(file.filePath, "loader returned an empty part");
        // The name is the key after '%', so every part needs one: an unnamed third part becomes
        // "part2".
        if (part->Name().empty())
            part->SetName("part" + std::to_string(i));
        part->SetPath(key.first + "%" + part->Name());
        // Two parts of one name could not be told apart by path, so the whole file is refused and
        // nothing of it is cached.
        if (!entry.partsByName.emplace(part->Name(), part).second)
            throw ResourceError(file.filePath,
                                "holds two " + loader->typeName + " parts named '" + part->Name() + "'");
    }
    if (entry.owned) {
        if (entry.owned->Name().empty())
            entry.owned->SetName(LastComponent(key.first));
        entry.owned->SetPath(key.first);
        // A main asset from `load` takes precedence over the first part, even when the file has
        // both.
        entry.main = entry.owned.get();
    } else if (!entry.parts.empty()) {
        entry.main = entry.parts.front().get();
    }
    // Moving the entry moves the owning pointers but not the assets, so `main` and `partsByName`
    // stay valid.
    return &s.cache.emplace(std::move(key), std::move(entry)).first->second;
}

// A miss of a marked type is a warning (once per path), of any other a debug line.
void ReportMissing(std::string_view path, std::type_index type, const std::string& why) {
    State& s = S();
    if (!s.warnWhenMissing.contains(type)) {
        Log::Debug("Resource ", path, ": ", why);
        return;
    }
    // `path` still includes any "%part", so two missing parts of one container are each reported.
    if (s.warnedMissing.contains(KeyView{path, type}))
        return;
    s.warnedMissing.emplace(std::string(path), type);
    const auto loaders = s.loaders.find(type);
    const std::string typeName = loaders != s.loaders.end() && !loaders->second.empty()
                                     ? loaders->second.front().second->typeName
                                     : Resources::DefaultTypeName(type);
    Log::Warning("Resource ", path, " (", typeName, ") is missing from ",
                 s.root.empty() ? std::string("<no resource root>") : s.root, ": ", why);
}

}  // namespace

// Looks on disk and not in the index, since sidecars are left out of the scan. An empty string
// means there is no such regular file.
std::string ResourceFile::SiblingPath(std::string_view suffix) const {
    const std::string candidate =
        (fs::path(Resources::Root()) / (resourcePath + std::string(suffix))).string();
    std::error_code ec;
    return fs::is_regular_file(candidate, ec) ? candidate : std::string();
}

void Resources::SetRoot(const std::string& folder) {
    // Cached entries are keyed by path relative to the root, so they would otherwise answer for
    // files of the old folder.
    UnloadAll();
    S().root = folder;
    S().scanned = false;
}

const std::string& Resources::Root() {
    EnsureRoot();
    return S().root;
}

void Resources::Rescan() {
    // Only marks the index as stale; the next lookup that needs it rebuilds it. Loaded assets and
    // their pointers are untouched.
    S().scanned = false;
}

void Resources::RegisterLoader(std::type_index type, std::string typeName,
                               std::vector<std::string> extensions, ResourceLoadFn load,
                               ResourcePartsFn loadParts) {
    State& s = S();
    // Built-ins first, so a module's registration for the same (type, extension) replaces them.
    if (!s.builtinsRegistered)
        EnsureBuiltins();
    // One Loader is shared by all the extensions of this call. FindFile hands out a shared_ptr
    // too, so replacing a loader while it runs does not destroy it.
    auto shared = std::make_shared<const Loader>(
        Loader{type, std::move(typeName), std::move(load), std::move(loadParts)});
    if (std::find(s.typeOrder.begin(), s.typeOrder.end(), type) == s.typeOrder.end())
        s.typeOrder.push_back(type);
    auto& list = s.loaders[type];
    for (std::string extension : extensions) {
        extension = Lower(extension);
        // An empty extension is left empty and matches files that have none.
        if (!extension.empty() && extension[0] != '.')
            extension.insert(extension.begin(), '.');
        auto same =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == extension; });
        // Replacing in place keeps the extension's position in the list, and with it its priority
        // in FindFile.
        if (same != list.end())
            same->second = shared;
        else
            list.emplace_back(extension, shared);
    }
}

bool Resources::HasLoader(std::type_index type, std::string_view extension) {
    EnsureBuiltins();
    const auto it = S().loaders.find(type);
    if (it == S().loaders.end())
        return false;
    // Case is ignored, but the dot is not added as in RegisterLoader: "png" does not match ".png".
    const std::string wanted = Lower(extension);
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& p) { return p.first == wanted; });
}

Asset* Resources::Load(std::string_view path, std::type_index type) {
    path = TrimSlashes(path);
    if (path.empty())
        return nullptr;
    const size_t separator = path.rfind('%');
    const std::string_view stem = separator == std::string_view::npos ? path : path.substr(0, separator);
    Entry* entry = LoadEntry(stem, type);
    if (!entry) {
        ReportMissing(path, type, "no file of that name that this type reads");
        return nullptr;
    }
    if (separator == std::string_view::npos)
        return entry->main;
    const auto part = entry->partsByName.find(path.substr(separator + 1));
    if (part == entry->partsByName.end()) {
        ReportMissing(path, type, "the file holds no part '" + std::string(path.substr(separator + 1)) + "'");
        return nullptr;
    }
    return part->second;
}

void Resources::WarnWhenMissing(std::type_index type) {
    S().warnWhenMissing.insert(type);
}

std::vector<Asset*> Resources::LoadAll(std::string_view folder, std::type_index type) {
    std::vector<Asset*> out;
    // ListFolder returns its own list, so loaders that touch the index do not disturb this loop. A
    // ResourceError from one file ends the whole call.
    for (const std::string& path : ListFolder(folder)) {
        const Entry* entry = LoadEntry(path, type);
        if (!entry)
            continue;
        // Once a file has parts, only they are returned; a separate main asset is then left out.
        if (entry->parts.empty()) {
            if (entry->main)
                out.push_back(entry->main);
        } else {
            for (const auto& part : entry->parts) out.push_back(part.get());
        }
    }
    return out;
}

std::vector<ResourcePart> Resources::LoadParts(std::string_view containerPath) {
    EnsureBuiltins();
    containerPath = TrimSlashes(containerPath);
    std::vector<ResourcePart> out;
    // A copy, because a loader run below may register a new type and reallocate the original.
    const std::vector<std::type_index> types = S().typeOrder;
    for (const std::type_index type : types) {
        Entry* entry = LoadEntry(containerPath, type);
        if (!entry)
            continue;
        // An entry exists only if a loader was registered for its type, so the list is not empty
        // here.
        const std::string typeName = S().loaders[type].front().second->typeName;
        if (entry->parts.empty() && entry->main)
            out.push_back({entry->main, type, typeName});
        for (const auto& part : entry->parts) out.push_back({part.get(), type, typeName});
    }
    return out;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) {
    EnsureScanned();
    folder = TrimSlashes(folder);
    std::vector<std::string> out;
    const State& s = S();
    if (folder.empty()) {
        for (const auto& [stem, files] : s.index) out.push_back(stem);
        return out;
    }
    // The trailing slash keeps "Models" from matching "Models2/x" or a file whose stem is "Models"
    // itself. Keys sharing a prefix are adjacent in the sorted map, so the walk can stop at the
    // first mismatch.
    const std::string prefix = std::string(folder) + "/";
    for (auto it = s.index.lower_bound(prefix); it != s.index.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

bool Resources::Exists(std::string_view path) {
    EnsureScanned();
    path = TrimSlashes(path);
    const size_t separator = path.rfind('%');
    if (separator != std::string_view::npos)
        path = path.substr(0, separator);
    // Any indexed file counts, even one that no loader reads, so Load can still return null for
    // it.
    return !path.empty() && S().index.find(path) != S().index.end();
}

void Resources::UnloadAll() {
    // Parts may point at other assets (a sprite at its texture): destroying in any order is
    // fine because assets never dereference each other on destruction.
    S().cache.clear();
    // Misses are reported afresh after an unload.
    S().warnedMissing.clear();
}

void Resources::Reset() {
    State& s = S();
    s.cache.clear();
    s.loading.clear();
    s.index.clear();
    s.root.clear();
    s.scanned = false;
    s.loaders.clear();
    s.typeOrder.clear();
    s.warnWhenMissing.clear();
    s.warnedMissing.clear();
    // The loaders were cleared above, so the built-in ones must be registered again on next use.
    s.builtinsRegistered = false;
}

std::string Resources::DefaultTypeName(std::type_index type) {
    // The class name without namespaces: Engine::Mesh -> "Mesh".
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is released with free; on failure the
    // pointer is null, which free accepts.
    std::free(demangled);
    // The last "::" outside template arguments: vector<Engine::Mesh> stays whole.
    size_t cut = 0;
    int depth = 0;
    // In "Engine::Mesh" the "::" starts at 6, so cut becomes 8 and "Mesh" remains. Writing the
    // bound as i + 1 avoids wrapping below zero for an empty name.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace Engine
