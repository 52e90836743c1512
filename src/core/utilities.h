#pragma once
// Small numeric and text helpers shared by many commands.
#include <cstdint>
#include <string>
#include <vector>

// Inserts `value` into the ascending list of `count` entries unless it is
// already there: a value counts as present when an entry differs from it by
// less than `tolerance`. Returns the slot used, or -1 when the value was
// present or the list was empty (the first value is stored all the same).
// The list must have room for one more entry.
int InsertSortedUniqueFloat(int& count, float* list, float value, float tolerance);

// Days from 1970-01-01 to y-m-d on the proleptic Gregorian calendar (any
// year, months 1-12).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d);

// Index sort: the caller fills pfKeys (n entries) after Allocate(n);
// SortAscending(n) fills piOrder so that piOrder[0] indexes the smallest key
// and piOrder[n-1] the largest; equal keys keep their order, NaN keys come
// last.
// Subtracts the least-squares line through (x[i], y[i]) from y. When the x
// values do not spread (one value, or all equal) only the mean is removed.
void RemoveLinearTrendXY(int n, const float* x, float* y);

// Foot of P = (x2, y2) on the line through A = (x0, y0) and B = (x1, y1):
// returns the signed distance of the foot from A along AB and stores the
// distance of P from the line in `distance`.
double ProjectPointOnLine(double x0, double y0, double x1, double y1, double x2, double y2, double& distance);

// The first number in a text: from the first digit or minus sign, then
// digits. Writes it (NUL-terminated) to `out`, which must hold
// strlen(text) + 1 characters, and returns its length (0 when none).
int KeepNumericCharacters(const char* text, char* out);
int KeepNumericCharacters(const std::string& text, std::string& out);

// When the file exists, asks "Are you sure you want to over write?" (OK /
// Cancel); true when the file may be written.
bool ConfirmOverwrite(const std::string& path);

// The text unchanged when it contains one of the suffixes (case-sensitive
// substring test), otherwise the text plus the first suffix.
std::string AddExtensionIfMissing(const std::string& text, const std::string& suffix1, const std::string& suffix2);
std::string AddExtensionIfMissing4(const std::string& text, const std::string& suffix1, const std::string& suffix2,
                                   const std::string& suffix3, const std::string& suffix4);

// The characters before the last folder separator ('\' or '/'); empty when
// the path holds none.
std::string GetFolderPart(const std::string& path);

// floor(a / b) where values typed as whole multiples divide to whole
// numbers: a quotient at most four single-precision steps (4 x 2^-23,
// relative) below a whole number, as single-precision inputs leave it,
// counts as that number; anything farther below is floored.
double FloorOfRatio(double a, double b);
