/*
 * Gathers what the scene and template files need from the game's language files, then checks those
 * files against it. Each JSON document that parses is walked once, filling one shared Found with
 * the keys in use, the language files named and the language codes. The language files are parsed
 * only after that, since a key in one scene may rely on a manager in another. Findings come back
 * as a list of problems, placed at a line of the XML or at the JSON value that uses the key.
 */
#include "app/LanguageCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/data/JsonDocument.h"
#include "platform/data/XmlDocument.h"

namespace ragride {

namespace {

namespace fs = std::filesystem;
using platform::JsonDocument;
using platform::JsonView;
using platform::Problem;
using platform::Problems;

// One use of a key, with the place to report if a word is missing. The file is borrowed, so its
// document must stay alive until the last problem is made.
struct KeyUse {
    std::string key;
    const JsonDocument* file;
    std::string pointer;
};

// What all documents together ask for. Keys keep their repeats so that each use is reported at its
// own place, while the set makes a language file named by several scenes be checked once.
struct Found {
    std::vector<KeyUse> keys;
    std::set<std::string> languageFiles;
    std::vector<std::string> tags;
};

// A component entry's name without its index: "LocaleString[1]" is a LocaleString too.
bool isType(const std::string& key, std::string_view type) {
    // The character after the type must be '[' or the end, so "LocaleStrings" is no LocaleString.
    // The size test comes first to keep the index in range.
    if (key.size() < type.size() || key.compare(0, type.size(), type) != 0) return false;
    return key.size() == type.size() || key[type.size()] == '[';
}

void walk(JsonView v, const std::string& pointer, const JsonDocument& doc, Found& found) {
    if (v.isArray()) {
        for (std::size_t i = 0; i < v.size(); ++i)
            walk(v[i], platform::pointerChild(pointer, i), doc, found);
        return;
    }
    if (!v.isObject()) return;
    for (auto& [key, value] : v.members()) {
        std::string at = platform::pointerChild(pointer, key);
        if (value.isObject() && isType(key, "LocaleString") && value["Key"].isString() &&
            !value["Key"].string().empty()) // a template's label waits for its key
            found.keys.push_back({value["Key"].string(), &doc, platform::pointerChild(at, "Key")});
        if (value.isObject() && isType(key, "LocalizationManager")) {
            if (value["languageFile"].isString()) found.languageFiles.insert(value["languageFile"].string());
            JsonView tags = value["tags"];
            for (std::size_t i = 0; i < tags.size() && tags.isArray(); ++i)
                if (tags[i].isString()) found.tags.push_back(tags[i].string());
        }
        // The menu names each level and vehicle of the game scene's spawners by its template name.
        for (auto [type, list] :
             {std::pair{"LevelManager", "levels"}, std::pair{"TransportManager", "transport"}}) {
            if (!value.isObject() || !isType(key, type) || !value[list].isArray()) continue;
            JsonView names = value[list];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i].isString())
                    found.keys.push_back({names[i].string(), &doc,
                                          platform::pointerChild(platform::pointerChild(at, list), i)});
            }
        }
        // The descent goes on into matched components too, so a label nested inside another
        // component is still found.
        walk(value, at, doc, found);
    }
}

std::vector<fs::path> jsonFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(folder, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

Problems checkLanguage(const fs::path& assets) {
    Problems problems;
    Problems ignored; // the JSON files' own problems are the scene check's to report
    // Held by pointer because the uses in found keep the documents' addresses, which must not move
    // as the vector grows.
    std::vector<std::unique_ptr<JsonDocument>> docs;
    Found found;
    for (const char* folder : {"scenes", "templates"}) {
        for (auto& path : jsonFiles(assets / folder)) {
            auto doc =
                std::make_unique<JsonDocument>(path, fs::relative(path, assets).generic_string(), ignored);
            if (doc->ok()) walk(doc->root(), "", *doc, found);
            docs.push_back(std::move(doc));
        }
    }
    // Without a language file there is nothing to check the keys against: the first use stands for
    // all of them in a single problem, and no keys at all means no problem.
    if (found.languageFiles.empty()) {
        if (!found.keys.empty()) {
            const KeyUse& k = found.keys.front();
            problems.push_back(k.file->problem(
                k.pointer, "", "",
                "labels use language keys, but no scene has a LocalizationManager with a languageFile"));
        }
        return problems;
    }
    std::vector<std::string> tags = found.tags;
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    if (tags.empty()) tags = {"EN", "RU"};

    for (const std::string& name : found.languageFiles) {
        std::ifstream in(assets / name, std::ios::binary);
        if (!in) {
            problems.push_back(Problem{name, 0, 0, "", "", "the language file cannot be read"});
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        platform::XmlParse xml = platform::parseXml(text.str());
        if (!xml.root) {
            problems.push_back(Problem{name, xml.line, 0, "", "", "not well-formed XML: " + xml.error});
            continue;
        }
        if (xml.root->name != "Data") {
            problems.push_back(Problem{name, xml.root->line, 0, "", "",
                                       "the root element is <" + xml.root->name + ">, not <Data>"});
            continue;
        }
        std::map<std::string, std::map<std::string, int>> words; // code → key → line
        for (const std::string& code : tags) {
            // Indexing makes an entry even for a language with no elements, so the checks below
            // see it as empty rather than absent.
            auto& mine = words[code];
            for (const platform::XmlElement* e : xml.root->descendants(code)) {
                const std::string* key = e->attribute("Key");
                const std::string* word = e->attribute("Word");
                if (!key || !word) {
                    problems.push_back(Problem{name, e->line, 0, "", "",
                                               "an entry of " + code + " has no " + (key ? "Word" : "Key") +
                                                   "; the game stops reading the file here"});
                    continue;
                }
                // An empty word is reported but its key is still stored, so it isn't reported
                // again as missing.
                if (word->empty())
                    problems.push_back(Problem{name, e->line, 0, "", "",
                                               "the word for '" + *key + "' in " + code + " is empty"});
                if (!mine.emplace(*key, e->line).second)
                    problems.push_back(Problem{name, e->line, 0, "", "",
                                               "the key '" + *key + "' is used twice in " + code +
                                                   "; the game stops reading the file here"});
            }
        }
        for (auto& [code, keys] : words) {
            for (auto& [key, line] : keys) {
                for (const std::string& other : tags) {
                    if (!words[other].contains(key))
                        problems.push_back(
                            Problem{name, line, 0, "", "",
                                    "the key '" + key + "' has a word in " + code + " but none in " + other});
                }
            }
        }
        // Every use is checked in every language, so a key missing from both EN and RU gives two
        // problems at the same JSON value.
        for (const KeyUse& use : found.keys) {
            for (const std::string& code : tags) {
                if (!words[code].contains(use.key))
                    problems.push_back(use.file->problem(use.pointer, "", "",
                                                         "the key '" + use.key + "' has no word in " + code +
                                                             " (" + name + ")"));
            }
        }
    }
    return problems;
}

} // namespace ragride
