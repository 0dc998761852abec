/*
 * Reads templates on demand and keeps one entry per name with its state, so a later lookup gets
 * the same outcome without reading the file again. The lookups go through entry(), which calls
 * read(), whose TreeReader calls back into forPlacement() and forLink() for the templates this one
 * needs. loading_ tracks that recursion, and the Loading state marks an entry met again before it
 * is done. Placing needs a finished original to copy; linking needs only an address, so it also
 * accepts the partial root.
 */
#include "platform/data/TemplateLibrary.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Suggest.h"
#include "platform/data/TreeReader.h"

namespace fs = std::filesystem;

namespace platform {

std::string checkTemplateName(std::string_view name) {
    if (name.empty()) return "a template name cannot be empty";
    if (name.front() == '/' || name.back() == '/')
        return "a template name is a relative path like \"figures/stickman\"";
    // entry() adds the extension itself, so "a.json" would look for "a.json.json".
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") return "a template name has no \".json\"";
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view step =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (step.empty() || step == "." || step == "..")
            return "a template name cannot have empty, \".\" or \"..\" steps";
        if (step.find('\\') != std::string_view::npos || step.find('\0') != std::string_view::npos)
            return "a template name cannot hold \"\\\"";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return "";
}

TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry, fs::path folder, std::string filePrefix,
                                 Log* log)
    : registry_(registry), folder_(std::move(folder)), prefix_(std::move(filePrefix)), log_(log) {}

TemplateLibrary::~TemplateLibrary() = default;

void TemplateLibrary::record(const Problems& found) {
    for (auto& p : found) {
        problems_.push_back(p);
        if (log_) log_->error(p.text());
    }
}

TemplateLibrary::Entry& TemplateLibrary::entry(const std::string& name, std::string* text) {
    // Without text an earlier outcome stands, even Loading, which keeps a cycle from recursing for
    // ever. With text the entry is started afresh.
    if (!text) {
        if (auto it = entries_.find(name); it != entries_.end()) return it->second;
    }
    // References into a map survive insertions, so e stays valid while nested reads add entries.
    Entry& e = entries_[name];
    // Puts the state back to Loading and destroys the former root, if there was one.
    e = Entry{};
    std::string file = prefix_ + name + ".json";
    fs::path path = folder_ / (name + ".json");
    std::error_code ec;
    if (!text && !fs::is_regular_file(path, ec)) {
        // A missing file is not recorded as a problem here; whoever asked gets the reason from
        // whyUnusable().
        e.state = State::Missing;
        return e;
    }
    Problems found;
    JsonDocument document =
        text ? JsonDocument::fromText(std::move(*text), file, found) : JsonDocument(path, file, found);
    if (document.ok()) {
        loading_.push_back(name);
        read(name, e, document);
        loading_.pop_back();
    } else {
        e.state = State::Broken;
    }
    // Problems of templates read along the way were recorded first; this one's follow.
    record(found);
    return e;
}

void TemplateLibrary::read(const std::string& name, Entry& e, const JsonDocument& document) {
    Problems found;
    {
        TreeReader reader(document, registry_, this, found);
        SceneObject* root = reader.readTop(json_detail::lib(document.value()), "");
        // Set only once the objects exist. Field links made during finish() may take this root,
        // while a template that places itself during readTop() still finds nothing to copy.
        e.partial = root;
        reader.finish();
        e.partial = nullptr;
        // Otherwise the reader still owns the objects, and they go with it at the end of this
        // block.
        if (root && !reader.failed()) {
            auto tops = reader.take();
            e.root = std::move(tops.front());
        }
    }
    // A broken link target makes this template broken too. One still Loading does not count, which
    // is what lets two templates link to each other.
    for (auto& linked : e.linked) {
        auto it = entries_.find(linked);
        if (it != entries_.end() && it->second.state == State::Broken)
            found.push_back(Problem{prefix_ + name + ".json", 0, 0, "", "",
                                    "links to the template \"" + linked + "\", which has problems"});
    }
    e.state = e.root && found.empty() ? State::Ready : State::Broken;
    if (e.state == State::Broken) e.root.reset();
    record(found);
}

std::string TemplateLibrary::whyUnusable(const std::string& name, const Entry& e) const {
    switch (e.state) {
    case State::Missing:
        return "there is no template \"" + name + "\" (no file " + prefix_ + name + ".json)" +
               didYouMean(name, available());
    case State::Broken:
        return "the template \"" + name + "\" has problems";
    case State::Loading: {
        std::string chain;
        // The chain starts at the name itself: with loading_ holding level, car, wheel and the
        // name car, it reads "car -> wheel -> car".
        auto from = std::find(loading_.begin(), loading_.end(), name);
        for (auto it = from; it != loading_.end(); ++it)
            chain += *it + " -> ";
        return "the template \"" + name + "\" places itself: " + chain + name;
    }
    case State::Ready:
        break;
    }
    return "";
}

const SceneObject* TemplateLibrary::forPlacement(std::string_view name, std::string& why) {
    if (std::string bad = checkTemplateName(name); !bad.empty()) {
        why = bad + ", not \"" + std::string(name) + "\"";
        return nullptr;
    }
    std::string key(name);
    Entry& e = entry(key);
    if (e.state == State::Ready) return e.root.get();
    why = whyUnusable(key, e);
    return nullptr;
}

SceneObject* TemplateLibrary::forLink(std::string_view name, std::string& why) {
    if (std::string bad = checkTemplateName(name); !bad.empty()) {
        why = bad + ", not \"" + std::string(name) + "\"";
        return nullptr;
    }
    std::string key(name);
    // Links are noted on the innermost template being read, for the check at the end of read().
    // With loading_ empty, as for a scene file, there is no template to note them on.
    if (!loading_.empty()) {
        Entry& outer = entries_[loading_.back()];
        if (std::find(outer.linked.begin(), outer.linked.end(), key) == outer.linked.end())
            outer.linked.push_back(key);
    }
    Entry& e = entry(key);
    if (e.state == State::Ready) return e.root.get();
    // This is the same object that read() moves into e.root on success, so the address does not
    // change.
    if (e.state == State::Loading && e.partial) return e.partial;
    why = e.state == State::Loading ? "the template \"" + key + "\" is still being read where it is linked to"
                                    : whyUnusable(key, e);
    return nullptr;
}

const SceneObject* TemplateLibrary::find(std::string_view name) {
    std::string why;
    return forPlacement(name, why);
}

SceneObject* TemplateLibrary::instantiate(std::string_view name, Scene& scene, Vec3 position,
                                          float rotation) {
    std::string why;
    const SceneObject* t = forPlacement(name, why);
    if (!t) {
        scene.engine().log().info("skipped a spawn: " + why);
        return nullptr;
    }
    return &scene.instantiate(*t, position, rotation);
}

std::size_t TemplateLibrary::loadAll() {
    std::size_t ready = 0;
    for (auto& name : available()) {
        if (entry(name).state == State::Ready) ++ready;
    }
    return ready;
}

std::vector<std::string> TemplateLibrary::available() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return out;
    // An error ends the walk quietly, keeping what was found so far.
    for (auto it = fs::recursive_directory_iterator(folder_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path relative = it->path().lexically_relative(folder_);
        // "figures/stickman.json" becomes "figures/stickman", with forward slashes on every
        // platform.
        relative.replace_extension();
        out.push_back(relative.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string TemplateLibrary::nameOf(const SceneObject* object) const {
    if (!object) return "";
    // A linear search by address. partial is compared too, so a template still being read already
    // has its name.
    for (auto& [name, e] : entries_) {
        if (e.root.get() == object || (e.partial && e.partial == object)) return name;
    }
    return "";
}

const SceneObject* TemplateLibrary::addFromText(const std::string& name, std::string text) {
    // Text with problems also replaces the former template, and the result is then nullptr.
    Entry& e = entry(name, &text);
    return e.state == State::Ready ? e.root.get() : nullptr;
}

} // namespace platform
