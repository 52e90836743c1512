#pragma once
// The link to the graph viewer Lumisk: curves are written into the shared
// block "MyData" in one of three layouts, then the viewer is started.
// The block is always made at the size of the largest layout, so a layout
// written after another always fits; the mapped size is checked before any
// write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "links/shared_block.h"

namespace lumisk {
inline constexpr const char* kBlockName = "MyData";
inline constexpr int kLabelSize = 80;
// 1024-point layout.
inline constexpr std::size_t kSize1024 = 8356;
inline constexpr std::size_t kCount1024 = 0, kX1024 = 4, kY1024 = 4100, kXLabel1024 = 8196, kYLabel1024 = 8276;
// 8192-point layout (after the first 8,356 bytes).
inline constexpr std::size_t kSize8192 = 74056;
inline constexpr std::size_t kCount8192 = 8356, kX8192 = 8360, kY8192 = 41128, kXLabel8192 = 73896,
                             kYLabel8192 = 73976;
// Three-curve layout (after the first 8,356 bytes).
inline constexpr std::size_t kSizeThree = 205152;
inline constexpr std::size_t kCurveCount = 8356, kCurvePoints = 8360, kCurveStyle = 8372, kCurveX = 8384,
                             kCurveY = 106688, kXLabelThree = 204992, kYLabelThree = 205072;
inline constexpr std::size_t kCurveStride = 32768;
// The block is created at this size whichever layout is written.
inline constexpr std::size_t kBlockSize = kSizeThree;
}  // namespace lumisk

class CLumiskLink {
 public:
  CLumiskLink();
  ~CLumiskLink();
  CLumiskLink(const CLumiskLink&) = delete;
  CLumiskLink& operator=(const CLumiskLink&) = delete;

  // Each returns false (nothing written) when the block cannot be mapped.
  bool PutCurve1024(int n, const float* x, const float* y, const std::string& xLabel, const std::string& yLabel);
  bool PutCurve8192(int n, const float* x, const float* y, const std::string& xLabel, const std::string& yLabel);
  bool BeginCurves(const std::string& xLabel, const std::string& yLabel);
  // Ignored when the index is 3 or more, or before BeginCurves.
  bool AddCurve(int index, int style, int n, const float* x, const float* y);
  // Starts the viewer with " -Marlock95 -%s -%s"; true when started.
  bool Launch(const std::string& dataKind, const std::string& layoutWord);
  // The viewer's path in the profile ("Lumisk"), as the link's end writes it.
  void SaveSettings();

  // Pointers into the mapped block (null while nothing is mapped).
  std::uint8_t* m_p1024 = nullptr;
  std::uint8_t* m_p8192 = nullptr;
  std::uint8_t* m_pThree = nullptr;
  std::string m_csPath;
  int m_bThreeCurves = 0;
  CSharedBlock m_SharedBlock;

 private:
  // Maps "MyData" at full size (once) and checks that `needed` bytes fit.
  std::uint8_t* Map(std::size_t needed);
};

// The one link, created by the view's constructor and deleted by its destructor.
extern CLumiskLink* g_pLumiskLink;

// Owns g_pLumiskLink for the life of the view.
class CLumiskLinkHolder {
 public:
  CLumiskLinkHolder();
  ~CLumiskLinkHolder();
  CLumiskLinkHolder(const CLumiskLinkHolder&) = delete;
  CLumiskLinkHolder& operator=(const CLumiskLinkHolder&) = delete;

 private:
  CLumiskLink* m_pLink = nullptr;
};
