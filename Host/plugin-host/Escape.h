// Text from a plug-in's records made safe for each writer: the text report
// shows control bytes and invalid UTF-8 as escapes instead of printing them
// raw, Markdown keeps a declaration inside its code span and table cell.
#pragma once

#include <string>
#include <string_view>

namespace plugin_host {

// Newline, carriage return and tab as \n, \r, \t; other control bytes and
// bytes that are not valid UTF-8 as \xNN; everything else unchanged.
std::string printable(std::string_view text);
// A Markdown code span holding the text: printable, '|' escaped for tables,
// fenced by more backticks than the text holds in a row.
std::string markdownCode(std::string_view text);
// Plain Markdown table-cell text: printable, '|' escaped, and the marks that
// would start code or emphasis escaped.
std::string markdownText(std::string_view text);

}  // namespace plugin_host
