// The tag reader: its line syntax, and the limits that keep odd input from hurting it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "object/script/TagNode.h"
#include "tests/script/ScriptTestUtil.h"

namespace {

// Feeds text to the tag reader and compares the tree it builds with a one-line dump. Each
// SyntaxCase row pairs an input with the dump expected of it, and TagSyntax runs the rows through
// ParseText and DumpTree. The later tests ask the nodes directly, read several elements from one
// stream, and push line length and nesting to TAG_MAX_LINE and TAG_MAX_DEPTH. In a dump, # comes
// before the ID, braces hold the attributes, square brackets hold the children with semicolons
// between them, and "none" means that there was no tree.
struct SyntaxCase {
    const char* name;
    std::string text;
    std::string tree;
};

class TagSyntax : public testing::TestWithParam<SyntaxCase> {};

// The root is dumped without a null check because rows such as EmptyFile expect "none". In
// UnquotedValueSwallowsSlash the value runs on to the >, so it becomes "a.wav/" and nothing is
// left to close A: B turns into its child, and the </A> line is needed before </R> can end R.
TEST_P(TagSyntax, BuildsTheTree) {
    std::unique_ptr<TagNode> root = ParseText(GetParam().text);
    EXPECT_EQ(DumpTree(root.get()), GetParam().tree);
}

// Most cases sit inside a root element R so that the following lines show whether an element
// closed itself or took them as its children.
const SyntaxCase SYNTAX_CASES[] = {
    {"UnquotedValuesAndId", "<A id=7 Name=x>\n</A>\n", "A#7{NAME=\"x\"}"},
    {"QuotedValueKeepsSpaces", "<R>\n<A FILE=\"two words\" />\n<B />\n</R>\n", "R[A{FILE=\"two words\"};B]"},
    {"QuotedValueThenSlashCloses", "<R>\n<A FILE=\"a.wav\"/>\n<B />\n</R>\n", "R[A{FILE=\"a.wav\"};B]"},
    {"UnquotedValueSwallowsSlash", "<R>\n<A FILE=a.wav/>\n<B />\n</A>\n</R>\n", "R[A{FILE=\"a.wav/\"}[B]]"},
    {"SlashInTagIsPartOfTag", "<R>\n<A/>\n<B />\n</A>\n</R>\n", "R[A/[B]]"},
    {"SpacedEqualsIsTheValue", "<R>\n<A NAME = v>\n</A>\n</R>\n", "R[A{NAME=\"=\"}]"},
    {"NameWithoutEqualsTakesNextWord", "<R>\n<A NAME OTHER=1>\n</A>\n</R>\n", "R[A{NAME=\"OTHER=1\"}]"},
    {"SpaceAfterEqualsSkipped", "<R>\n<A NAME= v>\n</A>\n</R>\n", "R[A{NAME=\"v\"}]"},
    {"QuoteAfterSpaceIsKept", "<R>\n<A NAME= \"v\">\n</A>\n</R>\n", "R[A{NAME=\"\"v\"\"}]"},
    {"NameWithoutValueDropped", "<R>\n<A NAME>\n</A>\n</R>\n", "R[A]"},
    {"DroppedNameEndsTheLine", "<R>\n<A X=1 NAME\n</A>\n</R>\n", "R[A{X=\"1\"}]"},
    {"SecondElementOnLineIsWords", "<R>\n<A x=1 /><B y=2 />\n</R>\n", "R[A{<B=\"y=2\",X=\"1\"}]"},
    {"NamesUpperCasedTagKeepsCase", "<r>\n<aB nAmE=\"x\" id=\"q\" />\n</r>\n", "r[aB#q{NAME=\"x\"}]"},
    {"RepeatedNamesReplace", "<A N=1 N=2 ID=a id=b />\n", "A#b{N=\"2\"}"},
    {"TextBeforeTagIgnored", "junk <A x=1 />\n", "A{X=\"1\"}"},
    {"SpaceAfterOpenAllowed", "< A />\n", "A"},
    {"TabsSeparate", "<R>\n<A\tx=1\t/>\n<B />\n</R>\n", "R[A{X=\"1\"};B]"},
    {"CarriageReturnsDropped", "<R x=1>\r\n<A y=2>\r\n</A>\r\n</R>\r\n", "R{X=\"1\"}[A{Y=\"2\"}]"},
    {"FreeTextAndBlankLinesSkipped", "<R>\nhello there\n\n<A />\n</R>\n", "R[A]"},
    {"EndTagNameNotCompared", "<A>\n<B />\n</C>\n<D />\n", "A[B]"},
    {"QuestionTagClosesLikeEndTag", "<R>\n<A />\n<?x>\n<B />\n</R>\n", "R[A]"},
    {"LoneOpenClosesElement", "<R>\n<A>\n<B />\n<\n<C />\n</R>\n", "R[A[B];C]"},
    {"MissingEndTagTakesTheRest", "<R>\n<A>\n<B />\n<C />\n", "R[A[B;C]]"},
    {"UnterminatedLastLineNotParsed", "<R>\n<A />\n</R>", "R[A]"},
    {"UnterminatedElementLineNotParsed", "<R>\n<A />\n<B />", "R[A]"},
    {"XmlDeclarationGivesNoTree", "<?xml version=\"1.0\"?>\n<A>\n</A>\n", "none"},
    {"EndTagFirstGivesNoTree", "</A>\n<B />\n", "none"},
    {"EmptyTagGivesNoTree", "<>\n<A />\n", "none"},
    {"EmptyFile", "", "none"},
    {"NoOpenAtAll", "just text\nmore text\n", "none"},
};

// The test name comes from the row, so a row's name must be unique and use only letters, digits
// and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Reader, TagSyntax, testing::ValuesIn(SYNTAX_CASES),
                         [](const testing::TestParamInfo<SyntaxCase>& info) { return info.param.name; });

// The reader moves the ID into its own field and stores other names in upper case, so Name=x is
// found only as NAME. GetAttribute gives an empty string for a missing name, which leaves
// HasAttribute to tell a missing attribute from an empty one.
TEST(TagNode, IdIsNotAnAttribute) {
    std::unique_ptr<TagNode> node = ParseText("<A id=7 Name=x />\n");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetID(), "7");
    EXPECT_FALSE(node->HasAttribute("ID"));
    EXPECT_EQ(node->GetAttribute("ID"), "");
    EXPECT_TRUE(node->HasAttribute("NAME"));
    EXPECT_FALSE(node->HasAttribute("name")); // lookups are exact
    EXPECT_EQ(node->GetAttribute("MISSING"), "");
}

// With one child, 1 is the first index past the end and -1 the first below the start; both must
// give null instead of reading outside the list.
TEST(TagNode, ChildIndexOutsideTheListGivesNone) {
    std::unique_ptr<TagNode> root = ParseText("<R>\n<A />\n</R>\n");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_NE(root->GetChild(0), nullptr);
    EXPECT_EQ(root->GetChild(1), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
}

// All three calls share one stream. Each parse must stop right after the line that closes its
// element, or the next call would miss the start of B.
TEST(TagReader, ReadsOneElementPerCall) {
    std::istringstream stream("<A />\n<B>\n<C />\n</B>\n");
    EXPECT_EQ(DumpTree(ParseTagTree(stream).get()), "A");
    EXPECT_EQ(DumpTree(ParseTagTree(stream).get()), "B[C]");
    EXPECT_EQ(ParseTagTree(stream), nullptr);
}

// A longer line keeps its first 299 characters; its tail is thrown away and never read as a line
// of its own.
TEST(TagReader, LongLineTailIsNotANewLine) {
    // The filler alone uses up the line limit, so <B /> lies wholly in the tail. What is kept has
    // no < and is skipped as free text; a tail read as a line would give R[B;A].
    std::string filler(TAG_MAX_LINE, 'x');
    std::unique_ptr<TagNode> root = ParseText("<R>\n" + filler + "<B />\n<A />\n</R>\n");
    EXPECT_EQ(DumpTree(root.get()), "R[A]");
}

TEST(TagReader, LongLineIsCutAt299) {
    std::string head = "<A V=\"";
    std::string value(400, 'v');
    std::unique_ptr<TagNode> root = ParseText("<R>\n" + head + value + "\" />\n<B />\n</A>\n</R>\n");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 1);
    const TagNode* a = root->GetChild(0);
    // The head takes 6 of the 299 characters, which leaves 293 of the 400 v's. The closing quote
    // is lost too, so the value ends where the line does.
    EXPECT_EQ(a->GetAttribute("V"), std::string(TAG_MAX_LINE - head.size(), 'v'));
    EXPECT_EQ(a->GetChildCount(), 1); // its " />" was cut off, so B is its child
}

TEST(TagReader, LineOfExactly299IsWhole) {
    std::string head = "<A V=\"";
    std::string tail = "\" />";
    // 6 characters of head and 4 of tail leave 289 for the value. The carriage return after them
    // is the 300th character and must not count, or it would push the line over the limit.
    std::string value(TAG_MAX_LINE - head.size() - tail.size(), 'v');
    std::unique_ptr<TagNode> root = ParseText("<R>\n" + head + value + tail + "\r\n<B />\n</R>\n");
    EXPECT_EQ(DumpTree(root.get()), "R[A{V=\"" + value + "\"};B]");
}

// Follows first children only, which is enough here because no element in these inputs has more
// than one child. A null node has depth 0 and a lone root depth 1.
int Depth(const TagNode* node) {
    int depth = 0;
    for (; node; node = node->GetChild(0)) {
        ++depth;
    }
    return depth;
}

// Deep nesting stops at the cap as the end of the file would: no element after it is read.
TEST(TagReader, NestingDeeperThanTheCapEndsTheParse) {
    std::string text;
    // No <A> is ever closed, so each one nests in the one before it, far past the cap.
    for (int i = 0; i < 10000; ++i) {
        text += "<A>\n";
    }
    text += "<B />\n";
    std::istringstream stream(text);
    std::unique_ptr<TagNode> root = ParseTagTree(stream);
    EXPECT_EQ(Depth(root.get()), TAG_MAX_DEPTH);
}

TEST(TagReader, NestingAtTheCapIsKept) {
    std::string text;
    // The root counts as level 1, so TAG_MAX_DEPTH - 1 open elements put B exactly on the last
    // level allowed. A cap that was one too strict would lose B and give a depth one lower.
    for (int i = 0; i < TAG_MAX_DEPTH - 1; ++i) {
        text += "<A>\n";
    }
    text += "<B />\n";
    for (int i = 0; i < TAG_MAX_DEPTH - 1; ++i) {
        text += "</A>\n";
    }
    std::unique_ptr<TagNode> root = ParseText(text);
    EXPECT_EQ(Depth(root.get()), TAG_MAX_DEPTH);
}

} // namespace
