#include "platform/core/resources.h"

#include <map>
#include <memory>

namespace platform {
namespace {

struct Registry {
    std::map<std::string, std::string> files;
    std::map<std::string, std::unique_ptr<ResourceScript>> parsed;  // null: does not parse
};

Registry& registry() {
    static Registry r;
    return r;
}

bool is_script(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".rc") == 0;
}

const ResourceScript* parsed_script(const std::string& name, const std::string& text) {
    auto& parsed = registry().parsed;
    auto it = parsed.find(name);
    if (it == parsed.end()) {
        auto script = std::make_unique<ResourceScript>();
        std::string error;
        if (!parse_rc(text, *script, error)) script.reset();
        it = parsed.emplace(name, std::move(script)).first;
    }
    return it->second.get();
}

}  // namespace

bool register_resource_files(const ResourceFile* files, size_t count) {
    for (size_t k = 0; k < count; ++k)
        register_resource_text(files[k].name,
                               std::string(reinterpret_cast<const char*>(files[k].data), files[k].size));
    return true;
}

void register_resource_text(const std::string& name, const std::string& text) {
    registry().files[name] = text;
    registry().parsed.erase(name);
}

const std::string* resource_file(const std::string& name) {
    auto it = registry().files.find(name);
    return it == registry().files.end() ? nullptr : &it->second;
}

const DialogTemplate* find_dialog_template(int id) {
    for (const auto& [name, text] : registry().files) {
        if (!is_script(name)) continue;
        const ResourceScript* script = parsed_script(name, text);
        if (!script) return nullptr;  // a broken script makes every dialog fail
        for (const DialogTemplate& d : script->dialogs)
            if (d.id == id) return &d;
    }
    return nullptr;
}

}  // namespace platform
