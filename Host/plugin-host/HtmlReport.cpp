/*
 * Turns the report's Markdown into one HTML page. htmlReference wraps the title and styles around
 * htmlBody, which splits the Markdown into lines and picks heading, table or paragraph by how a
 * line starts. Text goes through inlineHtml, so escaping happens there, once, and table rows are
 * first cut up by cells. Only the Markdown subset that markdownReference writes is understood.
 */
#include "HtmlReport.h"

#include <sstream>
#include <vector>

#include "MarkdownReport.h"

namespace plugin_host {
namespace {

std::string escaped(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return std::string(1, c);
  }
}

std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) out += escaped(c);
  return out;
}

// `code` and *emphasis*; everything else escaped. An unmatched mark stays text.
std::string inlineHtml(const std::string &text) {
  std::string out;
  bool emphasis = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Searching ahead for the partner mark is what lets an unmatched mark fall through to plain
    // text.
    const size_t close = c == '`' || c == '*' ? text.find(c, i + 1) : std::string::npos;
    if (c == '`' && close != std::string::npos) {
      out += "<code>" + escaped(text.substr(i + 1, close - i - 1)) + "</code>";
      // Lands on the closing backtick, which the loop's ++i then steps over; a '*' inside the code
      // is thus never taken as emphasis.
      i = close;
    } else if (c == '*' && (emphasis || close != std::string::npos)) {
      out += emphasis ? "</em>" : "<em>";
      emphasis = !emphasis;
    } else {
      out += escaped(c);
    }
  }
  // The star that justified opening may sit inside code: "*a `b*`" opens <em>, consumes the second
  // star as code and needs closing here.
  if (emphasis) out += "</em>";
  return out;
}

// A table row's cells: split at each '|' the Markdown did not escape.
std::vector<std::string> cells(const std::string &row) {
  std::vector<std::string> out;
  std::string cell;
  // Starts at 1 to skip the row's leading '|'.
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      // Drops the one space of padding on each side: " Member " gives "Member", and the two spaces
      // of an empty cell give "".
      out.push_back(cell.size() >= 2 ? cell.substr(1, cell.size() - 2) : std::string());
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return out;
}

void tableRow(std::ostringstream &out, const std::string &row, const char *tag) {
  out << "<tr>";
  for (const std::string &cell : cells(row)) out << '<' << tag << '>' << inlineHtml(cell) << "</" << tag << '>';
  out << "</tr>\n";
}

bool isTableRow(const std::string &line) { return !line.empty() && line[0] == '|'; }

}  // namespace

std::string htmlBody(const std::string &markdown) {
  std::vector<std::string> lines;
  std::istringstream in(markdown);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ostringstream out;
  // The header does not advance i, so each branch must consume at least one line or the loop would
  // not end.
  for (size_t i = 0; i < lines.size();) {
    const std::string &line = lines[i];
    if (line.empty()) {
      ++i;
    } else if (line.rfind("### ", 0) == 0) {
      out << "<h2>" << inlineHtml(line.substr(4)) << "</h2>\n";
      ++i;
    } else if (isTableRow(line)) {
      out << "<table>\n<thead>\n";
      tableRow(out, line, "th");
      out << "</thead>\n<tbody>\n";
      // Skips the header row and the |---| row under it, which is assumed, not checked.
      for (i += 2; i < lines.size() && isTableRow(lines[i]); ++i) tableRow(out, lines[i], "td");
      out << "</tbody>\n</table>\n";
    } else {
      std::string paragraph = line;
      for (++i; i < lines.size() && !lines[i].empty() && !isTableRow(lines[i]) && lines[i].rfind("### ", 0) != 0; ++i)
        paragraph += ' ' + lines[i];
      out << "<p>" << inlineHtml(paragraph) << "</p>\n";
    }
  }
  return out.str();
}

std::string htmlReference(const RunReport &report, const std::string &title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + escaped(title) +
         "</title>\n<style>\ntable { border-collapse: collapse; }\nth, td { border: 1px solid #999; padding: 2px 6px; "
         "text-align: left; vertical-align: top; }\n</style>\n</head>\n<body>\n<h1>" +
         escaped(title) + "</h1>\n" + htmlBody(markdownReference(report)) + "</body>\n</html>\n";
}

}  // namespace plugin_host
