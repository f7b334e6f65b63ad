#pragma once
// Read-only XML documents with XPath queries (pugixml underneath).
//
//   XmlError      parse and XPath failures (message has the reason and the offset)
//   XmlDocument   parse(text), root(), document_element(), select_single_node / select_nodes
//   XmlNode       name, attributes (one or all), inner_xml / inner_text, child_elements, relative XPath
//
// Parsing expands only the predefined entities and character references; a DOCTYPE is skipped,
// custom entities stay unexpanded text and nothing external is ever fetched. Nodes share ownership
// of their document, so a node stays usable after its document handle is replaced.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace tf {

/// A document that does not parse, or an XPath expression that is invalid or not a node set.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One node of a document; a default-constructed node is invalid and answers every query emptily.
class XmlNode {
public:
    XmlNode() = default;

    /// False for the empty node.
    bool valid() const { return node_ != nullptr; }
    /// Element name; empty for the document node and for text.
    std::string name() const;
    /// The attribute's value, or nullopt when the node has no such attribute.
    std::optional<std::string> attribute(std::string_view name) const;
    /// Every attribute as (name, value), in document order; empty for a node without any.
    std::vector<std::pair<std::string, std::string>> attributes() const;
    /// The attribute's value, or `fallback` when absent.
    std::string attribute_or(std::string_view name, std::string_view fallback) const;
    /// The children serialized as written (comments included, whitespace-only text between elements
    /// left out): no indentation, special characters escaped.
    std::string inner_xml() const;
    /// All descendant text (including CDATA) joined in document order.
    std::string inner_text() const;
    /// The element children, in document order.
    std::vector<XmlNode> child_elements() const;

    /// First element matching `xpath` relative to this node; throws XmlError for a bad expression.
    /// Matches that are not elements (attributes, text) are skipped.
    std::optional<XmlNode> select_single_node(std::string_view xpath) const;
    /// Every element matching `xpath`, in document order; throws XmlError for a bad expression.
    std::vector<XmlNode> select_nodes(std::string_view xpath) const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node)
        : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node_struct* node_ = nullptr;
};

/// A parsed document. Copies share the same (immutable) tree. A default-constructed document is
/// empty: its root has no children and every query finds nothing.
class XmlDocument {
public:
    XmlDocument();

    /// Parses UTF-8 (or BOM-marked UTF-16/32) text; throws XmlError with the reason, offset, line
    /// and column when it is not well-formed or has no element.
    static XmlDocument parse(std::string_view text);

    /// The document node (parent of the document element).
    XmlNode root() const;
    /// The top element; invalid for an empty document.
    XmlNode document_element() const;
    /// As XmlNode::select_single_node, from the document node.
    std::optional<XmlNode> select_single_node(std::string_view xpath) const;
    /// As XmlNode::select_nodes, from the document node.
    std::vector<XmlNode> select_nodes(std::string_view xpath) const;

private:
    std::shared_ptr<const pugi::xml_document> doc_;
};

} // namespace tf
