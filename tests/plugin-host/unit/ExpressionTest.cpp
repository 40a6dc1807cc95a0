// --call's expressions: dotted owners, the language's literals, structures
// as JSON objects and the Assigns form.
#include <gtest/gtest.h>

#include "Expression.h"

namespace {

using plugin_host::Expression;
using plugin_host::Literal;
using plugin_host::parseExpression;

// Parses one expression per call and lets the tests compare owner, member, arguments and assigned
// value with what was written. This helper serves the valid inputs: it reports a problem along
// with the text but still returns the Expression, so callers assert the argument count before they
// index. The test of malformed input calls parseExpression itself, because it needs the problem
// text.
Expression parsed(const std::string &text) {
  Expression e;
  auto problem = parseExpression(text, e);
  EXPECT_FALSE(problem) << text << ": " << problem.value_or("");
  return e;
}

TEST(Expression, DottedOwnersSplitAtTheLastName) {
  Expression e = parsed("Outer.Inner.Method(1, 2)");
  EXPECT_EQ(e.owner, "Outer.Inner");
  EXPECT_EQ(e.member, "Method");
  // Holds all the parts, Outer, Inner and Method, while owner joins only the first two.
  EXPECT_EQ(e.names.size(), 3u);
  EXPECT_TRUE(e.hasArguments);
  EXPECT_EQ(e.args.size(), 2u);
  // After new the last name still lands in member, so the class is Inner and its owner Outer.
  Expression n = parsed("new Outer.Inner");
  EXPECT_TRUE(n.isNew);
  EXPECT_EQ(n.owner, "Outer");
  EXPECT_EQ(n.member, "Inner");
  EXPECT_FALSE(n.hasArguments);
}

TEST(Expression, AssignsFormPassesTheValueAfterTheArguments) {
  Expression e = parsed("Obj.Level(2) = 9");
  EXPECT_TRUE(e.hasArguments);
  // The 9 is kept apart in assigned and does not count as a second argument.
  ASSERT_EQ(e.args.size(), 1u);
  ASSERT_TRUE(e.assigned);
  EXPECT_EQ(e.assigned->uinteger, 9u);
  Expression p = parsed("Obj.Level = 9");
  EXPECT_FALSE(p.hasArguments);
  EXPECT_TRUE(p.assigned);
}

TEST(Expression, LiteralsOfTheLanguage) {
  Expression e = parsed("F(&cFF8040, &cFF804020, &hFF, Mode.Fast, {\"x\": 1, \"s\": \"}\"}, -3, 2.5, true, nil, \"q\")");
  ASSERT_EQ(e.args.size(), 10u);
  EXPECT_EQ(e.args[0].kind, Literal::Kind::Color);
  EXPECT_EQ(e.args[0].color, 0x00FF8040u);
  // Eight digits move the last pair to the top byte: FF8040 followed by 20 becomes 0x20FF8040.
  // With six digits the top byte is 0.
  EXPECT_EQ(e.args[1].color, 0x20FF8040u);
  EXPECT_EQ(e.args[2].kind, Literal::Kind::Integer);
  EXPECT_EQ(e.args[2].uinteger, 255u);
  EXPECT_EQ(e.args[3].kind, Literal::Kind::Name);
  EXPECT_EQ(e.args[3].text, "Mode.Fast");
  EXPECT_EQ(e.args[4].kind, Literal::Kind::Fields);
  // The keys come back sorted, s before x, and the brace inside the quoted string does not end the
  // object.
  EXPECT_EQ(e.args[4].text, "{\"s\":\"}\",\"x\":1}");
  EXPECT_EQ(e.args[5].integer, -3);
  EXPECT_EQ(e.args[6].number, 2.5);
  EXPECT_TRUE(e.args[7].boolean);
  EXPECT_EQ(e.args[8].kind, Literal::Kind::Nil);
  EXPECT_EQ(e.args[9].text, "q");
}

TEST(Expression, KeywordsInAnyCase) {
  Expression e = parsed("F(True, FALSE, tRuE, Nil, NIL)");
  ASSERT_EQ(e.args.size(), 5u);
  for (size_t i : {0u, 1u, 2u}) EXPECT_EQ(e.args[i].kind, Literal::Kind::Boolean) << i;
  EXPECT_TRUE(e.args[0].boolean);
  EXPECT_FALSE(e.args[1].boolean);
  EXPECT_TRUE(e.args[2].boolean);
  EXPECT_EQ(e.args[3].kind, Literal::Kind::Nil);
  EXPECT_EQ(e.args[4].kind, Literal::Kind::Nil);
}

TEST(Expression, UnicodeNames) {
  Expression e = parsed("new Größe.Maß(1)");
  EXPECT_EQ(e.owner, "Größe");
  EXPECT_EQ(e.member, "Maß");
}

TEST(Expression, NestedArraysForTwoOrMoreDimensions) {
  Expression e = parsed("F([[1, 2], [], [[3]]])");
  ASSERT_EQ(e.args.size(), 1u);
  const Literal &outer = e.args[0];
  ASSERT_EQ(outer.kind, Literal::Kind::List);
  ASSERT_EQ(outer.items.size(), 3u);
  EXPECT_EQ(outer.items[0].kind, Literal::Kind::List);
  EXPECT_EQ(outer.items[0].items.size(), 2u);
  EXPECT_EQ(outer.items[0].items[1].integer, 2);
  EXPECT_TRUE(outer.items[1].items.empty());
  // The third item is [[3]], so it takes two more steps down to reach the number.
  EXPECT_EQ(outer.items[2].items[0].items[0].integer, 3);
}

TEST(Expression, MalformedOnesSayWhy) {
  // Forty brackets exceed the limit of 32. The string needs a name of its own because the Case
  // below keeps only its c_str() pointer, which must stay valid through the loop.
  const std::string tooDeep = "F(" + std::string(40, '[') + std::string(40, ']') + ")";
  struct Case {
    const char *text;
    const char *problem;
  };
  for (Case c : {Case{"F({\"x\": 1)", "without its '}'"}, Case{"F({1: 2})", "no JSON object"},
                 Case{"F(&cFFF)", "6 or 8 hex digits"}, Case{"F(Mode.)", "needs a name after the dot"},
                 Case{"F(x)", "is no literal"}, Case{"A..B", "a member name must follow '.'"},
                 Case{"F(1) = ", "an argument is missing"}, Case{"F([[1, 2]", "expected ',' or ']'"},
                 Case{tooDeep.c_str(), "nested deeper than 32"}}) {
    Expression e;
    auto problem = parseExpression(c.text, e);
    ASSERT_TRUE(problem) << c.text;
    // Only a fragment is matched, so the wording around it may change without breaking the test.
    EXPECT_NE(problem->find(c.problem), std::string::npos) << c.text << ": " << *problem;
  }
}

}  // namespace
