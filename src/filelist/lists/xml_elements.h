#pragma once
// Element helpers over the XML DOM that the file list, its downhole items
// and the KML writer build and read their documents with. Every element
// they append is followed by a newline text node, numbers are printed with
// "%d" or "%f", and a named value is found by walking a node and its
// following siblings. Texts are the program's UTF-8; the document's
// encoding is chosen when it is saved.
#include <string>

#include <pugixml.hpp>

void AppendIntElement(pugi::xml_node& parent, const std::string& tag, int value);
void AppendFloatElement(pugi::xml_node& parent, const std::string& tag, float value);
void AppendTextElement(pugi::xml_node& parent, const std::string& tag, const std::string& text);
void AppendElementWithAttributes(pugi::xml_node& parent, const std::string& tag, const std::string& text, int count,
                                 const std::string names[], const std::string values[]);
void AppendElementWithIntAttributes(pugi::xml_node& parent, const std::string& tag, const std::string& text,
                                    int count, const std::string names[], const int values[]);
void AppendIntElementWithIntAttributes(pugi::xml_node& parent, const std::string& tag, int value, int count,
                                       const std::string names[], const int values[]);
void SetAttributes(pugi::xml_node& element, int count, const std::string names[], const std::string values[]);
void SetIntAttributes(pugi::xml_node& element, int count, const std::string names[], const int values[]);
void SetIntAttribute(pugi::xml_node& element, const std::string& name, int value);
void SetTextAttribute(pugi::xml_node& element, const std::string& name, const std::string& value);

// Elements written without the newline node after them.
pugi::xml_node AppendPlainElement(pugi::xml_node& parent, const std::string& tag, const std::string& text);

// The value of an element: the text of its first child node ("" when it
// has none or the first child is not text).
std::string ElementValue(const pugi::xml_node& element);
// "%d" and "%f" scans of a text (leading white space skipped); false, value
// untouched, when the text does not begin with a number.
bool ScanInt(const std::string& text, int& value);
bool ScanFloat(const std::string& text, float& value);
// The first run of non-white-space characters.
std::string FirstWord(const std::string& text);

// node and then each following sibling: the first whose name equals tag
// gives its value scanned into value. 1 when a match was found (value
// untouched when its text holds no number), 0 when the siblings ran out.
int ReadIntElement(const pugi::xml_node& node, const std::string& tag, int* value);
int ReadFloatElement(const pugi::xml_node& node, const std::string& tag, float* value);
// For each attribute in order: names[i] and the first word of its value,
// at most capacity of them (the count of all attributes is returned).
int ReadAttributes(const pugi::xml_node& element, std::string names[], std::string values[], int capacity = 16);
int ReadIntAttributes(const pugi::xml_node& element, std::string names[], int values[], int capacity = 16);
