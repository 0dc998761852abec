#include "platform/data/XmlDocument.h"

#include <pugixml.hpp>

#include <algorithm>

namespace platform {

namespace {

int lineAt(std::string_view text, std::ptrdiff_t offset) {
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

XmlElement convert(const pugi::xml_node& node, std::string_view text) {
    XmlElement e;
    e.name = node.name();
    e.line = lineAt(text, node.offset_debug());
    for (const pugi::xml_attribute& a : node.attributes())
        e.attributes.emplace_back(a.name(), a.value());
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) e.children.push_back(convert(child, text));
    }
    return e;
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
    result.root = convert(root, text);
    return result;
}

} // namespace platform
