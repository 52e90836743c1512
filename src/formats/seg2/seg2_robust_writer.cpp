// The robust SEG-2 writer: numbered files in a folder, never overwriting
// one, every write checked, trace descriptors of their exact length. Files
// are created with the permissions the user's umask gives (never
// world-writable unless the umask says so); a failed write removes its
// half-written file and the save reports the error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace {

// Smallest number of slots in the pointer block: files with fewer channels still get 4 * 1056 =
// 4224 bytes of it, the unused slots being zero.
constexpr int kRobustPointerSlots = 1056;
// Shares the int return of WriteRobustSeg2File with errno values, so SaveRobustSeg2 picks it out
// and shows the ENOMEM text for it.
constexpr int kBufferAllocationFailed = 14;

// Writes all n bytes; 0 or the error number.
int WriteAll(int fd, const void* data, std::size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      // A signal before any byte was written is no failure: the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // A write of zero bytes sets no errno and would keep this loop running for ever, so it counts
    // as a full disk.
    if (w == 0) return ENOSPC;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

// Four bytes a slot: 24 channels give 4224 bytes, 2000 give 8000. BuildRobustFileDescriptor
// reserves the area and WriteRobustSeg2File fills it, so both must take the size from here.
int PointerBlockSize(int channels) { return 4 * std::max(channels, kRobustPointerSlots); }

}  // namespace

// Returns 1 when the file is in place, otherwise 0. It copies the caller's rows into one block of
// equal-length channels, lends that block to the object through pp_channel_data while
// WriteRobustSeg2File runs, then takes it back.
int CSeg2File::SaveRobustSeg2(const std::string& path, float** rows, const CHeader* headers, int count,
                              CReadReport& report) {
  if (pp_channel_data) return 0;
  auto failed = [&](const std::string& why) {
    report.Refuse(
        platform::Format("%s\n%s", Tr("The robust SEG-2 save failed.", "SEG-2ファイル(robust)を保存できませんでした。"),
                         why.c_str()),
        platform::MB_OK | platform::MB_ICONERROR);
    return 0;
  };
  if (count <= 0 || !rows || !headers) return failed(Tr("There are no traces to save.", "保存するトレースがありません。"));
  if (count > seg2::kMaxTraces)
    return failed(platform::Format("%d traces are more than one SEG-2 file can hold (%d).", count, seg2::kMaxTraces));
  // The refusals come before any channel member is set, so a refused save leaves those members as
  // they were.
  if (const std::string nonFinite = NonFiniteSample(rows, headers, count); !nonFinite.empty()) return failed(nonFinite);

  // The first trace sets the length for the whole file. With 1000 samples there, a trace of 800
  // ends in 200 zeros and one of 1200 loses its last 200.
  i_channel_samples = std::max(headers[0].i_samples, 0);
  i_channels = count;
  // The clamp keeps the rounded value inside 32 bits: an f_sampling of 250 gives 250000, and
  // 3000000 stops at 2000000000.
  i_interval_ns = static_cast<std::int32_t>(std::llround(std::clamp(double(headers[0].f_sampling) * 1000.0, -2.0e9, 2.0e9)));
  i_delay_ms = 0;
  SetDefaultChannelDescriptors(count, headers);
  // File descriptor NOTE values as the standard writer computes them.
  f_base_interval =
      count > 1 ? static_cast<float>(CmToMetres<double>(headers[1].i_receiver - double(headers[0].i_receiver))) : 0.0f;
  f_phone_increment = 0.0f;
  f_shot_increment = 0.0f;
  i_agc_window = 0;

  std::vector<float> block;
  std::vector<float*> channelRows;
  try {
    // Zero filled, so short traces and null rows need no padding step of their own.
    block.assign(std::size_t(count) * std::size_t(i_channel_samples), 0.0f);
    channelRows.resize(count);
  } catch (const std::bad_alloc&) {
    ReleaseChannelArrays();
    return failed(std::strerror(ENOMEM));
  }
  for (int i = 0; i < count; ++i) {
    channelRows[i] = block.data() + std::size_t(i) * i_channel_samples;
    int n = std::min(i_channel_samples, std::max(headers[i].i_samples, 0));
    if (n > 0 && rows[i]) std::memcpy(channelRows[i], rows[i], sizeof(float) * n);
  }
  // Points into local vectors, so it must be null again before they go. A pointer left behind
  // would dangle and also make the next save return at the first line.
  pp_channel_data = channelRows.data();

  const std::string folder = platform::MapWindowsPath("c:\\Data");
  platform::MakeFolders(folder);
  std::int64_t size = 0;
  int error = WriteRobustSeg2File(folder, 0, size);
  pp_channel_data = nullptr;
  ReleaseChannelArrays();
  if (error != 0)
    return failed(platform::Format("%s\n%s", folder.c_str(),
                                   error == kBufferAllocationFailed ? std::strerror(ENOMEM) : std::strerror(error)));
  return 1;
}

// Returns 0, an errno value or kBufferAllocationFailed. The traces are written first to last while
// their offsets are collected, then the pointer block is filled in. cs_robust_path and size get
// their values only after the commit, so on failure the path stays empty.
int CSeg2File::WriteRobustSeg2File(const std::string& folder, int number, std::int64_t& size) {
  cs_robust_path.clear();
  if (i_channels < 0 || i_channels > seg2::kMaxTraces || i_channel_samples < 0) return EINVAL;
  if (i_data_format != seg2::kFloat32 && i_data_format != seg2::kPacked20) return EINVAL;
  if (i_channels > 0 && !pp_channel_data) return EINVAL;
  if (static_cast<int>(pi_channel_number.size()) < i_channels) {
    // Channel values for every channel: defaults from empty headers.
    std::vector<CHeader> defaults(i_channels);
    SetDefaultChannelDescriptors(i_channels, defaults.data());
  }
  const std::uint32_t bytesPerChannel =
      static_cast<std::uint32_t>(seg2::BytesForSamples(i_data_format, static_cast<std::uint64_t>(i_channel_samples)));
  // Offsets are stored in 32 bits, so a file that could pass 4 GB is refused before anything is
  // created. Each channel is counted with the largest descriptor allowed, which makes this an
  // upper bound.
  if ((std::uint64_t(bytesPerChannel) + seg2::kMaxDescriptorSize) * std::uint64_t(i_channels) + 65536 * 2 >
      0xFFFFFFFFull)
    return EFBIG;

  std::vector<unsigned char> buffer;
  try {
    buffer.resize(std::max<std::size_t>(462176, 4 * std::size_t(i_channel_samples)));
  } catch (const std::bad_alloc&) {
    return kBufferAllocationFailed;
  }

  // A new file: <number>.dat, else <number>a.dat ... <number>x.dat, through
  // the output gate: written beside its place and put in place by a rename
  // that never replaces a file.
  platform::OutputRun run;
  // For number 0 the names run 0.dat (k = 0), 0a.dat (k = 1) up to 0x.dat (k = 24); from k = 25
  // the empty name says there are no more.
  const platform::OutputRun::Output* out = run.AddNumbered(folder, [number](int k) {
    if (k > 'x' - 'a' + 1) return std::string();
    return k == 0 ? platform::Format("%d.dat", number) : platform::Format("%d%c.dat", number, 'a' + k - 1);
  });
  if (!out) return EEXIST;
  // The final path, not that of the file being written, since each trace descriptor records it.
  const std::string name = out->Path();
  const int fd = platform::OutputRun::OpenForWriting(out);
  if (fd < 0) return errno;

  // The error is passed by value, so fail(errno) keeps the number even if close changes errno.
  auto fail = [&](int error) {
    ::close(fd);
    return error;
  };

  std::vector<unsigned char> header;
  // The pointer area goes out as zeros here because the descriptor lengths, and so the offsets,
  // are not known yet.
  int length = BuildRobustFileDescriptor(i_channels, true, header);
  if (int e = WriteAll(fd, header.data(), static_cast<std::size_t>(length))) return fail(e);
  std::int64_t position = length;

  std::string text1, text2;
  std::vector<std::string> filterList;
  BuildFilterStrings(text1, text2, filterList);

  std::vector<unsigned char> pointers(static_cast<std::size_t>(PointerBlockSize(i_channels)), 0);
  std::vector<unsigned char> descriptor;
  for (int j = 0; j < i_channels; ++j) {
    // Taken before the descriptor is written: the pointer gives the start of the trace's
    // descriptor, not of its samples.
    seg2::StoreU32(pointers.data() + 4 * j, static_cast<std::uint32_t>(position));
    int l = BuildChannelDescriptor(j, bytesPerChannel, i_channel_samples, descriptor, name, filterList, number);
    if (int e = WriteAll(fd, descriptor.data(), static_cast<std::size_t>(l))) return fail(e);
    position += l;
    // Moves position past the samples itself; adding their size here as well would shift all later
    // pointers.
    if (int e = WriteChannelSamples(j, position, buffer, i_channel_samples, bytesPerChannel, fd)) return fail(e);
  }
  // Back to the zeros left after the fixed part, now that every offset is known. The block has the
  // reserved size, so it ends just where the strings begin.
  if (::lseek(fd, seg2::kFixedPartSize, SEEK_SET) < 0) return fail(errno);
  if (int e = WriteAll(fd, pointers.data(), pointers.size())) return fail(e);
  // EINVAL means the descriptor does not support syncing, which is no sign of lost data.
  if (::fsync(fd) != 0 && errno != EINVAL) return fail(errno);
  // Not through fail, which would close the descriptor a second time.
  if (::close(fd) != 0) return errno;
  // Last of all, so the numbered name appears only once the contents are written, synced and
  // closed.
  if (!run.Commit()) return EEXIST;
  size = position;
  cs_robust_path = out->Path();
  return 0;
}

// Builds the file descriptor block in buffer and returns its length: fixed part, optional zeroed
// pointer area, then strings. The pointer block size is recorded in the fixed part even when the
// area itself is left out.
int CSeg2File::BuildRobustFileDescriptor(int count, bool withPointerArea, std::vector<unsigned char>& buffer) {
  const int pointerBlock = PointerBlockSize(count);
  const std::size_t stringsAt = seg2::kFixedPartSize + (withPointerArea ? pointerBlock : 0);
  buffer.assign(stringsAt, 0);
  seg2::StoreU16(buffer.data(), seg2::kFileBlockId);
  seg2::StoreU16(buffer.data() + 2, 1);
  seg2::StoreU16(buffer.data() + 4, static_cast<std::uint16_t>(pointerBlock));
  seg2::StoreU16(buffer.data() + 6, static_cast<std::uint16_t>(std::clamp(count, 0, seg2::kMaxTraces)));
  // A string terminator of one byte, whose value is the zero left in byte 9, and a line terminator
  // of one byte, 0x0A.
  buffer[8] = 1;
  buffer[11] = 1;
  buffer[12] = 0x0A;
  std::size_t end = AppendFileDescriptorStrings(buffer, false);
  // Rounds up to a multiple of 4 with at least three zero bytes after the strings: an end of 101
  // gives 104, and 102 gives 108.
  std::size_t length = 4 * ((end + 2) / 4) + 4;
  buffer.resize(length, 0);
  return static_cast<int>(length);
}

int CSeg2File::BuildChannelDescriptor(int channel, std::uint32_t bytesPerChannel, int samples,
                                      std::vector<unsigned char>& descriptor, const std::string& rawRecord,
                                      const std::vector<std::string>& filterList, int shotSequence) {
  return BuildTraceDescriptor(channel, bytesPerChannel, static_cast<std::uint32_t>(samples), descriptor, rawRecord,
                              filterList, shotSequence, i_interval_ns, i_delay_ms * 1000.0, 0, 0,
                              kNoGeographicPosition, kNoGeographicPosition, i_data_format, true);
}

int CSeg2File::WriteChannelSamples(int channel, std::int64_t& position, std::vector<unsigned char>& buffer,
                                   int samples, std::uint32_t bytesPerChannel, int fd) {
  std::size_t rowBytes = 4 * std::size_t(std::max(i_channel_samples, 0));
  // Large enough for both the copy of the row and the bytes written, whichever is more, so neither
  // runs past the buffer.
  if (buffer.size() < std::max<std::size_t>(rowBytes, bytesPerChannel))
    buffer.resize(std::max<std::size_t>(rowBytes, bytesPerChannel));
  // The row's bytes go out as they lie in memory, with no conversion to i_data_format here.
  if (rowBytes > 0) std::memcpy(buffer.data(), pp_channel_data[channel], rowBytes);
  if (int e = WriteAll(fd, buffer.data(), bytesPerChannel)) return e;
  position += bytesPerChannel;
  return 0;
}
