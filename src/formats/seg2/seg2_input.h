#pragma once
// Where the SEG-2 reader and the .mtd reader take their bytes from: an open
// file or a block of memory. Every read names its offset and is either
// complete or refused, so a reader never works on a short read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/positioned_reads.h"

namespace platform {
class CFile;
}

class CSeg2Input {
 public:
  virtual ~CSeg2Input() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads exactly n bytes at offset; false when they are not all there or
  // the file cannot be read.
  virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;

  // Reads the bytes from offset on into the pieces, one after the other
  // (a contiguous stretch of the file scattered over several buffers).
  struct Piece {
    void* buffer;
    std::size_t n;
  };
  virtual bool ReadScattered(std::uint64_t offset, const std::vector<Piece>& pieces);

  // Reads each of reads[0 .. count - 1] at its own offset (as ReadAt, each
  // marked done when read whole), with as few calls to the system as the
  // input allows.
  virtual void ReadEach(platform::PositionedRead* reads, std::size_t count);
  // The path of the file read ("" for a block of memory), for messages.
  virtual std::string Name() const { return std::string(); }
};

class CSeg2FileInput : public CSeg2Input {
 public:
  explicit CSeg2FileInput(platform::CFile& file);
  std::uint64_t Size() const override { return m_size; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override;
  bool ReadScattered(std::uint64_t offset, const std::vector<Piece>& pieces) override;
  void ReadEach(platform::PositionedRead* reads, std::size_t count) override;
  std::string Name() const override;
  bool Ok() const { return m_ok; }

 private:
  platform::CFile& m_file;
  std::uint64_t m_size = 0;
  bool m_ok = false;
};

class CSeg2MemoryInput : public CSeg2Input {
 public:
  CSeg2MemoryInput(const void* data, std::size_t size) : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}
  std::uint64_t Size() const override { return m_size; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override;

 private:
  const unsigned char* m_data;
  std::size_t m_size;
};
