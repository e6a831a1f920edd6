// Row workers shared by the surface blits and the rasteriser (RGB565).
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::rows {

// How a row of texels lands on the destination.
struct Shade {
    uint16_t key = 0;
    bool keyed = false;
    uint16_t mr = 256, mg = 256, mb = 256;   // channel multipliers, 256 = unchanged
    uint16_t ma = 256;                       // source weight of the translucent blend
    int blend = 0;                           // 0 replace, 1 translucent, 2 additive
};

// A byte channel value as a multiplier: 255 -> 256, so white is exact.
inline uint16_t mulOf(uint32_t c) { return static_cast<uint16_t>(c + (c >> 7)); }

template <bool Tint, int Mode>
inline uint16_t shadeOne(uint16_t s, uint16_t d, const Shade& sh)
{
    unsigned r = s >> 11, g = (s >> 5) & 63, b = s & 31;
    if (Tint) {
        r = (r * sh.mr) >> 8;
        g = (g * sh.mg) >> 8;
        b = (b * sh.mb) >> 8;
    }
    if (Mode == 1) {
        unsigned ia = 256 - sh.ma;
        r = (r * sh.ma + (d >> 11) * ia) >> 8;
        g = (g * sh.ma + ((d >> 5) & 63) * ia) >> 8;
        b = (b * sh.ma + (d & 31) * ia) >> 8;
    } else if (Mode == 2) {
        r += d >> 11;
        g += (d >> 5) & 63;
        b += d & 31;
        r = r > 31 ? 31 : r;
        g = g > 63 ? 63 : g;
        b = b > 31 ? 31 : b;
    }
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

template <bool Keyed, bool Tint, int Mode>
inline void shadeRowT(uint16_t* dst, const uint16_t* src, int n, const Shade& sh)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi16(static_cast<short>(sh.key));
    const __m128i m6 = _mm_set1_epi16(63), m5 = _mm_set1_epi16(31);
    const __m128i mr = _mm_set1_epi16(static_cast<short>(sh.mr));
    const __m128i mg = _mm_set1_epi16(static_cast<short>(sh.mg));
    const __m128i mb = _mm_set1_epi16(static_cast<short>(sh.mb));
    const __m128i ma = _mm_set1_epi16(static_cast<short>(sh.ma));
    const __m128i ia = _mm_set1_epi16(static_cast<short>(256 - sh.ma));
    for (; i + 8 <= n; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out = s;
        if (Tint || Mode != 0) {
            __m128i r = _mm_srli_epi16(s, 11);
            __m128i g = _mm_and_si128(_mm_srli_epi16(s, 5), m6);
            __m128i b = _mm_and_si128(s, m5);
            if (Tint) {
                r = _mm_srli_epi16(_mm_mullo_epi16(r, mr), 8);
                g = _mm_srli_epi16(_mm_mullo_epi16(g, mg), 8);
                b = _mm_srli_epi16(_mm_mullo_epi16(b, mb), 8);
            }
            if (Mode != 0) {
                __m128i dr = _mm_srli_epi16(d, 11);
                __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), m6);
                __m128i db = _mm_and_si128(d, m5);
                if (Mode == 1) {
                    r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(r, ma), _mm_mullo_epi16(dr, ia)), 8);
                    g = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(g, ma), _mm_mullo_epi16(dg, ia)), 8);
                    b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(b, ma), _mm_mullo_epi16(db, ia)), 8);
                } else {
                    r = _mm_min_epi16(_mm_add_epi16(r, dr), m5);
                    g = _mm_min_epi16(_mm_add_epi16(g, dg), m6);
                    b = _mm_min_epi16(_mm_add_epi16(b, db), m5);
                }
            }
            out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
        }
        if (Keyed) {
            __m128i hole = _mm_cmpeq_epi16(s, key);
            out = _mm_or_si128(_mm_and_si128(hole, d), _mm_andnot_si128(hole, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; i++) {
        uint16_t s = src[i];
        if (Keyed && s == sh.key)
            continue;
        dst[i] = (Tint || Mode != 0) ? shadeOne<Tint, Mode>(s, dst[i], sh) : s;
    }
}

using RowFn = void (*)(uint16_t*, const uint16_t*, int, const Shade&);

// The worker for a shade, chosen once per blit.
inline RowFn pickRow(const Shade& sh)
{
    bool tint = sh.mr != 256 || sh.mg != 256 || sh.mb != 256;
    int mode = sh.blend;
    if (mode == 1 && sh.ma == 256)
        mode = 0;
    static const RowFn table[2][2][3] = {
        {{shadeRowT<false, false, 0>, shadeRowT<false, false, 1>, shadeRowT<false, false, 2>},
         {shadeRowT<false, true, 0>, shadeRowT<false, true, 1>, shadeRowT<false, true, 2>}},
        {{shadeRowT<true, false, 0>, shadeRowT<true, false, 1>, shadeRowT<true, false, 2>},
         {shadeRowT<true, true, 0>, shadeRowT<true, true, 1>, shadeRowT<true, true, 2>}},
    };
    return table[sh.keyed ? 1 : 0][tint ? 1 : 0][mode];
}

} // namespace plat::rows
