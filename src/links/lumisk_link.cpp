/*
 * Writes curves into a shared block and starts the graph viewer that reads them. Each Put call and
 * BeginCurves go through Map, which maps the block when needed and checks its size, and then write
 * field by field, stopping at the first refusal. For several curves the order is BeginCurves,
 * AddCurve for each curve, then Launch. The holder creates the link, publishes it in the global
 * pointer and deletes it, and the link reads the viewer's path when it is made and saves it when
 * it ends.
 */
#include "links/lumisk_link.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "links/sibling_launch.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

// Integers and floats are copied into the block as raw bytes, with no swapping.
static_assert(std::endian::native == std::endian::little, "the shared layouts are little-endian");

using namespace lumisk;

CLumiskLink* g_pLumiskLink = nullptr;

namespace lumisk_link_detail {

// Fields go into the block through its checked copies: a block that
// another program shrank refuses the write (with a message) instead of
// killing this program.
bool PutInt(CSharedBlock& block, std::size_t offset, std::int32_t v) { return block.Write(offset, &v, 4); }

bool PutFloats(CSharedBlock& block, std::size_t offset, const float* v, int n) {
  // An empty curve counts as success, so the caller's chain of writes goes on to the labels.
  if (n <= 0 || !v) return true;
  return block.Write(offset, v, static_cast<std::size_t>(n) * 4);
}

// A label as "%s" into an 80-byte field: at most 79 characters and a NUL.
bool PutLabel(CSharedBlock& block, std::size_t offset, const std::string& text) {
  // The whole zero-filled field is written, so nothing of a longer earlier label remains.
  char field[kLabelSize] = {};
  std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), kLabelSize - 1));
  return block.Write(offset, field, kLabelSize);
}

// Where the logging program is installed.
void ExchangePath(std::string& path, CSettingsExchange& x) { x.String("Lumisk", path); }

}  // namespace lumisk_link_detail

CLumiskLink::CLumiskLink() {
  // The default must be set before the settings are read: both use m_csPath, and the other order
  // would overwrite the stored path.
  m_csPath = platform::JoinPath(platform::ProgramFolder(), "Lumisk.exe");
  CSettingsSection settings;
  ReadSettings(settings, m_csPath, lumisk_link_detail::ExchangePath);
}

CLumiskLink::~CLumiskLink() {
  SaveSettings();
  m_SharedBlock.Close();
}

void CLumiskLink::SaveSettings() {
  CSettingsSection settings;
  WriteSettings(settings, m_csPath, lumisk_link_detail::ExchangePath);
}

std::uint8_t* CLumiskLink::Map(std::size_t needed) {
  if (!m_SharedBlock.IsMapped()) {
    m_p1024 = m_p8192 = m_pThree = nullptr;
    m_SharedBlock.MapSharedMemory(kBlockName, kBlockSize);
  }
  // The size is checked on each call, because a mapped block may still be too small for the layout
  // asked for.
  if (!m_SharedBlock.IsMapped() || m_SharedBlock.Size() < needed) return nullptr;
  auto* block = static_cast<std::uint8_t*>(m_SharedBlock.View());
  m_p1024 = m_p8192 = m_pThree = block;
  return block;
}

bool CLumiskLink::PutCurve1024(int n, const float* x, const float* y, const std::string& xLabel,
                               const std::string& yLabel) {
  namespace d = lumisk_link_detail;
  if (!Map(kSize1024)) return false;
  CSharedBlock& b = m_SharedBlock;
  // More than 1024 points would run into the next field: x starts at 4 and takes 4096 bytes, so y
  // starts at 4100.
  int count = std::clamp(n, 0, 1024);
  return d::PutInt(b, kCount1024, count) && d::PutFloats(b, kX1024, x, count) && d::PutFloats(b, kY1024, y, count) &&
         d::PutLabel(b, kXLabel1024, xLabel) && d::PutLabel(b, kYLabel1024, yLabel);
}

bool CLumiskLink::PutCurve8192(int n, const float* x, const float* y, const std::string& xLabel,
                               const std::string& yLabel) {
  namespace d = lumisk_link_detail;
  // This layout and the three-curve one both start at byte 8356, so writing one overwrites the
  // other. The 1024-point layout lies below them and is kept.
  if (!Map(kSize8192)) return false;
  CSharedBlock& b = m_SharedBlock;
  int count = std::clamp(n, 0, 8192);
  return d::PutInt(b, kCount8192, count) && d::PutFloats(b, kX8192, x, count) && d::PutFloats(b, kY8192, y, count) &&
         d::PutLabel(b, kXLabel8192, xLabel) && d::PutLabel(b, kYLabel8192, yLabel);
}

bool CLumiskLink::BeginCurves(const std::string& xLabel, const std::string& yLabel) {
  namespace d = lumisk_link_detail;
  if (!Map(kSizeThree)) return false;
  CSharedBlock& b = m_SharedBlock;
  // The zero count makes AddCurve start again from no curves.
  if (!d::PutLabel(b, kXLabelThree, xLabel) || !d::PutLabel(b, kYLabelThree, yLabel) || !d::PutInt(b, kCurveCount, 0))
    return false;
  m_bThreeCurves = 1;
  return true;
}

bool CLumiskLink::AddCurve(int index, int style, int n, const float* x, const float* y) {
  namespace d = lumisk_link_detail;
  if (index < 0 || index >= 3 || !m_pThree || m_SharedBlock.Size() < kSizeThree) return false;
  CSharedBlock& b = m_SharedBlock;
  // The index selects the slot: curve 2 has its x values at 8384 + 2 * 32768 = 73920.
  const auto i = static_cast<std::size_t>(index);
  int count = std::clamp(n, 0, 8192);
  if (!d::PutInt(b, kCurveStyle + 4 * i, style) || !d::PutInt(b, kCurvePoints + 4 * i, count) ||
      !d::PutFloats(b, kCurveX + i * kCurveStride, x, count) || !d::PutFloats(b, kCurveY + i * kCurveStride, y, count))
    return false;
  // The count in the block may have been written by anyone: bounded before
  // it is raised.
  std::int32_t curves = 0;
  if (!b.Read(kCurveCount, &curves, 4)) return false;
  // The count rises by one per successful call whatever the index, so adding index 0 twice gives
  // 2. It ends between 1 and 3: a stray 7 becomes 3.
  return d::PutInt(b, kCurveCount, std::clamp(curves, 0, 2) + 1);
}

bool CLumiskLink::Launch(const std::string& dataKind, const std::string& layoutWord) {
  return LaunchSibling(m_csPath, LumiskProgram(),
                       SiblingArguments(platform::Format(" -Marlock95 -%s -%s", dataKind.c_str(), layoutWord.c_str())));
}

CLumiskLinkHolder::CLumiskLinkHolder() { m_pLink = g_pLumiskLink = new CLumiskLink(); }

CLumiskLinkHolder::~CLumiskLinkHolder() {
  // The global is cleared before the delete, and only while it still points to this link.
  if (g_pLumiskLink == m_pLink) g_pLumiskLink = nullptr;
  delete m_pLink;
}
