/*
 * Checks how XML text is parsed and then queried. Text goes through XmlDocument::parse, which
 * either throws XmlError or gives a document; XPath queries on that document or on one of its
 * nodes then lead to attributes, child elements and inner content. Several tests share one sample
 * configuration but parse it anew, so none depends on what another did. The expectations draw one
 * line: something absent is answered with an empty optional, list or string, while malformed XML
 * or a bad expression throws.
 */
#include "engine/net/xml.hpp"

#include <gtest/gtest.h>

namespace tf {
namespace {

// The first and last moregame share a packageID but differ in downloadcoins, so a lookup that
// dropped duplicates or changed the order would show. The comment between them must not turn up as
// a child element. Edits here alter the lists expected below.
constexpr const char* config_text = R"(<?xml version="1.0" encoding="utf-8"?>
<gameconfigs>
  <gdetails st="4_134" lcaddelay="2.5" lfaddelay="1" adtoaddelay="30"/>
  <share urlFB="http://example.org/fb?a=1&amp;b=2" urlICON="http://example.org/icon.png"/>
  <moregame packageID="com.studio.alpha" downloadcoins="500"/>
  <!-- a comment between the games -->
  <moregame packageID="com.studio.beta" downloadcoins="300"/>
  <moregame packageID="com.studio.alpha" downloadcoins="900"/>
  <adpref topVideo="1"/>
</gameconfigs>
)";

// Gives one entry per node, in list order. A node without the attribute yields "?" instead of
// being dropped, so the result keeps the list's length and the gap shows in a failed comparison.
std::vector<std::string> attributes_of(const std::vector<XmlNode>& nodes, const char* name) {
    std::vector<std::string> out;
    for (const XmlNode& n : nodes)
        out.push_back(n.attribute_or(name, "?"));
    return out;
}

TEST(XmlDocument, ParseErrorsNameTheReasonAndWhere) {
    struct Case {
        const char* text;
        const char* reason; // pugixml's description
        const char* where;
    };
    const Case cases[] = {
        {"<a>\n<b>\n</a>", "Start-end tags mismatch", "line 3"},
        {"<gameconfigs><gdetails st=\"1></gameconfigs>", "Error parsing element attribute", "line 1"},
        {"", "No document element found", "offset 0"},
        {"just words", "No document element found", "line 1"},
        {"<a>\n\n<b x=1/></a>", "Error parsing element attribute", "line 3, column 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            XmlDocument::parse(c.text);
            // Reached only when parse returns. The failure is recorded without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "parsed without an error";
        } catch (const XmlError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            EXPECT_NE(message.find("offset"), std::string::npos) << message;
        }
    }
    EXPECT_THROW(XmlDocument::parse("<a/"), std::runtime_error); // XmlError is a runtime_error
}

TEST(XmlDocument, SelectsSingleNodesAndAttributes) {
    const XmlDocument doc = XmlDocument::parse(config_text);
    EXPECT_EQ(doc.document_element().name(), "gameconfigs");

    // Document queries start above the document element, so the path has to name gameconfigs
    // first.
    auto details = doc.select_single_node("gameconfigs/gdetails");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->attribute("st"), "4_134");
    EXPECT_EQ(details->attribute("lcaddelay"), "2.5");
    EXPECT_EQ(details->attribute("nothing"), std::nullopt);
    EXPECT_EQ(details->attribute_or("nothing", "fallback"), "fallback");

    auto share = doc.select_single_node("gameconfigs/share");
    ASSERT_TRUE(share);
    EXPECT_EQ(share->attribute("urlFB"), "http://example.org/fb?a=1&b=2"); // entity expanded

    // The first of several matches, as the documents rely on.
    auto first_game = doc.select_single_node("gameconfigs/moregame");
    ASSERT_TRUE(first_game);
    EXPECT_EQ(first_game->attribute("downloadcoins"), "500");

    // The first path has the right parent but no such child; the second names an existing child
    // under a root that is not there.
    EXPECT_FALSE(doc.select_single_node("gameconfigs/ratepopup"));
    EXPECT_FALSE(doc.select_single_node("other/gdetails"));
}

TEST(XmlDocument, SelectsNodeListsInDocumentOrder) {
    const XmlDocument doc = XmlDocument::parse(config_text);
    const auto games = doc.select_nodes("gameconfigs/moregame");
    EXPECT_EQ(attributes_of(games, "packageID"),
              (std::vector<std::string>{"com.studio.alpha", "com.studio.beta", "com.studio.alpha"}));
    EXPECT_EQ(attributes_of(games, "downloadcoins"), (std::vector<std::string>{"500", "300", "900"}));

    // A union names the later element first; the answer is still in document order.
    const auto mixed = doc.select_nodes("gameconfigs/adpref | gameconfigs/gdetails");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].name(), "gdetails");
    EXPECT_EQ(mixed[1].name(), "adpref");

    EXPECT_TRUE(doc.select_nodes("gameconfigs/ratepopup").empty());
    // Attribute matches are not elements and are left out.
    EXPECT_TRUE(doc.select_nodes("//@packageID").empty());
}

TEST(XmlDocument, ChildElementsSkipTextAndCommentsAndKeepOrder) {
    const XmlDocument doc = XmlDocument::parse(config_text);
    std::vector<std::string> names;
    for (const XmlNode& child : doc.document_element().child_elements())
        names.push_back(child.name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"gdetails", "share", "moregame", "moregame", "moregame", "adpref"}));
}

TEST(XmlNode, InnerXmlAndInnerText) {
    const XmlDocument doc = XmlDocument::parse(
        "<menu><item id=\"1\">Play &amp; win</item><!--note--><item id=\"2\"><b>bold</b> tail</item>"
        "<raw><![CDATA[a<b]]></raw><empty/></menu>");
    const XmlNode menu = doc.document_element();
    // Inner XML is markup again: the ampersand stays escaped, and the comment and the CDATA
    // section are kept.
    EXPECT_EQ(menu.inner_xml(), "<item id=\"1\">Play &amp; win</item><!--note--><item id=\"2\"><b>bold</b> "
                                "tail</item><raw><![CDATA[a<b]]></raw><empty/>");
    // Inner text joins the descendants' text with no separator: "Play & win", "bold", " tail" and
    // "a<b". The comment contributes nothing.
    EXPECT_EQ(menu.inner_text(), "Play & winbold taila<b");

    auto second = menu.select_single_node("item[@id='2']");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->inner_xml(), "<b>bold</b> tail");
    EXPECT_EQ(second->inner_text(), "bold tail");

    auto empty = menu.select_single_node("empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->inner_xml(), "");
    EXPECT_EQ(empty->inner_text(), "");
}

TEST(XmlNode, RelativeQueriesStartAtTheNode) {
    const XmlDocument doc = XmlDocument::parse("<r><a><x n='1'/><x n='2'/></a><b><x n='3'/></b></r>");
    auto b = doc.select_single_node("r/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(attributes_of(b->select_nodes("x"), "n"), (std::vector<std::string>{"3"}));
    // A leading // searches from the document root even when asked of b, so the two x elements
    // under a are found as well.
    EXPECT_EQ(attributes_of(b->select_nodes("//x"), "n"), (std::vector<std::string>{"1", "2", "3"}));
    // Climbs from b to r, goes down into a and takes its second x, since XPath positions count
    // from 1.
    auto up = b->select_single_node("../a/x[2]");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->attribute("n"), "2");
}

TEST(XmlNode, BadXPathThrows) {
    const XmlDocument doc = XmlDocument::parse(config_text);
    const XmlNode node = doc.document_element();
    // Three of these are syntax errors, the empty string among them. The count expression is valid
    // XPath but gives a number, which cannot be returned as nodes, so it has to throw too.
    for (const char* xpath :
         {"gameconfigs/[", "", "gameconfigs/moregame[@packageID='x'", "count(//moregame)"}) {
        SCOPED_TRACE(xpath);
        EXPECT_THROW(doc.select_single_node(xpath), XmlError);
        EXPECT_THROW(doc.select_nodes(xpath), XmlError);
        EXPECT_THROW(node.select_nodes(xpath), XmlError);
    }
    // The loop above already requires this expression to throw; here the message must also tell
    // the position.
    try {
        doc.select_nodes("gameconfigs/[");
    } catch (const XmlError& e) {
        EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos) << e.what();
    }
}

TEST(XmlDocument, EmptyDocumentAndInvalidNodesAnswerEmptily) {
    // A default document still has a valid root to query from, but no document element beneath it.
    const XmlDocument empty;
    EXPECT_FALSE(empty.document_element().valid());
    EXPECT_TRUE(empty.root().valid());
    EXPECT_FALSE(empty.select_single_node("gameconfigs/gdetails"));
    EXPECT_TRUE(empty.select_nodes("gameconfigs/moregame").empty());

    // A default node belongs to no document, yet its accessors must answer with empty values, so
    // callers can chain them without testing valid() first.
    const XmlNode none;
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.name(), "");
    EXPECT_EQ(none.attribute("st"), std::nullopt);
    EXPECT_EQ(none.attribute_or("st", "d"), "d");
    EXPECT_EQ(none.inner_xml(), "");
    EXPECT_TRUE(none.child_elements().empty());
    EXPECT_FALSE(none.select_single_node("x"));
    EXPECT_THROW(none.select_nodes("["), XmlError); // a bad expression is still reported
}

TEST(XmlDocument, CustomEntitiesAreNotExpandedAndDoctypeIsSkipped) {
    // Only the predefined and numeric references are expanded, &lt; to "<" and &#65; to "A". The
    // two entities declared in the DOCTYPE stay as literal text, in content and in the attribute
    // alike.
    const XmlDocument doc = XmlDocument::parse(
        "<!DOCTYPE r [<!ENTITY boom \"BOOM\"><!ENTITY ext SYSTEM \"file:///etc/hostname\">]>"
        "<r a=\"&boom;\">&boom;&ext;&lt;&#65;</r>");
    const XmlNode r = doc.document_element();
    EXPECT_EQ(r.name(), "r");
    EXPECT_EQ(r.inner_text(), "&boom;&ext;<A");
    EXPECT_EQ(r.attribute("a"), "&boom;");
}

TEST(XmlNode, NodesOutliveTheirDocumentHandle) {
    XmlNode node;
    {
        // The handle is replaced and then leaves scope, so the node alone must keep the parsed
        // data alive for the reads after the block.
        XmlDocument doc = XmlDocument::parse("<gameconfigs><mpad version=\"7\"/></gameconfigs>");
        node = *doc.select_single_node("gameconfigs/mpad");
        doc = XmlDocument(); // replaced, as the game does on every load
    }
    EXPECT_EQ(node.name(), "mpad");
    EXPECT_EQ(node.attribute("version"), "7");
}

} // namespace
} // namespace tf
