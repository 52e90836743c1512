#pragma once
// Small helpers shared by the passive surface-wave commands.
#include <memory>
#include <string>
#include <vector>

class CMarlock95View;

// The folder the analyses write their result files into: the folder of the
// file shown (ResultFolderOfShownFile, core/result_folder.h).
std::string SurfaceWaveDataFolder();
// Draws a progress text at the logical position of the view (nothing
// without a view or a window).
void DrawViewText(CMarlock95View* view, int x, int y, const std::string& text);
// The name of results of the whole file list: "%s-%s" with the first and
// the last file name of the list.
std::string FileListDataName();
// The number of traces in memory, within the trace store's capacity.
int TracesInMemory();

// Work rows of floats allocated for one command. Allocate answers false
// (nothing held) when the memory cannot be had, so the command can say so.
class CWorkRows {
 public:
  bool Allocate(int rows, int columns);
  float** Rows() { return m_rows.data(); }
  float* operator[](int i) { return m_rows[static_cast<std::size_t>(i)]; }
  int Count() const { return static_cast<int>(m_rows.size()); }

 private:
  struct CFree {
    void operator()(float* p) const;
  };
  // Zeroed by the allocator: pages of a large block a command never
  // touches (rows beyond its record) are never written.
  std::unique_ptr<float[], CFree> m_data;
  std::vector<float*> m_rows;
};
