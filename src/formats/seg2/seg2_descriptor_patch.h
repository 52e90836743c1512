#pragma once
// A trace descriptor block written back as the file holds it: only the
// strings of the keywords a command changed are replaced (in their own
// room when the new text fits it), a keyword the trace lacks is added
// before its NOTE, and every other byte stays, the zero space a recorder
// leaves after the strings included (a longer string takes that space
// before the block grows).
#include <string>
#include <vector>

namespace seg2 {

struct CStringChange {
  std::string keyword;
  std::string value;
};

// The block (fixed part and strings) after the changes, in the file's
// byte order; empty when it would pass the largest descriptor.
std::string PatchDescriptor(const std::string& block, bool bigEndian, const std::vector<CStringChange>& changes);

// The string sub-block of a new descriptor: each string with its length
// word and terminator, a zero length word after the last, padded to a
// multiple of four bytes from the block's start (`at`: its offset there).
void AppendStringBlock(std::string& out, std::size_t at, const std::vector<std::string>& strings, bool bigEndian);

// Words in a byte order.
void Put16At(std::string& out, std::size_t at, unsigned value, bool bigEndian);
void Put32At(std::string& out, std::size_t at, std::uint32_t value, bool bigEndian);

}  // namespace seg2
