// What every writer prints of a plug-in's texts: nothing raw that breaks a
// line, a table or a code span.
#include <gtest/gtest.h>

#include "Escape.h"

namespace {

// Runs each text through printable and markdownCode, one row per rule, and checks markdownText on
// its own. In the rows, control bytes and broken UTF-8 show the same escapes in both results, and
// the code form adds the span around them.
struct Case {
  const char *text;
  const char *printable;
  const char *code;
};

class Escaping : public testing::TestWithParam<Case> {};

TEST_P(Escaping, PrintableAndMarkdownCode) {
  EXPECT_EQ(plugin_host::printable(GetParam().text), GetParam().printable);
  EXPECT_EQ(plugin_host::markdownCode(GetParam().text), GetParam().code);
}

// The fence is one backtick longer than the longest run inside, so a``b gets three, and a backtick
// at the edge is set off by spaces. The literal before "e" is split because \x9f would otherwise
// take the e as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escaping,
    testing::Values(Case{"Plain(a as Integer)", "Plain(a as Integer)", "`Plain(a as Integer)`"},
                    Case{"Line\nBreak", "Line\\nBreak", "`Line\\nBreak`"},
                    Case{"Cr\rTab\t", "Cr\\rTab\\t", "`Cr\\rTab\\t`"},
                    Case{"Bell\x07", "Bell\\x07", "`Bell\\x07`"},
                    Case{"Del\x7f", "Del\\x7F", "`Del\\x7F`"},
                    Case{"Bad\xff", "Bad\\xFF", "`Bad\\xFF`"},
                    Case{"Cut\xc3", "Cut\\xC3", "`Cut\\xC3`"},
                    Case{"Gr\xc3\xb6\xc3\x9f" "e", "Gr\xc3\xb6\xc3\x9f" "e", "`Gr\xc3\xb6\xc3\x9f" "e`"},
                    Case{"Tick`s", "Tick`s", "``Tick`s``"},
                    Case{"`edge`", "`edge`", "`` `edge` ``"},
                    Case{"a``b", "a``b", "```a``b```"},
                    Case{"Pipe|d", "Pipe|d", "`Pipe\\|d`"},
                    Case{"", "", "``"}));

TEST(MarkdownText, EscapesTheMarksOfCodeEmphasisAndTables) {
  // The line feed ends as two backslashes and an n: it becomes \n first, and that backslash is
  // then escaped like any other.
  EXPECT_EQ(plugin_host::markdownText("a|b`c*d_e\\f\ng"), "a\\|b\\`c\\*d\\_e\\\\f\\\\ng");
}

}  // namespace
