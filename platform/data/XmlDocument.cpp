#include "platform/data/XmlDocument.h"

#include <pugixml.hpp>

#include <algorithm>

namespace platform {

namespace {

int lineAt(std::string_view text, std::ptrdiff_t offset) {
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Deeper than any file of ours nests; the tree is built, searched and freed by recursion, and a
// runaway file must not exhaust the stack.
constexpr int kMaxDepth = 200;

// Lines of elements met in document order, counted on from the last one, so that a big file is
// counted through once.
struct LineCounter {
    std::string_view text;
    std::ptrdiff_t at = 0;
    int line = 1;
    int lineOf(std::ptrdiff_t offset) {
        offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
        if (offset < at) return lineAt(text, offset);
        line += static_cast<int>(std::count(text.begin() + at, text.begin() + offset, '\n'));
        at = offset;
        return line;
    }
};

// False when the element nests deeper than kMaxDepth.
bool convert(const pugi::xml_node& node, LineCounter& lines, int depth, XmlElement& e) {
    if (depth > kMaxDepth) return false;
    e.name = node.name();
    e.line = lines.lineOf(node.offset_debug());
    for (const pugi::xml_attribute& a : node.attributes())
        e.attributes.emplace_back(a.name(), a.value());
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        e.children.emplace_back();
        if (!convert(child, lines, depth + 1, e.children.back())) return false;
    }
    return true;
}

// The line of the first element deeper than kMaxDepth.
int tooDeepAt(pugi::xml_node root, std::string_view text) {
    struct Finder : pugi::xml_tree_walker {
        std::ptrdiff_t offset = -1;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element || depth() < kMaxDepth) return true;
            offset = node.offset_debug();
            return false;
        }
    } finder;
    root.traverse(finder);
    return lineAt(text, finder.offset);
}

void collect(const XmlElement& e, std::string_view name, std::vector<const XmlElement*>& out) {
    for (const XmlElement& child : e.children) {
        if (child.name == name) out.push_back(&child);
        collect(child, name, out);
    }
}

} // namespace

const std::string* XmlElement::attribute(std::string_view attributeName) const {
    for (auto& [key, value] : attributes) {
        if (key == attributeName) return &value;
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::descendants(std::string_view elementName) const {
    std::vector<const XmlElement*> out;
    collect(*this, elementName, out);
    return out;
}

XmlParse parseXml(std::string_view text) {
    XmlParse result;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = parsed.description();
        result.line = lineAt(text, parsed.offset);
        return result;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        result.error = "there is no element";
        result.line = 1;
        return result;
    }
    LineCounter lines{text};
    XmlElement tree;
    if (!convert(root, lines, 0, tree)) {
        result.error = "elements nest more than " + std::to_string(kMaxDepth) + " deep";
        result.line = tooDeepAt(root, text);
        return result;
    }
    result.root = std::move(tree);
    return result;
}

} // namespace platform
