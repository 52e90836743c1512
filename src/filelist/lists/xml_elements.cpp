/*
 * Builds and reads the small pieces of an XML list with pugixml. The append functions print a
 * value and add it as a text child, most of them through one helper that also adds the newline;
 * the attribute setters all end in SetTextAttribute. The read functions find an element or
 * attribute and pass its text to ScanInt or ScanFloat, which report bad numbers to a CXmlNumbers
 * when the caller gives one.
 */
#include "filelist/lists/xml_elements.h"

#include <algorithm>

#include "core/globals.h"
#include "platform/text.h"

namespace xml_elements_detail {

// The newline goes into the parent, after the element, so the element's own value stays free of
// it.
pugi::xml_node AppendWithNewline(pugi::xml_node& parent, const std::string& tag, const std::string& text) {
  pugi::xml_node e = parent.append_child(tag.c_str());
  e.append_child(pugi::node_pcdata).set_value(text.c_str());
  parent.append_child(pugi::node_pcdata).set_value("\n");
  return e;
}

}  // namespace xml_elements_detail

pugi::xml_node AppendPlainElement(pugi::xml_node& parent, const std::string& tag, const std::string& text) {
  pugi::xml_node e = parent.append_child(tag.c_str());
  e.append_child(pugi::node_pcdata).set_value(text.c_str());
  return e;
}

void AppendIntElement(pugi::xml_node& parent, const std::string& tag, int value) {
  xml_elements_detail::AppendWithNewline(parent, tag, platform::Format("%d", value));
}

void AppendFloatElement(pugi::xml_node& parent, const std::string& tag, float value) {
  xml_elements_detail::AppendWithNewline(parent, tag, platform::Format("%f", static_cast<double>(value)));
}

void AppendTextElement(pugi::xml_node& parent, const std::string& tag, const std::string& text) {
  xml_elements_detail::AppendWithNewline(parent, tag, text);
}

// The text is added to the element and the newline to its parent, so ElementValue still finds the
// text as the first child. names and values must each hold count items.
void AppendElementWithIntAttributes(pugi::xml_node& parent, const std::string& tag, const std::string& text,
                                    int count, const std::string names[], const int values[]) {
  pugi::xml_node e = parent.append_child(tag.c_str());
  e.append_child(pugi::node_pcdata).set_value(text.c_str());
  SetIntAttributes(e, count, names, values);
  parent.append_child(pugi::node_pcdata).set_value("\n");
}

void AppendIntElementWithIntAttributes(pugi::xml_node& parent, const std::string& tag, int value, int count,
                                       const std::string names[], const int values[]) {
  AppendElementWithIntAttributes(parent, tag, platform::Format("%d", value), count, names, values);
}

void SetIntAttributes(pugi::xml_node& element, int count, const std::string names[], const int values[]) {
  for (int i = 0; i < count; ++i) SetIntAttribute(element, names[i], values[i]);
}

void SetIntAttribute(pugi::xml_node& element, const std::string& name, int value) {
  SetTextAttribute(element, name, platform::Format("%d", value));
}

// An attribute that is already there is overwritten, so setting a name twice does not give the
// element two attributes of that name, which XML forbids.
void SetTextAttribute(pugi::xml_node& element, const std::string& name, const std::string& value) {
  pugi::xml_attribute a = element.attribute(name.c_str());
  if (!a) a = element.append_attribute(name.c_str());
  a.set_value(value.c_str());
}

std::string ElementValue(const pugi::xml_node& element) {
  // For an empty element this is a null handle, whose type is node_null, so the test below returns
  // "" for it too.
  const pugi::xml_node first = element.first_child();
  if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) return std::string();
  return first.value();
}

void CXmlNumbers::Refuse(const std::string& name, const std::string& text, const platform::CNumberForm& form) {
  // Later refusals are dropped, so the message names the first bad value in reading order.
  if (!m_refusal.empty()) return;
  // With the context "file 3" and the name "id" the message speaks of "file 3: id".
  const std::string where = m_context.empty() ? name : m_context + ": " + name;
  m_refusal = platform::CNumberRefusal{{{}, 0, where}, text, form}.Message(g_iLanguage == 1);
}

// False has two meanings with numbers: the text was blank, which is no error, or it was refused.
// Callers tell them apart by numbers->Refused().
bool ScanInt(const std::string& text, int& value, CXmlNumbers* numbers, const std::string& name) {
  if (numbers) return numbers->Read(text, value, name);
  return platform::ReadNumber(text, value);
}

bool ScanFloat(const std::string& text, float& value, CXmlNumbers* numbers, const std::string& name) {
  if (numbers) return numbers->Read(text, value, name);
  return platform::ReadNumber(text, value);
}

// For "  ab cd" b is 2 and e is 4, which gives "ab"; a text of blanks only gives "".
std::string FirstWord(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const std::size_t b = text.find_first_not_of(blanks);
  if (b == std::string::npos) return std::string();
  const std::size_t e = text.find_first_of(blanks, b);
  return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The first match ends the search even when its text gives no number, so a result of 1 says that
// the element is there, not that value was changed. A null value makes it a plain test for
// presence.
int ReadIntElement(const pugi::xml_node& node, const std::string& tag, int* value, CXmlNumbers* numbers) {
  for (pugi::xml_node n = node; n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || tag != n.name()) continue;
    if (value) ScanInt(ElementValue(n), *value, numbers, tag);
    return 1;
  }
  return 0;
}

int ReadAttributes(const pugi::xml_node& element, std::string names[], std::string values[], int capacity) {
  int i = 0;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++i) {
    // Goes on counting without storing, so a result above capacity tells the caller that
    // attributes were left out.
    if (i >= capacity) continue;
    if (names) names[i] = a.name();
    if (values) values[i] = FirstWord(a.value());
  }
  return i;
}

int ReadIntAttributes(const pugi::xml_node& element, std::string names[], int values[], int capacity,
                      CXmlNumbers* numbers) {
  std::string texts[16];
  std::string keys[16];
  const int n = ReadAttributes(element, keys, texts, 16);
  // n counts all attributes and may exceed both the caller's arrays and the 16 local ones, so the
  // loop takes the smallest of the three.
  for (int i = 0; i < std::min({n, capacity, 16}); ++i) {
    if (names) names[i] = keys[i];
    // The attribute's whole value, not its first word.
    if (values) ScanInt(element.attribute(keys[i].c_str()).value(), values[i], numbers, keys[i]);
  }
  return n;
}
