#pragma once
// The family-wide shared block "GeneralDataForKorvane" (1,400 bytes) that
// all programs of the family map. This program writes only the two doubles
// at byte offsets 80 and 88 before the H/V hand-over to the dispersion
// program; the rest belongs to the sibling programs.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "links/shared_block.h"

inline constexpr const char* kFamilyBlockName = "GeneralDataForKorvane";
inline constexpr std::size_t kFamilyBlockSize = 1400;
inline constexpr std::size_t kFamilyHvValue1Offset = 80;
inline constexpr std::size_t kFamilyHvValue2Offset = 88;

class CFamilyData {
 public:
  // Clears the block object and maps the family block (quietly: a refusal
  // is reported when something is to be written).
  CFamilyData();

  // Writes the two doubles of the H/V hand-over (little-endian IEEE).
  // False, after a message, when the block is not mapped.
  bool PutHvValues(double first, double second);

  CSharedBlock m_SharedBlock;
  std::uint8_t* m_pData = nullptr;
};
