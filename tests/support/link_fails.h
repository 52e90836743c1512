#pragma once
// A file system without hard links (FAT and exFAT, the usual field USB
// drives) for this process while a LinkFails lives: link() fails with
// EPERM, as it does there. The test programs carry their own link(), which
// stands in front of the C library's as a preloaded one would and passes
// every other call through to it.
namespace testsupport {

class LinkFails {
 public:
  LinkFails();
  ~LinkFails();
  LinkFails(const LinkFails&) = delete;
  LinkFails& operator=(const LinkFails&) = delete;
};

}  // namespace testsupport
