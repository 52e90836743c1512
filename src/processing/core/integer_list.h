#pragma once
// Channel lists typed by the user, such as "1-12,15,20-18": parsing into
// integers and writing a sorted list back in the same compact form.
#include <string>

// Fields are separated by ","; a field "a-b" gives every integer from the
// smaller to the larger of a and b, any other field the integer it starts
// with (leading blanks allowed, trailing text ignored: "12abc" gives 12).
// Fields that give no integer ("", "1-", "-5", "1-2-3", "abc", numbers
// beyond the int range, fields of 30 characters or more) are skipped.
// At most 100 fields are read and at most maxItems integers are stored into
// out, in the typed order with duplicates kept. Returns the number stored.
int ParseIntegerList(std::string text, int maxItems, int* out);

// Empty when every field of the text gives integers and they fit into
// maxItems; otherwise the message that says which field is wrong.
std::string CheckIntegerList(const std::string& text, int maxItems);

// values ascending: runs of two or more consecutive integers as "first-last",
// other values alone, separated by "," without blanks ("1-3,5,7-8").
std::string FormatIntegerList(int count, const int* values);
