#pragma once

// Code for processors with 256-bit vectors and fused multiply-add (x86-64-v3): a function
// marked ORV_WIDE_VECTOR_CODE is compiled for them and may be called only where
// wide_vectors_supported() holds. Where ORV_WIDE_VECTORS is 0 there is no such code.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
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
