/*
 * Wraps pugixml so that callers see plain strings, optionals and XmlError instead of its types.
 * parse() builds a tree that is held as const from then on, and an XmlNode pairs a raw pointer
 * into that tree with shared ownership of it. Queries go through run(), which compiles, evaluates
 * and sorts; the select methods then keep only element hits. An empty node wraps to an empty
 * pugixml handle, whose accessors answer with nothing.
 */
#include "engine/net/xml.hpp"

#include <algorithm>

#include <pugixml.hpp>

namespace tf {
namespace {

// Comments are kept so that inner_xml() gives back what was written; whitespace-only text between
// elements is dropped.
constexpr unsigned parse_options = pugi::parse_default | pugi::parse_comments;

pugi::xml_node wrap(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

// Appends pugixml's output to a string.
struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

pugi::xpath_query compile(std::string_view xpath) {
    try {
        // pugixml wants a NUL-terminated expression, which a string_view does not promise.
        return pugi::xpath_query(std::string(xpath).c_str());
    } catch (const pugi::xpath_exception& e) {
        throw XmlError("XPath error in '" + std::string(xpath) + "': " + e.result().description() +
                       " at offset " + std::to_string(e.result().offset));
    }
}

pugi::xpath_node_set run(pugi::xml_node from, std::string_view xpath) {
    // Compiled before the node is looked at, so a bad expression throws even on an empty node.
    pugi::xpath_query query = compile(xpath);
    if (!from) return {};
    try {
        // Throws when the expression is valid but yields no node set, such as count(//item), which
        // gives a number.
        pugi::xpath_node_set found = from.select_nodes(query);
        found.sort(); // document order
        return found;
    } catch (const pugi::xpath_exception& e) {
        throw XmlError("XPath error in '" + std::string(xpath) + "': " + e.what());
    }
}

} // namespace

std::string XmlNode::name() const {
    const pugi::xml_node node = wrap(node_);
    return node.type() == pugi::node_element ? node.name() : "";
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    for (pugi::xml_attribute a : wrap(node_).attributes()) {
        // An attribute that is present but empty gives an empty string, not nullopt, so
        // attribute_or() does not fall back for it either.
        if (name == a.name()) return std::string(a.value());
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (!node_) return out;
    for (pugi::xml_attribute a : wrap(node_).attributes())
        out.emplace_back(a.name(), a.value());
    return out;
}

std::string XmlNode::attribute_or(std::string_view name, std::string_view fallback) const {
    auto value = attribute(name);
    return value ? std::move(*value) : std::string(fallback);
}

std::string XmlNode::inner_xml() const {
    StringWriter writer;
    for (pugi::xml_node child : wrap(node_).children())
        child.print(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.out;
}

std::string XmlNode::inner_text() const {
    const pugi::xml_node start = wrap(node_);
    if (!start) return {};
    auto is_text = [](pugi::xml_node n) {
        return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
    };
    if (is_text(start)) return start.value();

    // Iterative pre-order walk: deep documents must not exhaust the stack.
    std::string text;
    pugi::xml_node n = start.first_child();
    // If the start node holds text x, an element b around y, and text z, the walk adds x, steps to
    // b, goes down to y, climbs back to b, steps to z and stops on reaching the start: xyz.
    while (n) {
        if (is_text(n)) text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest ancestor with a sibling left to visit, but no higher than start,
        // whose own siblings are outside the node asked about.
        while (n && n != start && !n.next_sibling())
            n = n.parent();
        if (!n || n == start) break;
        n = n.next_sibling();
    }
    return text;
}

std::vector<XmlNode> XmlNode::child_elements() const {
    std::vector<XmlNode> out;
    for (pugi::xml_node child : wrap(node_).children()) {
        if (child.type() == pugi::node_element) out.push_back(XmlNode(doc_, child.internal_object()));
    }
    return out;
}

std::optional<XmlNode> XmlNode::select_single_node(std::string_view xpath) const {
    // Takes the whole sorted set, because the first hit may be an attribute or text and must be
    // passed over. For an attribute hit, node() is empty.
    const pugi::xpath_node_set found = run(wrap(node_), xpath);
    for (const pugi::xpath_node& hit : found) {
        if (hit.node() && hit.node().type() == pugi::node_element)
            return XmlNode(doc_, hit.node().internal_object());
    }
    return std::nullopt;
}

std::vector<XmlNode> XmlNode::select_nodes(std::string_view xpath) const {
    const pugi::xpath_node_set found = run(wrap(node_), xpath);
    std::vector<XmlNode> out;
    for (const pugi::xpath_node& hit : found) {
        if (hit.node() && hit.node().type() == pugi::node_element)
            out.push_back(XmlNode(doc_, hit.node().internal_object()));
    }
    return out;
}

// An empty tree instead of a null pointer, so root() can dereference doc_ without a check.
XmlDocument::XmlDocument() : doc_(std::make_shared<const pugi::xml_document>()) {}

XmlDocument XmlDocument::parse(std::string_view text) {
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(text.data(), text.size(), parse_options, pugi::encoding_auto);
    if (!result) {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset));
        // Line and column are counted from 1. At offset 6 with the only line break at index 3, the
        // line is 2 and the column is 1 + 6 - 4 = 3.
        const std::string_view before = text.substr(0, std::min(offset, text.size()));
        const auto line = 1 + std::count(before.begin(), before.end(), '\n');
        const auto line_start = before.rfind('\n');
        const auto column = 1 + before.size() - (line_start == std::string_view::npos ? 0 : line_start + 1);
        throw XmlError("XML parse error: " + std::string(result.description()) + " at offset " +
                       std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ")");
    }
    XmlDocument out;
    out.doc_ = std::move(doc);
    return out;
}

XmlNode XmlDocument::root() const {
    return XmlNode(doc_, doc_->root().internal_object());
}

XmlNode XmlDocument::document_element() const {
    pugi::xml_node element = doc_->document_element();
    return element ? XmlNode(doc_, element.internal_object()) : XmlNode();
}

std::optional<XmlNode> XmlDocument::select_single_node(std::string_view xpath) const {
    // The search starts above the top element, so a relative path has to name that element in its
    // first step.
    return root().select_single_node(xpath);
}

std::vector<XmlNode> XmlDocument::select_nodes(std::string_view xpath) const {
    return root().select_nodes(xpath);
}

} // namespace tf
