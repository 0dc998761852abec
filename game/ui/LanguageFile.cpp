/*
 * Parses the text once, then walks the tree once per code, filling that code's map. Every failure
 * returns the partly filled result, so a caller has to look at `problem` to tell a full load from
 * a partial one.
 */
#include "game/ui/LanguageFile.h"

#include "platform/data/XmlDocument.h"

namespace ragride {

LanguageLoad loadLanguageFile(std::string_view text, const std::vector<std::string>& tags) {
    LanguageLoad out;
    platform::XmlParse xml = platform::parseXml(text);
    if (!xml.root) {
        out.problem = "not well-formed XML: " + xml.error;
        out.line = xml.line;
        return out;
    }
    for (const std::string& code : tags) {
        // Has to come before the indexing below, which creates the entry and would make each code
        // look like a repeat.
        if (out.languages.contains(code)) {
            out.problem = "the language " + code + " is listed twice";
            return out;
        }
        // A code without entries in the file still gets an empty map.
        WordMap& words = out.languages[code];
        if (xml.root->name != "Data") {
            out.problem = "the root element is <" + xml.root->name + ">, not <Data>";
            out.line = xml.root->line;
            return out;
        }
        for (const platform::XmlElement* entry : xml.root->descendants(code)) {
            const std::string* key = entry->attribute("Key");
            const std::string* word = entry->attribute("Word");
            if (!key || !word) {
                out.problem = "an entry of " + code + " has no " + (key ? "Word" : "Key");
                out.line = entry->line;
                return out;
            }
            // `emplace` does not overwrite, so the first word for a repeated key stays in the
            // result.
            if (!words.emplace(*key, *word).second) {
                out.problem = "the key '" + *key + "' is used twice in " + code;
                out.line = entry->line;
                return out;
            }
        }
    }
    return out;
}

} // namespace ragride
