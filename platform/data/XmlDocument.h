// An XML document read into a plain tree of elements, each with its attributes (entities and
// character references decoded) and the line it starts on, so that a problem can be named by line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes; // in document order
    std::vector<XmlElement> children;                            // elements only
    int line = 0;

    // The attribute's value; nullptr when the element has none of that name.
    const std::string* attribute(std::string_view attributeName) const;
    // Every descendant element of that name, depth first in document order.
    std::vector<const XmlElement*> descendants(std::string_view elementName) const;
};

struct XmlParse {
    std::optional<XmlElement> root; // the document element; empty when the text is not well-formed
    std::string error;              // what is wrong, when there is no root
    int line = 0;                   // where the reader stopped, when there is no root
};

XmlParse parseXml(std::string_view text);

} // namespace platform
