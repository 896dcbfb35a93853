// The walks' error past the term bound, and the analysis thread.
#include "model/Depth.h"

#include <pthread.h>
#include <sys/resource.h>

#include <exception>
#include <new>
#include <string>

#include "model/Types.h"

namespace drim {

void tooDeep() { throw Error("term nested too deeply (more than " + std::to_string(kMaxTermDepth) + " levels)"); }

namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr thrown;
};

void* runJob(void* arg) {
  auto* job = static_cast<Job*>(arg);
  try {
    (*job->work)();
  } catch (...) {
    job->thrown = std::current_exception();
  }
  return nullptr;
}

// Under a limit of address space, the stack takes at most an eighth of it
// (but never less than the least), leaving the rest to the values.
std::size_t firstStackBytes() {
  rlimit lim;
  if (getrlimit(RLIMIT_AS, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return kAnalysisStackBytes;
  std::size_t bytes = kAnalysisStackBytes;
  while (bytes > kLeastAnalysisStackBytes && bytes > lim.rlim_cur / 8) bytes /= 2;
  return bytes;
}

}  // namespace

void onAnalysisStack(const std::function<void()>& work) {
  Job job{&work, nullptr};
  pthread_t thread;
  bool started = false;
  for (std::size_t bytes = firstStackBytes(); !started && bytes >= kLeastAnalysisStackBytes; bytes /= 2) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) throw std::bad_alloc();
    started = pthread_attr_setstacksize(&attr, bytes) == 0 && pthread_create(&thread, &attr, runJob, &job) == 0;
    pthread_attr_destroy(&attr);
  }
  // No stack of those sizes within the address space allowed.
  if (!started) throw std::bad_alloc();
  pthread_join(thread, nullptr);
  if (job.thrown) std::rethrow_exception(job.thrown);
}

}  // namespace drim
