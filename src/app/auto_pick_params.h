#pragma once
// The settings of the automatic first-break picker. Built with the
// defaults and the stored values; every object, copies included, writes the
// values back to the profile when it goes.
#include <cstdint>

class CAutoPickParams {
 public:
  CAutoPickParams();
  CAutoPickParams(const CAutoPickParams& other);
  CAutoPickParams& operator=(const CAutoPickParams& other) = default;
  ~CAutoPickParams();

  void LoadSettings();
  void SaveSettings();

  float PICKFREQENCY = 100.0f;
  std::int32_t PICKNCHECK = 1;
  std::int32_t PICKPORTION = 8;
  float PICKNEAROFFSETLIMIT = 15.0f;
  std::int32_t PICKBPF = 1;
};
