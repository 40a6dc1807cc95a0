// --html and the package's IDE help page: one self-contained HTML page (no
// script, no other file; light and dark by the reader's setting) written
// from a `--json` report document, in the shape of the host language's
// reference: contents, a section per class, module, the global functions
// and each extended host class, members grouped as the language groups
// them, and the records' flags and versions in a section for plug-in
// developers at the end.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace plugin_host {

struct HtmlInputs {
  // Descriptions of the owners and members, keyed as HelpModel.h says; null
  // when the plug-in has none.
  const nlohmann::json *descriptions = nullptr;
  // A `--versions --json` matrix of the same plug-in, for the host versions
  // each entry is registered at; null when not at hand.
  const nlohmann::json *matrix = nullptr;
};

// The page for the report, titled title; well-formed as XML too, and the same
// bytes for the same inputs.
std::string htmlPage(const nlohmann::json &report, const std::string &title, const HtmlInputs &inputs = {});

}  // namespace plugin_host
