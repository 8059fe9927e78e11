/*
 * Fixes the grammar of short text records such as Level(Id="3", Star="2"); which
 * KeyValueGroupParser turns into named groups of keys and values, in text order. A table of inputs
 * drives the parser, including cut-off and junk text, where incomplete groups are dropped. The
 * remaining tests check that NodeUserDataHelper::GetKvg returns the first group of a text or of a
 * node's user data, or an empty group when there is none.
 */
#include <gtest/gtest.h>

#include "data/KeyValueGroupParser.h"
#include "data/NodeUserDataHelper.h"
#include "engine/Node.h"

namespace {

using Values = std::unordered_map<std::string, std::string>;
struct Group {
  std::string name;
  Values values;
};

struct Case {
  const char* label;
  std::string text;
  std::vector<Group> groups;
};

class KeyValueGroupGrammar : public ::testing::TestWithParam<Case> {};

TEST_P(KeyValueGroupGrammar, Parses) {
  const auto& c = GetParam();
  auto groups = KeyValueGroupParser::Parse(c.text);
  // Stops the test on a different count, because the loop indexes both lists with the same i.
  ASSERT_EQ(groups.size(), c.groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].Name, c.groups[i].name) << i;
    EXPECT_EQ(groups[i].Values, c.groups[i].values) << i;
  }
}

// Outside quotes blanks vanish, even inside a name: "my group" becomes "mygroup". Inside quotes
// each byte counts, and a backslash only makes the next character literal, so \n gives the letter
// n and no line break. After a group closes, text up to the semicolon is skipped, even an opening
// parenthesis.
const Case kCases[] = {
    {"One", "Level(Id=\"3\", Star=\"2\");", {{"Level", {{"Id", "3"}, {"Star", "2"}}}}},
    {"TwoInOrder", "a(k=\"1\");\n  b(k=\"2\");", {{"a", {{"k", "1"}}}, {"b", {{"k", "2"}}}}},
    {"NoSemicolonAfterLast", "a(k=\"1\")", {{"a", {{"k", "1"}}}}},
    {"BlanksInsideNamesAndKeysDropped", " my group ( a key = \"v\" );", {{"mygroup", {{"akey", "v"}}}}},
    {"CrLfCountsAsBlank", "a(\r\n  k=\"1\",\r\n  j=\"2\");\r\nb(x=\"y\");\r\n",
     {{"a", {{"k", "1"}, {"j", "2"}}}, {"b", {{"x", "y"}}}}},
    {"EscapedQuoteAndBackslash", R"(a(k="say \"hi\" \\ \n");)", {{"a", {{"k", "say \"hi\" \\ n"}}}}},
    {"ValueHoldsAnyByte", "a(k=\"x,y);(z\r\n\");", {{"a", {{"k", "x,y);(z\r\n"}}}}},
    {"RepeatedKeyKeepsLast", "a(k=\"1\",k=\"2\");", {{"a", {{"k", "2"}}}}},
    {"EmptyValue", "a(k=\"\");", {{"a", {{"k", ""}}}}},
    {"JunkAfterGroupIgnored", "a(k=\"1\") junk ( ; b(k=\"2\");", {{"a", {{"k", "1"}}}, {"b", {{"k", "2"}}}}},
    {"JunkBeforeValueIgnored", "a(k= junk \"1\");", {{"a", {{"k", "1"}}}}},
    {"TruncatedGroupDropped", "a(k=\"1\"); b(k=\"2\"", {{"a", {{"k", "1"}}}}},
    {"TruncatedValueDropped", "a(k=\"1", {}},
    // With nothing inside, ")" starts a key: the group does not close there,
    // and swallows what follows up to the next complete pair.
    {"EmptyParentheses", "a(); b(k=\"2\");", {{"a", {{");b(k", "2"}}}}},
    {"EmptyParenthesesAtEnd", "a()", {}},
    {"EmptyText", "", {}},
    {"NoParenthesis", "just words", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyValueGroupGrammar, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NodeUserDataHelper, GetKvgGivesTheFirstCompleteGroupOrAnEmptyOne) {
  KeyValueGroup g = NodeUserDataHelper::GetKvg("Node(Level=\"4\");Other(a=\"b\");");
  EXPECT_EQ(g.Name, "Node");
  EXPECT_EQ(g.Get("Level"), "4");
  EXPECT_EQ(g.Get("Missing", "x"), "x");
  for (const std::string text : {"", "Node(Level=\"4\"", "()"}) EXPECT_TRUE(NodeUserDataHelper::GetKvg(text).Empty());
}

// The engine's node plugs into the node form.
static_assert(requires(const engine::Node* n) { NodeUserDataHelper::GetKvg(n); });

TEST(NodeUserDataHelper, GetKvgReadsANodesUserData) {
  // Has nothing but getUserData, which shows that the node form accepts other types than the
  // engine's node.
  struct FakeNode {
    std::string data;
    const std::string& getUserData() const { return data; }
  };
  FakeNode node{"Avatar(Skin=\"b\");"};
  EXPECT_EQ(NodeUserDataHelper::GetKvg(&node).Get("Skin"), "b");
  // The cast gives the null pointer a type from which the template argument can be deduced.
  EXPECT_TRUE(NodeUserDataHelper::GetKvg(static_cast<const FakeNode*>(nullptr)).Empty());
  EXPECT_EQ(NodeUserDataHelper::GetKvg("A(k=\"v\");").Name, "A");  // text still takes the text overload
}

}  // namespace
