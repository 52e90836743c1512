#include "links/lumisk_link.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "app/settings_section.h"
#include "links/sibling_launch.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

static_assert(std::endian::native == std::endian::little, "the shared layouts are little-endian");

using namespace lumisk;

CLumiskLink* g_pLumiskLink = nullptr;

namespace {

void PutInt(std::uint8_t* block, std::size_t offset, std::int32_t v) { std::memcpy(block + offset, &v, 4); }

void PutFloats(std::uint8_t* block, std::size_t offset, const float* v, int n) {
  if (n > 0 && v) std::memcpy(block + offset, v, static_cast<std::size_t>(n) * 4);
}

// A label as "%s" into an 80-byte field: at most 79 characters and a NUL.
void PutLabel(std::uint8_t* block, std::size_t offset, const std::string& text) {
  char field[kLabelSize] = {};
  std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), kLabelSize - 1));
  std::memcpy(block + offset, field, kLabelSize);
}

}  // namespace

CLumiskLink::CLumiskLink() {
  m_csPath = platform::JoinPath(platform::ProgramFolder(), "Lumisk.exe");
  CSettingsSection().GetString("Lumisk", m_csPath);
}

CLumiskLink::~CLumiskLink() {
  CSettingsSection().PutString("Lumisk", m_csPath);
  m_SharedBlock.Close();
}

std::uint8_t* CLumiskLink::Map(std::size_t needed) {
  if (!m_SharedBlock.IsMapped()) {
    m_p1024 = m_p8192 = m_pThree = nullptr;
    m_SharedBlock.MapSharedMemory(kBlockName, kBlockSize);
  }
  if (!m_SharedBlock.IsMapped() || m_SharedBlock.Size() < needed) return nullptr;
  auto* block = static_cast<std::uint8_t*>(m_SharedBlock.View());
  m_p1024 = m_p8192 = m_pThree = block;
  return block;
}

bool CLumiskLink::PutCurve1024(int n, const float* x, const float* y, const std::string& xLabel,
                               const std::string& yLabel) {
  std::uint8_t* b = Map(kSize1024);
  if (!b) return false;
  int count = std::clamp(n, 0, 1024);
  PutInt(b, kCount1024, count);
  PutFloats(b, kX1024, x, count);
  PutFloats(b, kY1024, y, count);
  PutLabel(b, kXLabel1024, xLabel);
  PutLabel(b, kYLabel1024, yLabel);
  return true;
}

bool CLumiskLink::PutCurve8192(int n, const float* x, const float* y, const std::string& xLabel,
                               const std::string& yLabel) {
  std::uint8_t* b = Map(kSize8192);
  if (!b) return false;
  int count = std::clamp(n, 0, 8192);
  PutInt(b, kCount8192, count);
  PutFloats(b, kX8192, x, count);
  PutFloats(b, kY8192, y, count);
  PutLabel(b, kXLabel8192, xLabel);
  PutLabel(b, kYLabel8192, yLabel);
  return true;
}

bool CLumiskLink::BeginCurves(const std::string& xLabel, const std::string& yLabel) {
  std::uint8_t* b = Map(kSizeThree);
  if (!b) return false;
  PutLabel(b, kXLabelThree, xLabel);
  PutLabel(b, kYLabelThree, yLabel);
  PutInt(b, kCurveCount, 0);
  m_bThreeCurves = 1;
  return true;
}

bool CLumiskLink::AddCurve(int index, int style, int n, const float* x, const float* y) {
  if (index < 0 || index >= 3 || !m_pThree || m_SharedBlock.Size() < kSizeThree) return false;
  std::uint8_t* b = m_pThree;
  const auto i = static_cast<std::size_t>(index);
  int count = std::clamp(n, 0, 8192);
  PutInt(b, kCurveStyle + 4 * i, style);
  PutInt(b, kCurvePoints + 4 * i, count);
  PutFloats(b, kCurveX + i * kCurveStride, x, count);
  PutFloats(b, kCurveY + i * kCurveStride, y, count);
  std::int32_t curves = 0;
  std::memcpy(&curves, b + kCurveCount, 4);
  PutInt(b, kCurveCount, std::min(curves + 1, 3));
  return true;
}

bool CLumiskLink::Launch(const std::string& dataKind, const std::string& layoutWord) {
  return LaunchSibling(m_csPath, LumiskProgram(),
                       SiblingArguments(platform::Format(" -Marlock95 -%s -%s", dataKind.c_str(), layoutWord.c_str())));
}

int CLumiskLink::LocateProgram() {
  std::string chosen = LocateSiblingProgram(LumiskProgram());
  if (chosen.empty()) return 0;
  m_csPath = chosen;
  return 1;
}

CLumiskLinkHolder::CLumiskLinkHolder() { m_pLink = g_pLumiskLink = new CLumiskLink(); }

CLumiskLinkHolder::~CLumiskLinkHolder() {
  if (g_pLumiskLink == m_pLink) g_pLumiskLink = nullptr;
  delete m_pLink;
}
