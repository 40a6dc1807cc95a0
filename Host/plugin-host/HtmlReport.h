// --html: the --markdown reference as one self-contained HTML page (no
// script, no external file, readable without its style), for the IDE's help.
#pragma once

#include <string>

#include "ApiReport.h"

namespace plugin_host {

// The page for the started plug-in, titled TITLE; well-formed as XML too.
std::string htmlReference(const RunReport &report, const std::string &title);

// The Markdown the reference is written in (headings, paragraphs, tables,
// `code` and *emphasis*) as the body of an HTML page.
std::string htmlBody(const std::string &markdown);

}  // namespace plugin_host
