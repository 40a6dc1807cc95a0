// The page renderer: self-contained and escaped whatever the report holds,
// descriptions and versions where given and not otherwise, links between a
// class and the members that use it, structures and enumerations where the
// report has them, the same bytes for the same inputs.
#include <gtest/gtest.h>

#include "HtmlReport.h"

namespace {

using nlohmann::json;

// Builds one method record as it would stand in a report. Attributes default to an empty array, so
// a test passes them only when it is about them.
json method(const std::string &declaration, json attributes = json::array()) {
  return json{{"declaration", declaration}, {"flags", "0x4"}, {"hasSetter", false}, {"attributes", attributes}};
}

// Starts from a class with no super and empty lists, so a test names just the parts it cares about
// and the renderer still finds the usual keys.
json classRecord(const std::string &name, json methods, json extra = json::object()) {
  json r = {{"kind", "class"},          {"name", name},        {"super", nullptr},
            {"dataSize", 8},            {"flags", "0x4"},      {"version", 13},
            {"properties", json::array()}, {"methods", methods}, {"sharedProperties", json::array()},
            {"sharedMethods", json::array()}, {"events", json::array()}, {"constants", json::array()},
            {"attributes", json::array()}};
  // update() replaces keys that are already there and adds new ones, so extra wins over the
  // defaults. ShapeZKV gets its structures and enumerations this way.
  r.update(extra);
  return r;
}

// Wraps the records in a complete report with an empty log and no violations. The plug-in path is
// a marker too: SameInputsSameBytes checks that it does not reach the page.
json report(json registered) {
  return json{{"schema", 2},          {"mode", "report"},  {"plugin", "/somewhere/libSample.so"},
              {"hostVersion", 2023.05}, {"recordVersion", 13}, {"log", json::array()},
              {"violations", json::array()}, {"registered", registered}};
}

bool has(const std::string &page, const std::string &text) { return page.find(text) != std::string::npos; }

TEST(HtmlReportTest, EscapesWhatThePlugInRegisteredAndStaysSelfContained) {
  // The class name carries <, >, & and a double quote, and the declaration carries a tag in its
  // result type, so names and declarations are both tried.
  const json r = report(json::array({classRecord("Odd<b>&\"ZKV", json::array({method("Run(s as string) as <script>")}))}));
  const std::string page = plugin_host::htmlPage(r, "A & <B>");
  EXPECT_TRUE(has(page, "<title>A &amp; &lt;B&gt;</title>"));
  EXPECT_TRUE(has(page, "Odd&lt;b&gt;&amp;&quot;ZKV"));
  EXPECT_FALSE(has(page, "<script"));
  // This text would appear if the angle brackets went through raw while the ampersand after them
  // was escaped.
  EXPECT_FALSE(has(page, "<b>&amp;"));
  // Links inside the page begin with href="# and so pass; what is refused is markup that would
  // load or point to something outside the page.
  for (const char *external : {"<link", "<img", "src=", "url(", "@import", "href=\"http", "href=\"file"})
    EXPECT_FALSE(has(page, external)) << external;
  EXPECT_TRUE(has(page, "prefers-color-scheme: dark"));
  // rfind with position 0 can match at index 0 and nowhere else, so this tests that the page
  // starts with the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
}

TEST(HtmlReportTest, WithoutDescriptionsItSaysSoAndShowsDeclarations) {
  const json r = report(json::array({classRecord("PlainZKV", json::array({method("Go(n as integer) as boolean")}))}));
  const std::string page = plugin_host::htmlPage(r, "t");
  EXPECT_TRUE(has(page, "brings no descriptions"));
  EXPECT_FALSE(has(page, "On Linux:"));
  // The declaration went in with lower-case "as", "integer" and "boolean"; the page sets the name
  // apart in a span and writes keywords and types with capitals.
  EXPECT_TRUE(has(page, "<span class=\"name\">Go</span>(n As Integer) As Boolean"));
  EXPECT_TRUE(has(page, "<h2>Class <code>PlainZKV</code></h2>"));
  EXPECT_TRUE(has(page, "id=\"developers\""));
}

TEST(HtmlReportTest, DescriptionsDeprecationAndLinksBetweenClasses) {
  const json r = report(json::array(
      {classRecord("OldZKV", json::array({method("Stop", json::array({json{{"name", "Deprecated"}, {"value", "\"NewZKV\""}}}))})),
       classRecord("MakerZKV", json::array({method("Make as OldZKV")}))}));
  // Descriptions are keyed by kind and name, as in "class OldZKV", and their members by the
  // declaration as registered: "Make as OldZKV", not "Make".
  const json descriptions = {
      {"class OldZKV", {{"summary", "Old things."}, {"members", {{"Stop", {{"summary", "Stops."}, {"linux", "Nothing."}}}}}}},
      {"class MakerZKV",
       {{"summary", "Makes."}, {"members", {{"Make as OldZKV", {{"summary", "One."}, {"linux", "Nil."}}}}}}}};
  // The braces hold two optional pointers, descriptions first and the version matrix second; null
  // means not given.
  const std::string page = plugin_host::htmlPage(r, "t", {&descriptions, nullptr});
  EXPECT_FALSE(has(page, "brings no descriptions"));
  EXPECT_TRUE(has(page, "<p>Stops.</p>"));
  EXPECT_TRUE(has(page, "<strong>On Linux:</strong> Nothing."));
  // The attribute's value is "NewZKV" with its quotes inside the string, and the page drops them.
  EXPECT_TRUE(has(page, "<strong>Deprecated.</strong> Use NewZKV instead."));
  EXPECT_TRUE(has(page, "<span class=\"tag\">deprecated</span>"));
  // The result type links to its class, and the class names who uses it.
  EXPECT_TRUE(has(page, "As <a href=\"#class-OldZKV\">OldZKV</a>"));
  EXPECT_TRUE(has(page, "Used by: <a href=\"#class-MakerZKV\">Class MakerZKV</a>"));
  // The contents carry each summary.
  EXPECT_TRUE(has(page, "<a href=\"#class-OldZKV\">OldZKV</a> — Old things.</li>"));
}

TEST(HtmlReportTest, TheMatrixAddsMembersOfOtherVersionsWithTheirGates) {
  // One run is the report of one host version; extra decides whether NativePath is registered
  // there.
  auto run = [](bool extra) {
    json methods = json::array({method("PathZKV as string")});
    if (extra) methods.push_back(method("NativePath as string"));
    return report(json::array({json{{"kind", "classExtension"}, {"name", "FolderItem"}, {"flags", "0x0"},
                                    {"version", 13}, {"methods", methods}}}));
  };
  // Labels and runs pair up by position: NativePath is present at 2012.99, absent at 2013.00 and
  // present again at 3000.00, which gives the two-part gate expected below.
  const json matrix = {{"labels", {"2012.99", "2013.00", "3000.00"}}, {"runs", {run(true), run(false), run(true)}}};
  const std::string page = plugin_host::htmlPage(run(false), "t", {nullptr, &matrix});
  EXPECT_TRUE(has(page, "<span class=\"name\">NativePath</span> As String"));
  EXPECT_TRUE(has(page, "registered below 2013.0 and from 3000.0."));
  // Registered at every version: no line for PathZKV, and the developers'
  // section lists only what the report's version has.
  EXPECT_EQ(page.find("registered below"), page.rfind("registered below"));
  // Cuts the page from the developers' section to its end. Were the section absent, find would
  // give npos and substr would throw, failing the test.
  const std::string developers = page.substr(page.find("id=\"developers\""));
  EXPECT_TRUE(has(developers, "PathZKV as string"));
  EXPECT_FALSE(has(developers, "NativePath"));
}

TEST(HtmlReportTest, StructuresAndEnumerationsAreShownWhereTheReportHasThem) {
  json r = report(json::array({classRecord(
      "ShapeZKV", json::array(),
      {{"structures", json::array({json{{"name", "Point"}, {"fields", json::array({"x as Int32", "y as Int32"})}}})},
       {"enumerations", json::array({json{{"name", "Kind"}, {"values", json::array({"Round = 0", "Square = 1"})}}})}})}));
  // The report's own structures have another shape than a class's: a declaration in place of a
  // name, and fields that are objects rather than plain strings.
  r["structures"] = json::array({json{{"declaration", "Pair"}, {"fields", json::array({json{{"declaration", "a as Double"}}})}}});
  const std::string page = plugin_host::htmlPage(r, "t");
  for (const char *text : {"<h3>Structures</h3>", "<h3>Enumerations</h3>", "<code>x as Int32</code>",
                           "<code>Square = 1</code>", "<span class=\"name\">Pair</span>", "<code>a as Double</code>"})
    EXPECT_TRUE(has(page, text)) << text;
  const json none = report(json::array({classRecord("ShapeZKV", json::array())}));
  EXPECT_FALSE(has(plugin_host::htmlPage(none, "t"), "Structures"));
}

TEST(HtmlReportTest, SameInputsSameBytes) {
  const json r = report(json::array({classRecord("AZKV", json::array({method("F")})),
                                     json{{"kind", "method"}, {"declaration", "G as integer"}, {"flags", "0x4"}, {"version", 0}}}));
  // The second page comes from a separate copy made through text, so output that hung on addresses
  // or on leftover state could differ here.
  EXPECT_EQ(plugin_host::htmlPage(r, "t"), plugin_host::htmlPage(json::parse(r.dump()), "t"));
  EXPECT_FALSE(has(plugin_host::htmlPage(r, "t"), "/somewhere"));
}

}  // namespace
