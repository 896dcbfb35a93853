// The walks' error past the term bound, and the analysis thread.
#include "model/Depth.h"

#include <pthread.h>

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

}  // namespace

void onAnalysisStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) throw std::bad_alloc();
  Job job{&work, nullptr};
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attr, kAnalysisStackBytes) == 0 &&
                       pthread_create(&thread, &attr, runJob, &job) == 0;
  pthread_attr_destroy(&attr);
  // No stack of that size within the address space allowed.
  if (!started) throw std::bad_alloc();
  pthread_join(thread, nullptr);
  if (job.thrown) std::rethrow_exception(job.thrown);
}

}  // namespace drim
