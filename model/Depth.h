// How deeply nested a value the recursive walks take. Past its bound a walk
// ends the run with a message instead of overflowing the default 8 MB stack.
#pragma once

namespace drim {

// Address-sanitizer frames are several times larger than plain ones, so that
// build walks less deep before it stops.
#if defined(__SANITIZE_ADDRESS__)
#define DRIM_SANITIZED_STACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRIM_SANITIZED_STACK 1
#endif
#endif

#ifdef DRIM_SANITIZED_STACK
inline constexpr int kMaxTermDepth = 2000;
inline constexpr int kMaxUnifierDepth = 1000;
#else
// Walks over terms and types: printing, the conversions, the lambda-term
// toolkit, interpretations and labelling.
inline constexpr int kMaxTermDepth = 10000;
// The unifier's levels of arguments and binders, each costing it a few frames.
inline constexpr int kMaxUnifierDepth = 3000;
#endif

// Nesting that the reader accepts in a rule file: the same in every build, as
// its message is part of the output.
inline constexpr int kMaxReaderDepth = 1000;

// Ends the run: "term nested too deeply (more than <kMaxTermDepth> levels)".
// Out of line so that the recursive walks keep small stack frames.
[[noreturn, gnu::noinline, gnu::cold]] void tooDeep();

inline void checkDepth(int depth) {
  if (depth > kMaxTermDepth) tooDeep();
}

}  // namespace drim
