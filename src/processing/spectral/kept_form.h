#pragma once
// The transform forms of one length (tables, plans) are made once, when a
// transform of the length first asks, and kept until the program ends, as
// the plans are; each thread finds the form it used last without the lock.
#include <map>
#include <memory>
#include <mutex>

namespace kept_form {

// The kept Form of n (Form(n) made under the lock the first time; Form
// has Length()).
template <typename Form>
const Form& Of(int n) {
  static std::mutex mutex;
  static auto* kept = new std::map<int, std::unique_ptr<Form>>;
  thread_local const Form* last = nullptr;
  if (last && last->Length() == n) return *last;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<Form>& form = (*kept)[n];
  if (!form) form = std::make_unique<Form>(n);
  return *(last = form.get());
}

}  // namespace kept_form
