/*
 * Turns places on the screen or in a file into channel numbers, by which a selection can be found
 * again in other files. The numbers kept with the file come first, and the trace headers fill in
 * where the file gives none.
 */
#include "picking/editing/selected_channels.h"

#include <cstddef>

#include "core/header.h"
#include "core/kept_file.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"

int ShownChannel(int i) {
  const CKeptFile* kept = parameter.kept_file.get();
  const std::size_t at = static_cast<std::size_t>(i);
  // A trace beyond the end of the table gets -1 and so falls back to its header's channel.
  const int place = at < g_TraceFilePlace.size() ? g_TraceFilePlace[at] : -1;
  return kept && place >= 0 ? CSeg2File::KeptChannelNumber(*kept, place) : g_TraceStore.pHeaders[i].i_channel;
}

std::set<int> SelectedChannels(int shown) {
  std::set<int> channels;
  if (!parameter.pi_selected || !g_TraceStore.pHeaders) return channels;
  for (int i = 0; i < shown; ++i)
    if (parameter.pi_selected[i] != 0) channels.insert(ShownChannel(i));
  return channels;
}

std::vector<int> FileTraceChannels(const std::string& path, int type, const CHeader* headers, int n) {
  const std::vector<int> own = CSeg2File().FileChannelNumbers(path, type);
  // A negative n gives an empty list instead of wrapping to a huge size.
  std::vector<int> channels(static_cast<std::size_t>(n > 0 ? n : 0), 0);
  for (int t = 0; t < n; ++t) {
    const std::size_t at = static_cast<std::size_t>(t);
    channels[at] = at < own.size() ? own[at] : headers[t].i_channel;
  }
  return channels;
}
