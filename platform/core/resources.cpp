#include "platform/core/resources.h"

#include <map>
#include <memory>

namespace platform {
namespace {

struct Parsed {
    std::unique_ptr<ResourceScript> script;  // null: does not parse
    std::string error;                       // why not: "line <n>: <reason>"
};

struct Registry {
    std::map<std::string, std::string> files;
    std::map<std::string, Parsed> parsed;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool is_script(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".rc") == 0;
}

const Parsed& parsed_script(const std::string& name, const std::string& text) {
    auto& parsed = registry().parsed;
    auto it = parsed.find(name);
    if (it == parsed.end()) {
        Parsed p{std::make_unique<ResourceScript>(), ""};
        if (!parse_rc(text, *p.script, p.error)) p.script.reset();
        it = parsed.emplace(name, std::move(p)).first;
    }
    return it->second;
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

const DialogTemplate* find_dialog_template(int id, std::string& why) {
    for (const auto& [name, text] : registry().files) {
        if (!is_script(name)) continue;
        const Parsed& parsed = parsed_script(name, text);
        if (!parsed.script) {
            // A broken script makes every dialog fail.
            why = name + " " + parsed.error;
            return nullptr;
        }
        for (const DialogTemplate& d : parsed.script->dialogs)
            if (d.id == id) return &d;
    }
    why = "no script of the program defines it";
    return nullptr;
}

}  // namespace platform
