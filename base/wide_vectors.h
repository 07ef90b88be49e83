#pragma once

// Code for processors with 256-bit vectors and fused multiply-add (x86-64-v3), in two forms:
// - ORV_WIDE_VECTOR_CLONES before a function has it compiled twice, for those processors and
//   for the baseline, the one to run chosen when the program loads (GCC on x86-64 Linux; once
//   for the baseline elsewhere);
// - ORV_WIDE_VECTOR_CODE marks a function compiled for them alone, to be called only where
//   wide_vectors_supported() holds (GCC on x86-64); where ORV_WIDE_VECTORS is 0 there is no
//   such code.

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define ORV_WIDE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define ORV_WIDE_VECTOR_CLONES
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORV_WIDE_VECTORS 1
#define ORV_WIDE_VECTOR_CODE __attribute__((target("arch=x86-64-v3")))

namespace base {

inline bool wide_vectors_supported() {
  static const bool supported = __builtin_cpu_supports("x86-64-v3") != 0;
  return supported;
}

}  // namespace base
#else
#define ORV_WIDE_VECTORS 0
#endif
