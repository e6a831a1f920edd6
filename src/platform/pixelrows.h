// Row workers shared by the surface blits and the rasteriser (RGB565).
// Channels are weighted in place: channel bits times a weight w (0 to 256)
// keep their position as (c * w) >> 8, so no unpacking is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::rows {

enum Mode { COPY = 0, TINT = 1, BLEND = 2, ADD = 3 };

// How a row of texels lands on the destination.
struct Shade {
    uint16_t key = 0;
    bool keyed = false;
    uint16_t wr = 256, wg = 256, wb = 256;   // source weights (tint x alpha)
    uint16_t wd = 0;                         // destination weight (translucent)
    int mode = COPY;
};

// A byte channel value as a weight: 255 -> 256, so white is exact.
inline uint16_t mulOf(uint32_t c) { return static_cast<uint16_t>(c + (c >> 7)); }

constexpr uint16_t R_BITS = 0xF800, G_BITS = 0x07E0, B_BITS = 0x001F;

// (x * w) >> 8 for w up to 256, x a channel in place.
inline unsigned weigh(unsigned x, unsigned w, unsigned bits) { return w >= 256 ? x : (((x * (w << 8)) >> 16) & bits); }

template <int M> inline uint16_t shadeOne(uint16_t s, uint16_t d, const Shade& sh)
{
    if (M == COPY)
        return s;
    unsigned r = weigh(s & R_BITS, sh.wr, R_BITS), g = weigh(s & G_BITS, sh.wg, G_BITS),
             b = weigh(s & B_BITS, sh.wb, B_BITS);
    if (M == BLEND) {
        r += weigh(d & R_BITS, sh.wd, R_BITS);
        g += weigh(d & G_BITS, sh.wd, G_BITS);
        b += weigh(d & B_BITS, sh.wd, B_BITS);
    } else if (M == ADD) {
        r += d & R_BITS;
        g += d & G_BITS;
        b += d & B_BITS;
        r = r > R_BITS ? R_BITS : r;
        g = g > G_BITS ? G_BITS : g;
        b = b > B_BITS ? B_BITS : b;
    }
    return static_cast<uint16_t>(r | g | b);
}

#if defined(__SSE2__)
inline __m128i reverse8(__m128i v)
{
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
}

struct Weights {
    __m128i w[3], full[3], wd;
};

// One channel of the source weighted; a weight of 256 passes it unchanged.
inline __m128i weighV(__m128i x, const Weights& k, int c)
{
    return _mm_or_si128(_mm_mulhi_epu16(x, k.w[c]), _mm_and_si128(x, k.full[c]));
}
#endif

#if defined(__SSE2__)
// Eight pixels: the source block s over the destination block d.
template <bool Keyed, int M> inline __m128i shadeBlock(__m128i s, __m128i d, const Weights& k, __m128i key)
{
    const __m128i rb = _mm_set1_epi16(static_cast<short>(R_BITS));
    const __m128i gb = _mm_set1_epi16(static_cast<short>(G_BITS));
    const __m128i bb = _mm_set1_epi16(static_cast<short>(B_BITS));
    __m128i out = s;
    if (M != COPY) {
        __m128i r = _mm_and_si128(weighV(_mm_and_si128(s, rb), k, 0), rb);
        __m128i g = _mm_and_si128(weighV(_mm_and_si128(s, gb), k, 1), gb);
        __m128i b = _mm_and_si128(weighV(_mm_and_si128(s, bb), k, 2), bb);
        if (M == BLEND) {
            r = _mm_add_epi16(r, _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, rb), k.wd), rb));
            g = _mm_add_epi16(g, _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, gb), k.wd), gb));
            b = _mm_add_epi16(b, _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, bb), k.wd), bb));
        } else if (M == ADD) {
            // Saturating: each channel moved to the top of its lane.
            r = _mm_and_si128(_mm_adds_epu16(r, _mm_and_si128(d, rb)), rb);
            g = _mm_and_si128(
                _mm_srli_epi16(_mm_adds_epu16(_mm_slli_epi16(g, 5), _mm_slli_epi16(_mm_and_si128(d, gb), 5)), 5), gb);
            b = _mm_srli_epi16(_mm_adds_epu16(_mm_slli_epi16(b, 11), _mm_slli_epi16(d, 11)), 11);
        }
        out = _mm_or_si128(_mm_or_si128(r, g), b);
    }
    if (Keyed) {
        __m128i hole = _mm_cmpeq_epi16(s, key);
        out = _mm_or_si128(_mm_and_si128(hole, d), _mm_andnot_si128(hole, out));
    }
    return out;
}

inline Weights weightsOf(const Shade& sh)
{
    Weights k;
    const uint16_t ws[3] = {sh.wr, sh.wg, sh.wb};
    for (int c = 0; c < 3; c++) {
        k.w[c] = _mm_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0 : ws[c] << 8));
        k.full[c] = _mm_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0xFFFF : 0));
    }
    k.wd = _mm_set1_epi16(static_cast<short>(sh.wd >= 256 ? 0xFFFF : sh.wd << 8));
    return k;
}

template <bool Reverse> inline __m128i loadSrc(const uint16_t* src, int i)
{
    return Reverse ? reverse8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 7)))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
}
#endif

// dst[i] from src[i], or from src[-i] when Reverse (src is the first texel).
template <bool Keyed, int M, bool Reverse>
inline void shadeRowT(uint16_t* dst, const uint16_t* src, int n, const Shade& sh)
{
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i key = _mm_set1_epi16(static_cast<short>(sh.key));
        const Weights k = weightsOf(sh);
        // The last eight pixels are worked out from the destination as it is
        // now and stored at the end, so the row needs no scalar tail.
        __m128i lastD = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + n - 8));
        __m128i last = shadeBlock<Keyed, M>(loadSrc<Reverse>(src, n - 8), lastD, k, key);
        for (int i = 0; i < n - 8; i += 8) {
            __m128i s = loadSrc<Reverse>(src, i);
            if (Keyed && _mm_movemask_epi8(_mm_cmpeq_epi16(s, key)) == 0xFFFF)
                continue;
            __m128i d = (Keyed || M >= BLEND) ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i))
                                              : _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), shadeBlock<Keyed, M>(s, d, k, key));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 8), last);
        return;
    }
#endif
    for (int i = 0; i < n; i++) {
        uint16_t s = Reverse ? src[-i] : src[i];
        if (Keyed && s == sh.key)
            continue;
        dst[i] = shadeOne<M>(s, dst[i], sh);
    }
}

// Unkeyed forward rows of at least 16 pixels, 16 at a time, where the
// processor has AVX2 (pixelrows_avx2.cpp); the same pixels as shadeRowT.
bool haveAvx2();
void shadeRun16(uint16_t* dst, const uint16_t* src, int n, const Shade& sh);

// A tint of full weights is a copy.
inline int plainMode(const Shade& sh)
{
    return sh.mode == TINT && sh.wr >= 256 && sh.wg >= 256 && sh.wb >= 256 ? COPY : sh.mode;
}

// Rect forms: h rows of w pixels (pitches in bytes, negative to go up), the
// same pixels as shadeRowT on each row, the key pixels (when keyed) kept
// without run tables. 16 pixels at a time where the processor has AVX2 (w
// at least 16; the key by a blend), 32 at a time under a pixel mask where it
// has AVX-512BW (any w; nothing past w is touched).
void shadeRect16(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                 const Shade& sh);
bool haveAvx512();
void shadeRect32(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                 const Shade& sh);

// Tests and the benchmark leave out the wider forms to compare the others:
// RECTS_ALL uses both rect forms, RECTS_AVX2 not the AVX-512 one, RECTS_NONE
// neither (runs and rows only).
enum RectForms { RECTS_NONE = 0, RECTS_AVX2 = 1, RECTS_ALL = 2 };
void limitRectForms(int forms);
bool avx2RectsAllowed();

// A run of n pixels (a few dozen): memcpy picks the widest stores there are
// and needs no loop of a length that changes every row.
inline void copyRun(uint16_t* dst, const uint16_t* src, int n) { std::memcpy(dst, src, static_cast<size_t>(n) * 2); }

// Whether a rect form takes rows of w pixels here.
inline bool haveRectForm(int w) { return haveAvx512() || (w >= 16 && haveAvx2() && avx2RectsAllowed()); }

// The widest rect form there is: false when there is none for w (the
// caller then works by runs or rows).
inline bool shadeRectWide(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                          const Shade& sh)
{
    if (haveAvx512()) {
        shadeRect32(dst, dstPitch, src, srcPitch, w, h, sh);
        return true;
    }
    if (!haveRectForm(w))
        return false;
    shadeRect16(dst, dstPitch, src, srcPitch, w, h, sh);
    return true;
}

using RowFn = void (*)(uint16_t*, const uint16_t*, int, const Shade&);

// The worker for a shade, chosen once per blit.
inline RowFn pickRow(const Shade& sh, bool reverse)
{
    int m = plainMode(sh);
#define VROW(K, M) (reverse ? shadeRowT<K, M, true> : shadeRowT<K, M, false>)
    static_assert(COPY == 0 && ADD == 3);
    if (sh.keyed) {
        switch (m) {
        case COPY: return VROW(true, COPY);
        case TINT: return VROW(true, TINT);
        case BLEND: return VROW(true, BLEND);
        default: return VROW(true, ADD);
        }
    }
    switch (m) {
    case COPY: return VROW(false, COPY);
    case TINT: return VROW(false, TINT);
    case BLEND: return VROW(false, BLEND);
    default: return VROW(false, ADD);
    }
#undef VROW
}

}   // namespace plat::rows
