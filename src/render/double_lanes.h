// Two doubles at once: the few IEEE operations the projection of the
// hidden-line drawing needs, on SSE2 (x86-64), on WebAssembly SIMD, or on a
// plain pair where neither is built in. Each operation rounds exactly as the
// same scalar operation does, lane by lane, so a kernel written with these
// gives the floats of its scalar twin to the last bit.
#pragma once
#include <cstdint>

#include "base/numeric.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace lanes {

#if defined(__SSE2__)
using Lanes = __m128d;  // two doubles
using Mask = __m128d;   // per lane all ones (true) or all zeros

inline Lanes splat(double v) { return _mm_set1_pd(v); }
inline Lanes add(Lanes a, Lanes b) { return _mm_add_pd(a, b); }
inline Lanes sub(Lanes a, Lanes b) { return _mm_sub_pd(a, b); }
inline Lanes mul(Lanes a, Lanes b) { return _mm_mul_pd(a, b); }
inline Lanes div(Lanes a, Lanes b) { return _mm_div_pd(a, b); }
inline Lanes sqrt(Lanes a) { return _mm_sqrt_pd(a); }
// Two stored floats, widened.
inline Lanes widen2(const float* p) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
// Rounded to float (to the nearest, out-of-range values to the infinities as
// to_float) and widened again: a value stored as float.
inline Lanes round_to_float(Lanes a) { return _mm_cvtps_pd(_mm_cvtpd_ps(a)); }
inline Mask less(Lanes a, Lanes b) { return _mm_cmplt_pd(a, b); }
inline Mask at_least(Lanes a, Lanes b) { return _mm_cmpge_pd(a, b); }
inline Mask at_most(Lanes a, Lanes b) { return _mm_cmple_pd(a, b); }
inline Mask either(Mask a, Mask b) { return _mm_or_pd(a, b); }
inline Mask is_nan(Lanes a) { return _mm_cmpunord_pd(a, a); }
// m ? a : b, lane by lane.
inline Lanes pick(Mask m, Lanes a, Lanes b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
// Truncation toward zero of lanes the caller has brought into the 32-bit range.
inline void truncate_in_range(Lanes a, i32 out[2]) {
  const __m128i t = _mm_cvttpd_epi32(a);
  out[0] = _mm_cvtsi128_si32(t);
  out[1] = _mm_cvtsi128_si32(_mm_srli_si128(t, 4));
}

#elif defined(__wasm_simd128__)
using Lanes = v128_t;
using Mask = v128_t;

inline Lanes splat(double v) { return wasm_f64x2_splat(v); }
inline Lanes add(Lanes a, Lanes b) { return wasm_f64x2_add(a, b); }
inline Lanes sub(Lanes a, Lanes b) { return wasm_f64x2_sub(a, b); }
inline Lanes mul(Lanes a, Lanes b) { return wasm_f64x2_mul(a, b); }
inline Lanes div(Lanes a, Lanes b) { return wasm_f64x2_div(a, b); }
inline Lanes sqrt(Lanes a) { return wasm_f64x2_sqrt(a); }
inline Lanes widen2(const float* p) { return wasm_f64x2_make(widen(p[0]), widen(p[1])); }
inline Lanes round_to_float(Lanes a) { return wasm_f64x2_promote_low_f32x4(wasm_f32x4_demote_f64x2_zero(a)); }
inline Mask less(Lanes a, Lanes b) { return wasm_f64x2_lt(a, b); }
inline Mask at_least(Lanes a, Lanes b) { return wasm_f64x2_ge(a, b); }
inline Mask at_most(Lanes a, Lanes b) { return wasm_f64x2_le(a, b); }
inline Mask either(Mask a, Mask b) { return wasm_v128_or(a, b); }
inline Mask is_nan(Lanes a) { return wasm_f64x2_ne(a, a); }
inline Lanes pick(Mask m, Lanes a, Lanes b) { return wasm_v128_bitselect(a, b, m); }
inline void truncate_in_range(Lanes a, i32 out[2]) {
  const v128_t t = wasm_i32x4_trunc_sat_f64x2_zero(a);
  out[0] = wasm_i32x4_extract_lane(t, 0);
  out[1] = wasm_i32x4_extract_lane(t, 1);
}

#else
struct Lanes {
  double v[2];
};
struct Mask {
  bool v[2];
};
template <typename F>
inline Lanes each(Lanes a, Lanes b, F f) { return {{f(a.v[0], b.v[0]), f(a.v[1], b.v[1])}}; }
inline Lanes splat(double v) { return {{v, v}}; }
inline Lanes add(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x + y; }); }
inline Lanes sub(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x - y; }); }
inline Lanes mul(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x * y; }); }
inline Lanes div(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x / y; }); }
inline Lanes sqrt(Lanes a) { return {{std::sqrt(a.v[0]), std::sqrt(a.v[1])}}; }
inline Lanes widen2(const float* p) { return {{widen(p[0]), widen(p[1])}}; }
inline Lanes round_to_float(Lanes a) { return {{widen(to_float(a.v[0])), widen(to_float(a.v[1]))}}; }
inline Mask less(Lanes a, Lanes b) { return {{a.v[0] < b.v[0], a.v[1] < b.v[1]}}; }
inline Mask at_least(Lanes a, Lanes b) { return {{a.v[0] >= b.v[0], a.v[1] >= b.v[1]}}; }
inline Mask at_most(Lanes a, Lanes b) { return {{a.v[0] <= b.v[0], a.v[1] <= b.v[1]}}; }
inline Mask either(Mask a, Mask b) { return {{a.v[0] || b.v[0], a.v[1] || b.v[1]}}; }
inline Mask is_nan(Lanes a) { return {{std::isnan(a.v[0]), std::isnan(a.v[1])}}; }
inline Lanes pick(Mask m, Lanes a, Lanes b) { return {{m.v[0] ? a.v[0] : b.v[0], m.v[1] ? a.v[1] : b.v[1]}}; }
inline void truncate_in_range(Lanes a, i32 out[2]) {
  out[0] = trunc32(a.v[0]);
  out[1] = trunc32(a.v[1]);
}
#endif

}  // namespace lanes
