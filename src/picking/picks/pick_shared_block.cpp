// The pick data set in the traveltime program's shared block "DremlinData".
// Every field is written through the block's checked copy, so a block that
// another program shrank is refused instead of overrun.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "picking/pick_data_set.h"

namespace pick_shared_block_detail {

// Byte offsets in the block, where one array follows another. The per-shot arrays have 1004 bytes,
// or 251 slots of 4; a row of 1604 bytes has 401 slots. 251 rows take 402604 bytes, so the times
// start at 3096 + 402604 = 405700. Both programs must agree on these numbers, and kSharedShots and
// kSharedPicks must fit the slots.
constexpr std::size_t kParameterOffset = 40;
constexpr int kParameterSlots = 10;
constexpr std::size_t kShotCountOffset = 80;
constexpr std::size_t kPickCountOffset = 84;
constexpr std::size_t kSourceOffset = 1088;
constexpr std::size_t kShotValueOffset = 2092;
constexpr std::size_t kShotRowBytes = 1604;
constexpr std::size_t kReceiverOffset = 3096;
constexpr std::size_t kTimeOffset = 405700;
constexpr std::size_t kFlagOffset = 808304;
constexpr std::size_t kFifthOffset = 1210908;
constexpr std::size_t kExtraOffset = 1613512;
constexpr std::size_t kTextOffset = 2016116;
constexpr std::size_t kTextBytes = 300;
constexpr std::size_t kListPathOffset = 2016416;
constexpr std::size_t kListPathBytes = 256;

// offset counts from the start of the block but the image begins at the shot count, so 1088 lands
// at byte 1008. The copy has no bounds check: the value must lie between the shot count and the
// text.
template <typename T>
void PutValue(std::vector<std::uint8_t>& image, std::size_t offset, T value) {
  std::memcpy(image.data() + (offset - kShotCountOffset), &value, sizeof value);
}

}  // namespace pick_shared_block_detail

// Gives 1 when this call made the mapping, and 0 both when the block was mapped before and when
// mapping fails.
int CPickDataSet::MapSharedBlock() {
  if (m_SharedBlock.IsMapped()) return 0;
  return m_SharedBlock.MapSharedMemory("DremlinData", kSharedBlockSize) ? 1 : 0;
}

int CPickDataSet::SetSharedParameter(int slot, float value) {
  using namespace pick_shared_block_detail;
  if (!m_SharedBlock.IsMapped() || slot < 0 || slot >= kParameterSlots) return 0;
  // Slot 3 lies at 40 + 12 = 52. Slot 9 ends at 80, where the shot count begins.
  return m_SharedBlock.Write(kParameterOffset + 4 * static_cast<std::size_t>(slot), &value, sizeof value) ? 1 : 0;
}

int CPickDataSet::SetSharedListPath(const std::string& text) {
  using namespace pick_shared_block_detail;
  // A text of 256 bytes or more is refused, not cut, so at least one zero byte closes the field.
  if (!m_SharedBlock.IsMapped() || text.size() >= kListPathBytes) return 0;
  // The whole field is written, which clears the tail of a longer earlier path.
  std::vector<char> field(kListPathBytes, '\0');
  std::copy(text.begin(), text.end(), field.begin());
  return m_SharedBlock.Write(kListPathOffset, field.data(), field.size()) ? 1 : 0;
}

int CPickDataSet::PublishToSharedBlock(int command, const std::string& text) {
  using namespace pick_shared_block_detail;
  if (!m_SharedBlock.IsMapped()) return 0;
  // The shot fields as one image from the shot count up to the text; the
  // slots of shots and picks not held are cleared.
  std::vector<std::uint8_t> image(kTextOffset - kShotCountOffset, 0);
  PutValue<std::int32_t>(image, kShotCountOffset, ShotCount());
  const int shotsCopied = std::min(ShotCount(), kSharedShots);
  for (int i = 0; i < shotsCopied; ++i) {
    CShotPicks& shot = shots[static_cast<std::size_t>(i)];
    shot.EvenColumns();
    const int picks = std::min(static_cast<int>(shot.fTime.size()), kSharedPicks);
    const std::size_t si = static_cast<std::size_t>(i);
    PutValue<std::int32_t>(image, kPickCountOffset + 4 * si, picks);
    PutValue<float>(image, kSourceOffset + 4 * si, shot.fSource);
    PutValue<float>(image, kShotValueOffset + 4 * si, shot.fShotValue);
    for (int j = 0; j < picks; ++j) {
      // For i = 2 and j = 3 this is 2 * 1604 + 12 = 3220 bytes into each of the five pick arrays.
      const std::size_t at = kShotRowBytes * si + 4 * static_cast<std::size_t>(j);
      const std::size_t k = static_cast<std::size_t>(j);
      PutValue<float>(image, kReceiverOffset + at, shot.fReceiver[k]);
      PutValue<float>(image, kTimeOffset + at, shot.fTime[k]);
      PutValue<std::int32_t>(image, kFlagOffset + at, shot.iFlag[k]);
      PutValue<float>(image, kFifthOffset + at, shot.fFifth[k]);
      PutValue<float>(image, kExtraOffset + at, shot.fExtra[k]);
    }
  }
  std::vector<char> textField(kTextBytes, '\0');
  // Unlike the list path, a long text is cut, to 299 bytes plus a closing zero.
  std::copy_n(text.begin(), std::min(text.size(), kTextBytes - 1), textField.begin());
  const std::int32_t word = command;
  // The command word goes last, after the data it refers to, and && stops at the first failed
  // write, so no command is posted over fields that were refused.
  const bool written = m_SharedBlock.Write(kShotCountOffset, image.data(), image.size()) &&
                       m_SharedBlock.Write(kTextOffset, textField.data(), textField.size()) &&
                       m_SharedBlock.Write(0, &word, sizeof word);
  return written ? 1 : 0;
}
