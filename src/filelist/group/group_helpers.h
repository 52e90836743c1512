#pragma once
// Small text, path and geometry helpers of the file group and its tools.
#include <set>
#include <string>

struct CPickedPolylinePoint;

// The first number in a text: from the first digit or minus sign over the
// digits after it, read by the strict reader. False when the text holds no
// such number (a minus sign without digits is none) or it is beyond an int.
bool FirstNumberInText(const std::string& text, int& value);

// The number of a record from its name (folder and extension left out),
// the one reading of it: the last run of digits in the name, a minus sign
// or any other character only separating ("line-3_shot12" is 12,
// "2024-05-01_shot7" is 7, "L-A0007" is 7); a line's record, "rl" with the
// line ID and four digits, is numbered by those four digits also when the
// ID ends in digits ("rlL120003" is 3). A run longer than nine digits gives
// its last nine. False for a name without a digit ("shot.sg2").
bool FileNumberOf(const std::string& path, int& value);

// The text after the last folder separator ('\' or '/'), the whole text when there is none.
std::string GetFileNamePart(const std::string& path);

// With an empty list stores value as the only entry; otherwise, unless
// some entry e has |e - value| / e < tolerance, inserts value in ascending
// order (before the first larger entry) while the list has room for it
// (capacity). Returns -1.
int InsertSortedUniqueFloatRel(int* count, float* list, float value, float tolerance, int capacity = 1 << 30);

// Characters 1-2 into first and 4-7 into second; characters 0 into letter
// and 1-7 into number (decimal integers; 0 where the name is shorter).
void SplitRecorderName(const std::string& name, int* first, int* second);
void SplitRecorderNameLetter(const std::string& name, int* letter, int* number);

// Position of the point along the polyline (points hold x, y and the
// cumulative distance at each point): the along-distance on the nearest
// segment plus the segment's start distance; sets the segment and the
// perpendicular distance. With fewer than two points the result is 0.
double NearestPolylineSegment(int n, const CPickedPolylinePoint* points, double px, double py, double* perpendicular,
                              int* segment);

// MakeSuffixedFileName: CFileGroup (core/group/file_group.h).

// Paths of record names: a name written with backslashes (a list made on
// Windows) uses '/' here; "c:\Data\..." maps under the home folder.
std::string NormalizeRecordName(const std::string& name);
bool IsAbsoluteRecordName(const std::string& name);
// The path of target relative to folder when it lies below it (a path
// without "./" or ".."), otherwise target unchanged.
std::string RelativeToFolder(const std::string& target, const std::string& folder);
// A path made absolute and without "." and ".." steps, so that two names of
// one file compare equal.
std::string NormalizedAbsolutePath(const std::string& path);
