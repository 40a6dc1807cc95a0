/*
 * Builds a page as a tree of nodes and serialises it: callers create nodes with the factories and
 * add, then write walks the tree depth first and appends to one string. Text is escaped only while
 * writing, so the tree holds it as given. Tag and attribute names are written unchanged and must
 * therefore already be valid names.
 */
#include "HtmlDocument.h"

#include <set>
#include <stdexcept>

namespace plugin_host::html {
namespace {

bool isVoid(const std::string &tag) { return tag == "meta" || tag == "br" || tag == "hr"; }

// Elements after whose end a line break keeps the page readable as text;
// inside the others a break would be a space in the rendering.
bool endsLine(const std::string &tag) {
  static const std::set<std::string> blocks = {"html", "head", "body", "header", "nav", "main", "section", "footer",
                                               "h1", "h2", "h3", "h4", "p", "ul", "ol", "li", "table", "thead",
                                               "tbody", "tr", "div", "style", "title", "meta", "dl", "dt", "dd"};
  return blocks.count(tag) != 0;
}

}  // namespace

// Goes over the input once, character by character, so the ampersand of an entity it has just
// written is not escaped a second time.
std::string escaped(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

Node Node::element(std::string tag) {
  Node n;
  n.tag_ = std::move(tag);
  return n;
}

Node Node::text(std::string text) {
  Node n;
  n.kind_ = Kind::Text;
  n.tag_ = std::move(text);
  return n;
}

Node Node::raw(std::string text) {
  if (text.find_first_of("<&") != std::string::npos) throw std::invalid_argument("raw HTML text holds '<' or '&'");
  Node n;
  n.kind_ = Kind::Raw;
  n.tag_ = std::move(text);
  return n;
}

Node &Node::attr(std::string name, std::string value) {
  attributes_.emplace_back(std::move(name), std::move(value));
  return *this;
}

// The list keeps its nodes in place as it grows, which the returned reference depends on; a vector
// would move them.
Node &Node::add(Node child) {
  if (kind_ != Kind::Element) throw std::logic_error("text has no children");
  children_.push_back(std::move(child));
  return children_.back();
}

Node &Node::add(std::string tag, std::string text) {
  Node &child = add(element(std::move(tag)));
  child.addText(std::move(text));
  return child;
}

void Node::write(std::string &out) const {
  if (kind_ != Kind::Element) {
    out += kind_ == Kind::Text ? escaped(tag_) : tag_;
    return;
  }
  out += '<' + tag_;
  for (const auto &[name, value] : attributes_) out += ' ' + name + "=\"" + escaped(value) + '"';
  // A void element closes itself here, and children added to it are not written.
  if (isVoid(tag_)) {
    out += "/>";
  } else {
    out += '>';
    for (const Node &child : children_) child.write(out);
    out += "</" + tag_ + '>';
  }
  if (endsLine(tag_)) out += '\n';
}

std::string document(const Node &html) {
  std::string out = "<!DOCTYPE html>\n";
  html.write(out);
  return out;
}

}  // namespace plugin_host::html
