/*
 * Cuts the records of a file group into blocks of equal length that overlap by half, writes each
 * as a SEG-2 file and makes these files the group's new list. ConnectAndDivide first joins all
 * files trace by trace in memory; DivideEachFile cuts each file on its own. Both take the shape of
 * the first file as their guide, get block positions from BlockStart and write through one
 * CBatchRun. The group's list is replaced only in CommitBlocks, after the run has put the files in
 * place, so the old list stays usable for reading until then.
 */
#include "batch/blocks/block_dividing.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/globals.h"
#include "batch/frame/batch_run.h"
#include "batch/group/group_file_output.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/block_length_choice.h"
#include "filelist/imports/import_records.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/spectral/spectral_toolbox.h"

namespace block_dividing_detail {

// The blocks become the group's list, so there can be no more of them than the list holds.
constexpr int kMaxBlocks = CFileGroup::kMaxFiles;

// The blocks written so far (outputs of the run, with their ids), which
// become the records of the new list once the run has put them in place.
struct CBlockList {
  // The outputs come from the run, so a list must not be used after its run has gone.
  std::vector<std::pair<const CBatchRun::Output*, int>> blocks;
  void Add(const CBatchRun::Output* block, int id) {
    // A block that was not written comes as null and gets no record.
    if (block) blocks.emplace_back(block, id);
  }
  int Count() const { return static_cast<int>(blocks.size()); }
  // The blocks, under the names they were put in place with, become the
  // group's list, sorted by id.
  int Install(CFileGroup& group) const {
    // Records are built and sorted apart, then copied over the group's own from index 0. The
    // list's file type is that of the block with the lowest id.
    std::vector<CGroupFileRecord> records;
    for (const auto& [block, id] : blocks) records.push_back(MakeImportedRecord(block->name, id));
    CFileGroup::SortFilesById(static_cast<int>(records.size()), records.data());
    for (std::size_t k = 0; k < records.size(); ++k) group.Record(static_cast<int>(k)) = records[k];
    group.nFiles = static_cast<int>(records.size());
    if (!records.empty()) group.iCurrentFileType = records.front().file_type;
    return group.nFiles;
  }
};

// Writes one block (traces of L samples with the headers and coordinates of
// the traces they come from) as SEG-2 through the run: a name that is
// taken (by a file of the list or any other) gives the next free one.
const CBatchRun::Output* WriteBlock(CBatchRun& run, const std::string& input, const std::string& target,
                                    std::vector<float*>& rows, std::vector<CHeader>& headers,
                                    const CHeaderXY* coordinates) {
  // The headers must already carry the block length in i_samples; both callers set it before the
  // first block. The lambda's false tells the run that the write failed.
  return run.WriteOutput(input, target, [&](const std::string& temporary) {
    CReadReport report;
    const bool written = CSeg2File().WriteSeg2File(temporary, rows.data(), headers.data(),
                                                   static_cast<int>(rows.size()), report,
                                                   {.coordinates = coordinates}) == 1;
    report.Show();
    return written;
  });
}

// Puts the blocks in place and makes them the list; 0 (files and list as
// they were) after a Cancel, a failure or when no block was made.
int CommitBlocks(CBatchRun& run, CFileGroup& group, const CBlockList& list) {
  int files = 0;
  // The list change has to be registered before Finish. If the run does not commit, the callback
  // does not run and files stays 0.
  if (list.Count() > 0) run.AfterCommit([&] { files = list.Install(group); });
  run.Finish(std::string());
  return files;
}

// The shape of the list's first file: its traces, the first trace's
// samples and sampling interval (µs). False when it gives no trace.
struct CFirstFile {
  // Taken from the first trace only; other traces of the file may differ.
  int traces = 0;
  int samples = 0;
  float interval = 0.0f;
  std::vector<CHeader> headers;
};
bool ReadFirstFile(CFileGroup& group, CFirstFile& first) {
  // ReadGroupFileHeaders is given no array size, so the array has room for a full trace store.
  first.headers.assign(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)), CHeader());
  first.traces = std::clamp(group.ReadGroupFileHeaders(first.headers.data(), 0), 0, g_TraceStore.nMaxTraces);
  if (first.traces < 1) return false;
  first.samples = std::max(first.headers[0].i_samples, 0);
  first.interval = first.headers[0].f_sampling;
  return true;
}

bool BlockLengthFits(int L) {
  if (L >= 1 && L <= g_TraceStore.nMaxSamples) return true;
  // The text says "shorter than", hence the + 1: a limit of 4096 samples is shown as < 4097.
  platform::AfxMessageBox(platform::Format("Data length is too long. It must be shorter than < %d", g_TraceStore.nMaxSamples + 1));
  return false;
}

}  // namespace block_dividing_detail

int BlockStart(int b, int L, int length, bool* last) {
  // Half a block, but at least 1, so that blocks of one sample still move on.
  const int step = std::max(L / 2, 1);
  long long start = static_cast<long long>(b) * step;
  const bool end = start + L >= length;
  // The last block is pulled back to end with the record instead of running past it. With L 1024
  // and length 2500 the starts are 0, 512 and 1024; block 3 would run from 1536 to 2560, so it
  // starts at 1476 and is the last. A record shorter than L gives the single start 0.
  if (end) start = std::max<long long>(static_cast<long long>(length) - L, 0);
  if (last) *last = end;
  return static_cast<int>(start);
}

int DivideIntoBlocks(CFileGroup& group) {
  if (group.nFiles < 1) return 0;
  if (platform::AfxMessageBox("Connect all files before dividing ?", platform::MB_YESNO) == platform::IDYES)
    return ConnectAndDivide(group);
  return DivideEachFile(group);
}

int ConnectAndDivide(CFileGroup& group) {
  namespace d = block_dividing_detail;
  d::CFirstFile first;
  if (!d::ReadFirstFile(group, first)) return 0;
  const int T = first.traces, n0 = first.samples;
  // An estimate that takes every file to be as long as the first: 3 files of 2000 samples give
  // 6000. It sizes the joined traces and bounds what is copied into them.
  const long long joinedLength = static_cast<long long>(n0) * group.nFiles;
  platform::AfxMessageBox(platform::Format("nFiles=%d  nTraces=%d nMaxSample=%d nAllSamples=%lld", group.nFiles, T, n0,
                                           joinedLength));
  const int L = ChooseBlockLength(65536, first.interval, 0, 0, nullptr);
  if (L < 1 || !d::BlockLengthFits(L)) return 0;
  // Checked before the memory is asked for; the length really read is checked again after joining.
  if (L > joinedLength) {
    platform::AfxMessageBox(platform::Format(Tr("The block (%d samples) is longer than the joined records (%lld samples).",
                                                "ブロック(%d サンプル)が連結した記録(%lld サンプル)より長いです。"),
                                             L, joinedLength));
    return 0;
  }
  std::vector<std::vector<float>> joined;
  try {
    joined.assign(static_cast<std::size_t>(T), std::vector<float>(static_cast<std::size_t>(joinedLength), 0.0f));
  } catch (const std::bad_alloc&) {
    platform::AfxMessageBox("Error ! Could not allocate memory (2).");
    return 0;
  }
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return 0;
  CBatchRun run(nullptr, group.nFiles);
  std::vector<CHeader> blockHeaders(first.headers.begin(), first.headers.begin() + T);
  std::vector<CHeaderXY> coordinates(static_cast<std::size_t>(T));
  long long offset = 0;
  for (int f = 0; f < group.nFiles && offset < joinedLength; ++f) {
    if (!run.NextFile(group.ResolveFilePath(f))) return 0;
    const int n = ReadGroupInput(run, buffers, group, f);
    const CHeader* h = buffers.Headers();
    // Trace t of each file continues trace t of the one before, so every file needs the same
    // number of traces. A file that gave none also ends here.
    if (n != T) {
      run.Finish("Error in number of traces !");
      return 0;
    }
    // One sample count serves the whole file when copying, so its traces must agree. Different
    // files may differ in length.
    for (int t = 1; t < n; ++t)
      if (h[t].i_samples != h[0].i_samples) {
        run.Finish("Error in number of samples !");
        return 0;
      }
    // The blocks carry the first file's headers and coordinates. They are copied because the
    // buffers are used again for the next file.
    if (f == 0)
      for (int t = 0; t < T; ++t) {
        blockHeaders[static_cast<std::size_t>(t)] = h[t];
        coordinates[static_cast<std::size_t>(t)] = buffers.Coordinates()[t];
      }
    // Files are laid end to end with no gap and cut at the estimated length. With 1000 samples in
    // the first of 3 files there is room for 3000: files of 1000, 1500 and 1000 samples give 1000,
    // 1500 and 500.
    const long long count = std::min<long long>(std::max(h[0].i_samples, 0), joinedLength - offset);
    for (int t = 0; t < T; ++t)
      std::copy(buffers.Rows()[t], buffers.Rows()[t] + count, joined[static_cast<std::size_t>(t)].begin() + offset);
    offset += count;
  }
  // Only the samples filled: if later files were shorter than the first, the zeros left at the end
  // belong to no block.
  const int length = static_cast<int>(offset);
  platform::AfxMessageBox(platform::Format("Number of total samples= %d", length));
  const bool detrend = platform::AfxMessageBox("Remove DC and trend?", platform::MB_YESNO) == platform::IDYES;
  if (L > length) {
    run.Finish(platform::Format(Tr("The records hold %d samples: fewer than one block.", "記録は %d サンプルで、1ブロックに足りません。"),
                                length));
    return 0;
  }
  const std::string folder = group.FolderForNames();
  std::vector<std::vector<float>> block(static_cast<std::size_t>(T), std::vector<float>(static_cast<std::size_t>(L)));
  std::vector<float*> rows;
  for (auto& b : block) rows.push_back(b.data());
  // The headers still hold the source file's sample count; the blocks have L samples.
  for (CHeader& h : blockHeaders) h.i_samples = L;
  d::CBlockList list;
  bool last = false;
  for (int b = 0; b < d::kMaxBlocks && !last; ++b) {
    const int start = BlockStart(b, L, length, &last);
    for (int t = 0; t < T; ++t) {
      std::copy(joined[static_cast<std::size_t>(t)].begin() + start, joined[static_cast<std::size_t>(t)].begin() + start + L,
                block[static_cast<std::size_t>(t)].begin());
      // Works on the block's copy, so the half shared with the next block is still the original
      // data when that block is cut.
      if (detrend) {
        CSeg2File::RemoveMean(rows[static_cast<std::size_t>(t)], L);
        CSeg2File::RemoveLinearTrend(rows[static_cast<std::size_t>(t)], L);
      }
    }
    const std::string target = platform::JoinPath(folder, platform::Format("divided_%03d.sg2", b));
    list.Add(d::WriteBlock(run, std::string(), target, rows, blockHeaders, coordinates.data()), b);
    // Leaves the loop but not the function, so CommitBlocks still finishes the run.
    if (run.Failed()) break;
  }
  return d::CommitBlocks(run, group, list);
}

int DivideEachFile(CFileGroup& group) {
  namespace d = block_dividing_detail;
  d::CFirstFile first;
  if (!d::ReadFirstFile(group, first)) return 0;
  const int T = first.traces, n0 = first.samples;
  const int n = NextPowerOfTwo(n0, 1);
  platform::AfxMessageBox(platform::Format("nFiles=%d  nTraces=%d nMaxSample=%d nfft=%d", group.nFiles, T, n0, n));
  int dividing = 1;
  int L = ChooseBlockLength(n, first.interval, 0, 0, &dividing);
  if (L < 1) return 0;
  // Without dividing, each file becomes one block of the power-of-two length, filled up with
  // zeros.
  if (dividing == 0) L = n;
  L = std::min(L, n);
  if (!d::BlockLengthFits(L)) return 0;
  // Half-overlapping blocks that fit into n: with n 4096 and L 1024 that is 4 * 2 - 1 = 7, the
  // last from 3072 to 4096. With L equal to n it is 1. The number comes from the first file and
  // limits every file; shorter files stop earlier through last.
  const int blocksPerFile = (n / L) * 2 - 1;
  std::vector<int> ids;
  for (int i = 0; i < group.nFiles; ++i) ids.push_back(group.Record(i).id);
  const std::string folder = group.FolderForNames();
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return 0;
  CBatchRun run(nullptr, group.nFiles);
  d::CBlockList list;
  std::vector<std::vector<float>> block;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  bool full = false;
  for (int f = 0; f < group.nFiles && !full; ++f) {
    // After a stop the loop ends and CommitBlocks closes the run.
    if (!run.NextFile(group.ResolveFilePath(f))) break;
    const int traces = ReadGroupInput(run, buffers, group, f);
    // A file that gives no traces adds no blocks, and the next one is tried.
    if (traces < 1) continue;
    const std::string base = platform::WithoutExtension(platform::FileNameOf(group.csLastReadPath));
    // The first trace's length places the blocks for all traces of the file.
    const int length = std::max(buffers.Headers()[0].i_samples, 0);
    block.assign(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(L)));
    rows.clear();
    for (auto& b : block) rows.push_back(b.data());
    headers.assign(buffers.Headers(), buffers.Headers() + traces);
    for (CHeader& h : headers) h.i_samples = L;
    bool last = false;
    for (int k = 0; k < blocksPerFile && !last; ++k) {
      if (list.Count() >= d::kMaxBlocks) {
        run.Skip(group.csLastReadPath, Tr("the list holds 2000 files: the blocks after it are not made",
                                          "リストは2000ファイルまでです: これ以降のブロックは作りません"));
        // Ends the loop over the files as well; the blocks made so far are still committed.
        full = true;
        break;
      }
      const int start = BlockStart(k, L, length, &last);
      for (int t = 0; t < traces; ++t) {
        // Traces may be shorter than the first one. Each is read only to its own end, and no
        // further than the buffer, with zeros behind: with 1000 samples of its own and start 512,
        // samples 0 to 487 of the block are data.
        const int own = std::clamp(buffers.Headers()[t].i_samples, 0, buffers.Samples());
        for (int j = 0; j < L; ++j)
          block[static_cast<std::size_t>(t)][static_cast<std::size_t>(j)] = start + j < own ? buffers.Rows()[t][start + j] : 0.0f;
      }
      const std::string target = platform::JoinPath(folder, platform::Format("%s_%03d.sg2", base.c_str(), k));
      list.Add(d::WriteBlock(run, group.csLastReadPath, target, rows, headers, buffers.Coordinates()),
               ids[static_cast<std::size_t>(f)] * 1000 + k);
    }
  }
  return d::CommitBlocks(run, group, list);
}
