// Two doubles at once: the few IEEE operations the hidden-line drawing's
// reading and projection of posts need, on SSE2 (x86-64), on WebAssembly
// SIMD, or on a plain pair where neither is built in. Each operation rounds
// exactly as the same scalar operation does, lane by lane, so a kernel
// written with these gives the floats of its scalar twin to the last bit.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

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
inline Lanes from_ints(i32 a, i32 b) { return _mm_cvtepi32_pd(_mm_set_epi32(0, 0, b, a)); }
inline Lanes add(Lanes a, Lanes b) { return _mm_add_pd(a, b); }
inline Lanes sub(Lanes a, Lanes b) { return _mm_sub_pd(a, b); }
inline Lanes mul(Lanes a, Lanes b) { return _mm_mul_pd(a, b); }
inline Lanes div(Lanes a, Lanes b) { return _mm_div_pd(a, b); }
inline Lanes sqrt(Lanes a) { return _mm_sqrt_pd(a); }
// The smaller and the larger, for lanes that are not NaN.
inline Lanes min(Lanes a, Lanes b) { return _mm_min_pd(a, b); }
inline Lanes max(Lanes a, Lanes b) { return _mm_max_pd(a, b); }
// Two stored floats, widened.
inline Lanes widen2(const float* p) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
// Rounded to float (to the nearest, out-of-range values to the infinities,
// as to_float) and widened again: a value stored as float.
inline Lanes round_to_float(Lanes a) { return _mm_cvtps_pd(_mm_cvtpd_ps(a)); }
// Rounded to float as round_to_float, to out[0..1].
inline void store_floats(Lanes a, float* out) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_castps_si128(_mm_cvtpd_ps(a)));
}
inline Mask less(Lanes a, Lanes b) { return _mm_cmplt_pd(a, b); }
inline Mask either(Mask a, Mask b) { return _mm_or_pd(a, b); }
inline Mask is_nan(Lanes a) { return _mm_cmpunord_pd(a, a); }
// m ? a : b, lane by lane.
inline Lanes pick(Mask m, Lanes a, Lanes b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
// The two 16-bit words at the bottom of t, to out[0..1].
inline void store_two_i16(__m128i t, i16* out) {
  const int both = _mm_cvtsi128_si32(t);
  std::memcpy(out, &both, sizeof both);
}
// Truncation toward zero of lanes the caller has brought into the 16-bit
// range, to out[0..1].
inline void truncate_to_i16(Lanes a, i16* out) {
  const __m128i t = _mm_cvttpd_epi32(a);
  store_two_i16(_mm_packs_epi32(t, t), out);
}
// The low 16 bits of the truncation toward zero of lanes the caller has
// brought into the 32-bit range, to out[0..1].
inline void truncate_low16(Lanes a, i16* out) {
  const __m128i t = _mm_cvttpd_epi32(a);
  store_two_i16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 2, 2, 0)), out);
}

#elif defined(__wasm_simd128__)
using Lanes = v128_t;
using Mask = v128_t;

inline Lanes splat(double v) { return wasm_f64x2_splat(v); }
inline Lanes from_ints(i32 a, i32 b) { return wasm_f64x2_convert_low_i32x4(wasm_i32x4_make(a, b, 0, 0)); }
inline Lanes add(Lanes a, Lanes b) { return wasm_f64x2_add(a, b); }
inline Lanes sub(Lanes a, Lanes b) { return wasm_f64x2_sub(a, b); }
inline Lanes mul(Lanes a, Lanes b) { return wasm_f64x2_mul(a, b); }
inline Lanes div(Lanes a, Lanes b) { return wasm_f64x2_div(a, b); }
inline Lanes sqrt(Lanes a) { return wasm_f64x2_sqrt(a); }
inline Lanes min(Lanes a, Lanes b) { return wasm_f64x2_pmin(a, b); }
inline Lanes max(Lanes a, Lanes b) { return wasm_f64x2_pmax(a, b); }
inline Lanes widen2(const float* p) { return wasm_f64x2_promote_low_f32x4(wasm_v128_load64_zero(p)); }
// The compiler would fuse a conversion to float with the next one into
// per-lane scalar ones; an empty statement between them keeps each a single
// SIMD operation.
inline v128_t demote(Lanes a) {
  v128_t f = wasm_f32x4_demote_f64x2_zero(a);
  __asm__("" : "+r"(f));
  return f;
}
inline Lanes round_to_float(Lanes a) { return wasm_f64x2_promote_low_f32x4(demote(a)); }
inline void store_floats(Lanes a, float* out) { wasm_v128_store64_lane(out, demote(a), 0); }
inline Mask less(Lanes a, Lanes b) { return wasm_f64x2_lt(a, b); }
inline Mask either(Mask a, Mask b) { return wasm_v128_or(a, b); }
inline Mask is_nan(Lanes a) { return wasm_f64x2_ne(a, a); }
inline Lanes pick(Mask m, Lanes a, Lanes b) { return wasm_v128_bitselect(a, b, m); }
// Truncated as one SIMD operation, which the compiler would otherwise turn
// into a branching scalar one per lane.
inline v128_t truncate(Lanes a) {
  v128_t t = wasm_i32x4_trunc_sat_f64x2_zero(a);
  __asm__("" : "+r"(t));
  return t;
}
inline void truncate_to_i16(Lanes a, i16* out) {
  const v128_t t = truncate(a);
  out[0] = static_cast<i16>(wasm_i32x4_extract_lane(t, 0));
  out[1] = static_cast<i16>(wasm_i32x4_extract_lane(t, 1));
}
inline void truncate_low16(Lanes a, i16* out) {
  const v128_t t = truncate(a);
  out[0] = wrap16(wasm_i32x4_extract_lane(t, 0));
  out[1] = wrap16(wasm_i32x4_extract_lane(t, 1));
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
inline Lanes from_ints(i32 a, i32 b) { return {{static_cast<double>(a), static_cast<double>(b)}}; }
inline Lanes add(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x + y; }); }
inline Lanes sub(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x - y; }); }
inline Lanes mul(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x * y; }); }
inline Lanes div(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x / y; }); }
inline Lanes sqrt(Lanes a) { return {{std::sqrt(a.v[0]), std::sqrt(a.v[1])}}; }
inline Lanes min(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return y < x ? y : x; }); }
inline Lanes max(Lanes a, Lanes b) { return each(a, b, [](double x, double y) { return x < y ? y : x; }); }
inline Lanes widen2(const float* p) { return {{widen(p[0]), widen(p[1])}}; }
inline Lanes round_to_float(Lanes a) { return {{widen(to_float(a.v[0])), widen(to_float(a.v[1]))}}; }
inline void store_floats(Lanes a, float* out) { out[0] = to_float(a.v[0]), out[1] = to_float(a.v[1]); }
inline Mask less(Lanes a, Lanes b) { return {{a.v[0] < b.v[0], a.v[1] < b.v[1]}}; }
inline Mask either(Mask a, Mask b) { return {{a.v[0] || b.v[0], a.v[1] || b.v[1]}}; }
inline Mask is_nan(Lanes a) { return {{std::isnan(a.v[0]), std::isnan(a.v[1])}}; }
inline Lanes pick(Mask m, Lanes a, Lanes b) { return {{m.v[0] ? a.v[0] : b.v[0], m.v[1] ? a.v[1] : b.v[1]}}; }
inline void truncate_to_i16(Lanes a, i16* out) { out[0] = trunc16(a.v[0]), out[1] = trunc16(a.v[1]); }
inline void truncate_low16(Lanes a, i16* out) { out[0] = trunc32_low16(a.v[0]), out[1] = trunc32_low16(a.v[1]); }
#endif

}  // namespace lanes
