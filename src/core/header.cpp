// Trace header: copying, binary form and text form.
#include "core/header.h"

#include <cmath>
#include <cstring>

#include "platform/files/file.h"

namespace {

// Shifting takes the bytes out lowest first, so the stored form is little-endian whatever the
// machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutWord(platform::CFile& file, std::uint32_t word) {
  unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                            static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
  file.Write(bytes, 4);
}

void PutInt(platform::CFile& file, std::int32_t value) { PutWord(file, static_cast<std::uint32_t>(value)); }

// The bit pattern is copied with memcpy, not converted, so GetFloat gets back exactly the same
// value.
void PutFloat(platform::CFile& file, float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, 4);
  PutWord(file, word);
}

// Reads one word; the value is set only when all four bytes arrived.
std::size_t GetWord(platform::CFile& file, std::uint32_t& word) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  std::size_t got = file.Read(bytes, 4);
  if (got == 4)
    word = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
           (std::uint32_t(bytes[3]) << 24);
  return got;
}

std::size_t GetInt(platform::CFile& file, std::int32_t& value) {
  // Starting from the current value is what keeps the member after a short read: GetWord then
  // leaves the word alone and the old value is stored back.
  std::uint32_t word = static_cast<std::uint32_t>(value);
  std::size_t got = GetWord(file, word);
  value = static_cast<std::int32_t>(word);
  return got;
}

std::size_t GetFloat(platform::CFile& file, float& value) {
  std::uint32_t word;
  std::memcpy(&word, &value, 4);
  std::size_t got = GetWord(file, word);
  std::memcpy(&value, &word, 4);
  return got;
}

}  // namespace

// A member added to CHeader must be listed here too, otherwise assignment drops it while the
// defaulted copy constructor carries it.
void CHeader::CopyHeaderMembers(const CHeader& other) {
  i_channel = other.i_channel;
  i_receiver = other.i_receiver;
  i_source = other.i_source;
  i_gain = other.i_gain;
  i_component = other.i_component;
  f_delay = other.f_delay;
  f_sampling = other.f_sampling;
  i_samples = other.i_samples;
  f_receiver = other.f_receiver;
  i_recorded_channel = other.i_recorded_channel;
}

CHeader& CHeader::operator=(const CHeader& other) {
  if (this != &other) CopyHeaderMembers(other);
  return *this;
}

// The order of the eight words is the file format and must match Read. f_receiver and
// i_recorded_channel are left out, so they do not survive a round trip.
int CHeader::Write(platform::CFile& file) {
  PutInt(file, i_channel);
  PutInt(file, i_receiver);
  PutInt(file, i_source);
  PutInt(file, i_gain);
  PutInt(file, i_component);
  PutFloat(file, f_delay);
  PutFloat(file, f_sampling);
  PutInt(file, i_samples);
  return 1;
}

// A short read does not stop the later ones, so the caller has to compare the total with 32 to
// know that the header is complete. The two members that are not stored keep what they held
// before.
int CHeader::Read(platform::CFile& file) {
  std::size_t total = 0;
  total += GetInt(file, i_channel);
  total += GetInt(file, i_receiver);
  total += GetInt(file, i_source);
  total += GetInt(file, i_gain);
  total += GetInt(file, i_component);
  total += GetFloat(file, f_delay);
  total += GetFloat(file, f_sampling);
  total += GetInt(file, i_samples);
  return static_cast<int>(total);
}

int CHeader::Print(std::FILE* stream) {
  std::fprintf(stream, "%d %d %d %d %d %f %f %d \n", i_channel, i_receiver, i_source, i_gain, i_component,
               static_cast<double>(f_delay), static_cast<double>(f_sampling), i_samples);
  return 1;
}

// Uses f_x and f_y alone, in their own unit; differences of 3 and 4 give 5.
float CHeaderXY::DistanceTo(CHeaderXY other) const {
  // Single precision throughout, as the array-geometry code expects.
  const float dx = f_x - other.f_x;
  const float dy = f_y - other.f_y;
  const float sum = dx * dx + dy * dy;
  return std::sqrt(sum);
}
