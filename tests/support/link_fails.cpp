/*
 * A count shared by LinkFails' constructor and destructor decides whether this link() refuses a
 * call or hands it on.
 */
#include "support/link_fails.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>

namespace link_fails_detail {

std::atomic<int>& Failing() {
  // A count rather than a flag, so link() keeps failing until the last of several overlapping
  // LinkFails is gone.
  static std::atomic<int> failing{0};
  return failing;
}

}  // namespace link_fails_detail

extern "C" int link(const char* from, const char* to) {
  if (link_fails_detail::Failing().load() > 0) {
    errno = EPERM;
    return -1;
  }
  using Link = int (*)(const char*, const char*);
  static const Link real = reinterpret_cast<Link>(::dlsym(RTLD_NEXT, "link"));
  if (!real) {
    errno = ENOSYS;
    return -1;
  }
  return real(from, to);
}

namespace testsupport {

LinkFails::LinkFails() { ++link_fails_detail::Failing(); }
LinkFails::~LinkFails() { --link_fails_detail::Failing(); }

}  // namespace testsupport
