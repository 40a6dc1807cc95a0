// The command line of plugin-host: values, repeats and the combinations it
// refuses, without starting anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

namespace {

// Feeds word lists to the parser as a command line and checks the resulting options or the exact
// refusal. The program name goes in before the pointers are taken, since an insert afterwards
// could move the strings and leave argv dangling. The words are a by-value copy, so parse gets
// writable characters.
std::optional<std::string> parseArgs(std::vector<std::string> words, plugin_host::Options &o) {
  words.insert(words.begin(), "plugin-host");
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  return plugin_host::parse(int(argv.size()), argv.data(), o);
}

TEST(Options, EnvironmentIsRepeatableAndKeptInOrder) {
  plugin_host::Options o;
  ASSERT_FALSE(parseArgs({"--env", "A=1", "--env=B=x=y", "p.so"}, o));
  ASSERT_EQ(o.environment.size(), 2u);
  EXPECT_EQ(o.environment[0], (std::pair<std::string, std::string>{"A", "1"}));
  // Only the first = separates name and value; later ones belong to the value.
  EXPECT_EQ(o.environment[1], (std::pair<std::string, std::string>{"B", "x=y"}));
}

TEST(Options, RefusedCombinationsSayWhy) {
  struct Case {
    std::vector<std::string> words;
    const char *problem;
  };
  const Case cases[] = {
      {{"--env", "NOVALUE", "p.so"}, "bad --env 'NOVALUE' (NAME=VALUE)"},
      {{"--env", "=1", "p.so"}, "bad --env '=1' (NAME=VALUE)"},
      {{"--handle", "Changed", "p.so"}, "--handle applies only to --call"},
      {{"--handle", "=5", "--call", "X", "p.so"}, "bad --handle '=5' (EVENT or EVENT=VALUE)"},
      {{"--debug", "p.so"}, "unknown option --debug"},
  };
  for (const Case &c : cases) {
    // Fresh options for each case, so nothing set by an earlier one can affect the next.
    plugin_host::Options o;
    auto problem = parseArgs(c.words, o);
    ASSERT_TRUE(problem) << c.words[0];
    EXPECT_EQ(*problem, c.problem);
  }
}

TEST(Options, HandleWithCall) {
  plugin_host::Options o;
  ASSERT_FALSE(parseArgs({"--handle", "Changed=5", "--call", "new C.M()", "p.so"}, o));
  // The event and its value are kept here as one unsplit string.
  EXPECT_EQ(*o.handle, "Changed=5");
  EXPECT_EQ(*o.call, "new C.M()");
}

}  // namespace
