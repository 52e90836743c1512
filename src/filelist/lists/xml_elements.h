#pragma once
// Element helpers over the XML DOM that the file list, its downhole items
// and the KML writer build and read their documents with. Every element
// they append is followed by a newline text node, numbers are printed with
// "%d" or "%f", and a named value is found by walking a node and its
// following siblings. Texts are the program's UTF-8; the document's
// encoding is chosen when it is saved. Numbers are read whole (CXmlNumbers).
#include <limits>
#include <string>

#include <pugixml.hpp>

#include "platform/number_reader.h"

void AppendIntElement(pugi::xml_node& parent, const std::string& tag, int value);
void AppendFloatElement(pugi::xml_node& parent, const std::string& tag, float value);
void AppendTextElement(pugi::xml_node& parent, const std::string& tag, const std::string& text);
void AppendElementWithIntAttributes(pugi::xml_node& parent, const std::string& tag, const std::string& text,
                                    int count, const std::string names[], const int values[]);
void AppendIntElementWithIntAttributes(pugi::xml_node& parent, const std::string& tag, int value, int count,
                                       const std::string names[], const int values[]);
void SetIntAttributes(pugi::xml_node& element, int count, const std::string names[], const int values[]);
void SetIntAttribute(pugi::xml_node& element, const std::string& name, int value);
void SetTextAttribute(pugi::xml_node& element, const std::string& name, const std::string& value);

// Elements written without the newline node after them.
pugi::xml_node AppendPlainElement(pugi::xml_node& parent, const std::string& tag, const std::string& text);

// The value of an element: the text of its first child node ("" when it
// has none or the first child is not text).
std::string ElementValue(const pugi::xml_node& element);
// The numbers of an XML document's elements and attributes, each read
// whole by the one number reader (platform/number_reader.h). The first
// whose text is not a number of its field's form is kept, with its name
// and text, for the refusal of the document: a reader reads every value
// through it and checks Refused() before it keeps anything.
class CXmlNumbers {
 public:
  // The number of `text` into value, within [lowest, highest]: true when
  // it is one; false, value untouched, when the text is blank (an empty
  // element gives no value) or is not (then remembered, when it is the
  // first).
  template <typename T>
  bool Read(const std::string& text, T& value, const std::string& name, T lowest = std::numeric_limits<T>::lowest(),
            T highest = std::numeric_limits<T>::max()) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    if (platform::ReadNumber(text, value, lowest, highest)) return true;
    Refuse(name, text, platform::NumberForm<T>(lowest, highest));
    return false;
  }
  // What the values read from now on belong to ("file 3"), put before
  // their names in a refusal.
  void SetContext(std::string context) { m_context = std::move(context); }
  bool Refused() const { return !m_refusal.empty(); }
  // "<name>: "<text>" is not <form>." in the current language.
  const std::string& Refusal() const { return m_refusal; }

 private:
  void Refuse(const std::string& name, const std::string& text, const platform::CNumberForm& form);
  std::string m_context;
  std::string m_refusal;
};

// A number of a text: the whole text (blanks around it aside) a whole
// number or a number a float holds; false, value untouched, when it is
// not. With `numbers`, a text that is not is remembered there under `name`.
bool ScanInt(const std::string& text, int& value, CXmlNumbers* numbers = nullptr, const std::string& name = {});
bool ScanFloat(const std::string& text, float& value, CXmlNumbers* numbers = nullptr, const std::string& name = {});
// The first run of non-white-space characters.
std::string FirstWord(const std::string& text);

// node and then each following sibling: the first whose name equals tag
// gives its value read into value. 1 when a match was found (value
// untouched when its text holds no number; with `numbers`, remembered
// there), 0 when the siblings ran out.
int ReadIntElement(const pugi::xml_node& node, const std::string& tag, int* value, CXmlNumbers* numbers = nullptr);
// For each attribute in order: names[i] and the first word of its value,
// at most capacity of them (the count of all attributes is returned).
int ReadAttributes(const pugi::xml_node& element, std::string names[], std::string values[], int capacity = 16);
int ReadIntAttributes(const pugi::xml_node& element, std::string names[], int values[], int capacity = 16,
                      CXmlNumbers* numbers = nullptr);
