// How deeply nested a value the recursive walks take, and the stack they run
// on. Past its bound a walk ends the run with a message; the analysis runs on
// a thread whose stack holds every walk up to its bound, so neither the
// user's stack limit nor the build changes what the program answers.
#pragma once

#include <cstddef>
#include <functional>

namespace drim {

// Walks over terms and types: printing, the conversions, the lambda-term
// toolkit, interpretations and labelling.
inline constexpr int kMaxTermDepth = 10000;
// The unifier's levels of arguments and binders, each costing it a few frames.
inline constexpr int kMaxUnifierDepth = 3000;

// Nesting that the reader accepts in a rule file: the same in every build, as
// its message is part of the output.
inline constexpr int kMaxReaderDepth = 1000;

// Ends the run: "term nested too deeply (more than <kMaxTermDepth> levels)".
// Out of line so that the recursive walks keep small stack frames.
[[noreturn, gnu::noinline, gnu::cold]] void tooDeep();

inline void checkDepth(int depth) {
  if (depth > kMaxTermDepth) tooDeep();
}

// Address-sanitizer frames are several times larger than plain ones, so that
// build reserves a larger stack for the same bounds.
#if defined(__SANITIZE_ADDRESS__)
#define DRIM_SANITIZED_STACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRIM_SANITIZED_STACK 1
#endif
#endif

// The analysis thread's stack: the unit tests' deepest walks take under 4 MB
// (under 32 MB with the sanitizers). Only the pages a walk touches are used;
// the rest is address space. Under a limit (ulimit -v) the stack takes at
// most an eighth of it, and half as much again while it does not fit, down
// to a quarter of its full size: still four times what the deepest walks need.
#ifdef DRIM_SANITIZED_STACK
inline constexpr std::size_t kAnalysisStackBytes = std::size_t{256} << 20;
#else
inline constexpr std::size_t kAnalysisStackBytes = std::size_t{64} << 20;
#endif
inline constexpr std::size_t kLeastAnalysisStackBytes = kAnalysisStackBytes / 4;

// Runs work to its end on a thread with a stack of kAnalysisStackBytes (or
// less, as above) and throws here what it threw; std::bad_alloc when no such
// thread can be made.
void onAnalysisStack(const std::function<void()>& work);

}  // namespace drim
