#pragma once
// A small pool of worker threads for heavy loops whose steps are
// independent (per frequency, per trace, per receiver pair). The range is
// cut into chunks; every index is handled by exactly one call of the body,
// so a loop whose steps write only their own outputs gives the same result
// on one core and on many. The calling thread works too and returns when
// every chunk is done. A loop started from inside a running loop runs on
// the calling thread alone.
#include <functional>

// Threads a loop may use (the calling thread included), given by whatever
// runs the loop: kEveryCore (the program's own choice) means every core the
// program may run on (its affinity: a program started under taskset on one
// core runs every loop on one thread); 1 runs the loop on the calling
// thread; n > 1 runs it on n threads.
inline constexpr int kEveryCore = 0;

// The threads a loop given `threads` runs on: threads itself when above 0,
// otherwise the program's cores.
int ParallelThreads(int threads = kEveryCore);

// body(begin, end) for consecutive chunks covering [0, count); no chunk is
// shorter than minChunk (except the last), on ParallelThreads(threads)
// threads at most. The first exception a body throws is thrown again on the
// calling thread after every chunk has ended.
void ParallelFor(int count, int minChunk, const std::function<void(int begin, int end)>& body,
                 int threads = kEveryCore);

// body(member, members) once for every member of [0, members), on members
// threads (the calling thread is one of them): a thread takes another
// member only after its body has returned, so bodies may wait for each
// other. members is `wanted` at most, ParallelThreads(threads) at most,
// and 1 inside a running loop. Exceptions as above.
void ParallelTogether(int wanted, const std::function<void(int member, int members)>& body,
                      int threads = kEveryCore);

// body() once on each loop thread but the calling one, that is on each
// thread of the pool a loop given `threads` runs on (ParallelThreads(threads)
// - 1 of them; none on one core or inside a running loop), for work a
// thread does ahead of the loops that will need it (growing its memory
// arena, making its work arrays). Exceptions as above.
void OnEachPoolThread(const std::function<void()>& body, int threads = kEveryCore);

// Starts the pool's threads ahead of the first loop, at the program's start:
// each sets up its memory as it starts, so the first heavy loop of a run
// does not wait for threads to be made (some milliseconds on a virtual
// machine). threads as for a loop.
void PrepareParallelPool(int threads = kEveryCore);
