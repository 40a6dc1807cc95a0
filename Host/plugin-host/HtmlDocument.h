// A small HTML document tree: elements with attributes and children, and
// text, written out escaped and well-formed as XML too (void elements
// closed), so that a page is built as a tree and never by pasting markup.
#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace plugin_host::html {

class Node {
 public:
  static Node element(std::string tag);
  static Node text(std::string text);
  // Text written as it is, for a style sheet: must hold no '<' or '&'.
  static Node raw(std::string text);

  Node &attr(std::string name, std::string value);
  // Appends a child and answers it; references stay valid as more follow.
  Node &add(Node child);
  Node &add(std::string tag) { return add(element(std::move(tag))); }
  Node &addText(std::string text) { return add(Node::text(std::move(text))); }
  // <tag>text</tag> appended; answers the new element.
  Node &add(std::string tag, std::string text);

  bool empty() const { return children_.empty(); }
  void write(std::string &out) const;

 private:
  enum class Kind { Element, Text, Raw };
  Kind kind_ = Kind::Element;
  std::string tag_;  // or the text
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::list<Node> children_;
};

// "&lt;" and the others for text and attribute values.
std::string escaped(const std::string &text);

// The page: the doctype and the tree.
std::string document(const Node &html);

}  // namespace plugin_host::html
