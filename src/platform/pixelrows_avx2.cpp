// The row workers on 16 pixels at a time for processors with AVX2, and on
// 32 at a time under a pixel mask for those with AVX-512BW (chosen at run
// time; the rest of the layer stays at the base instruction set).
#include "pixelrows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace plat::rows {

namespace {

// Weights prepared for a multiply that keeps the high 16 bits: w holds weight << 8, so the result
// is (x * weight) >> 8. A weight of 256 does not fit after that shift, so full carries it as an
// all-ones mask instead. wd is the destination's weight.
struct Weights16 {
    __m256i w[3], full[3], wd;
};

__attribute__((target("avx2"))) inline __m256i load16(const uint16_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// One of the two terms is zero: below 256 full is 0, at 256 w is 0 and x passes whole. Red 0xF800
// at weight 128 gives 0x7C00, which the caller masks to 0x7800, so 31 becomes 15.
__attribute__((target("avx2"))) inline __m256i weigh16(__m256i x, const Weights16& k, int c)
{
    return _mm256_or_si256(_mm256_mulhi_epu16(x, k.w[c]), _mm256_and_si256(x, k.full[c]));
}

// Channels are worked on at their RGB565 positions and masked after weighting, because the
// fraction bits of a product fall into the channel below. COPY and TINT do not use d, so callers
// may pass zeros for it.
template <int M> __attribute__((target("avx2"))) inline __m256i shade16(__m256i s, __m256i d, const Weights16& k)
{
    const __m256i rb = _mm256_set1_epi16(static_cast<short>(R_BITS));
    const __m256i gb = _mm256_set1_epi16(static_cast<short>(G_BITS));
    const __m256i bb = _mm256_set1_epi16(static_cast<short>(B_BITS));
    if (M == COPY)
        return s;
    __m256i r = _mm256_and_si256(weigh16(_mm256_and_si256(s, rb), k, 0), rb);
    __m256i g = _mm256_and_si256(weigh16(_mm256_and_si256(s, gb), k, 1), gb);
    __m256i b = _mm256_and_si256(weigh16(_mm256_and_si256(s, bb), k, 2), bb);
    if (M == BLEND) {
        // The sum does not saturate: source and destination weights together must not pass 256, or
        // a channel could carry into its neighbour. With 128 and 128, red 31 over red 31 gives 15
        // + 15 = 30.
        r = _mm256_add_epi16(r, _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(d, rb), k.wd), rb));
        g = _mm256_add_epi16(g, _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(d, gb), k.wd), gb));
        b = _mm256_add_epi16(b, _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(d, bb), k.wd), bb));
    } else if (M == ADD) {
        // Red already sits at the top of its lane, so the saturating add stops it at its maximum;
        // the mask then drops the low ones of 0xFFFF.
        r = _mm256_and_si256(_mm256_adds_epu16(r, _mm256_and_si256(d, rb)), rb);
        // Green is moved up 5 bits so that it saturates at 63. For 40 + 40 the lane reaches
        // 0xFFFF, shifts back to 0x07FF and is masked to 0x07E0, which is 63.
        g = _mm256_and_si256(
            _mm256_srli_epi16(_mm256_adds_epu16(_mm256_slli_epi16(g, 5), _mm256_slli_epi16(_mm256_and_si256(d, gb), 5)),
                              5),
            gb);
        // The shift by 11 pushes the destination's red and green out of the lane, so blue needs no
        // mask.
        b = _mm256_srli_epi16(_mm256_adds_epu16(_mm256_slli_epi16(b, 11), _mm256_slli_epi16(d, 11)), 11);
    }
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

// n must be at least 16, since the last block starts at n - 16. The key is not looked at here.
template <int M> __attribute__((target("avx2"))) void run16(uint16_t* dst, const uint16_t* src, int n, const Shade& sh)
{
    Weights16 k;
    const uint16_t ws[3] = {sh.wr, sh.wg, sh.wb};
    for (int c = 0; c < 3; c++) {
        // Weight 128 gives w 0x8000 and full 0; weight 256 gives w 0 and full 0xFFFF. The cast to
        // short only carries the bit pattern.
        k.w[c] = _mm256_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0 : ws[c] << 8));
        k.full[c] = _mm256_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0xFFFF : 0));
    }
    // 256 << 8 would wrap to 0 in 16 bits and lose the destination, so the largest factor stands
    // in.
    k.wd = _mm256_set1_epi16(static_cast<short>(sh.wd >= 256 ? 0xFFFF : sh.wd << 8));
    // The last 16 from the destination as it is now, stored at the end.
    __m256i last = shade16<M>(load16(src + n - 16), load16(dst + n - 16), k);
    for (int i = 0; i < n - 16; i += 16) {
        __m256i d = M >= BLEND ? load16(dst + i) : _mm256_setzero_si256();
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), shade16<M>(load16(src + i), d, k));
    }
    // This store may overlap the loop's last block. For n = 40 the loop writes 0 to 31 and this
    // one 24 to 39; as last was computed from the old destination, pixels 24 to 31 are not shaded
    // twice.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 16), last);
}

// Rows of at least 16 pixels, 16 at a time; key pixels keep the destination
// by a blend, and the last block (overlapping) is worked out first.
template <bool Keyed, int M>
__attribute__((target("avx2"))) void rect16(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch,
                                            int w, int h, const Shade& sh)
{
    Weights16 k;
    const uint16_t ws[3] = {sh.wr, sh.wg, sh.wb};
    for (int c = 0; c < 3; c++) {
        k.w[c] = _mm256_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0 : ws[c] << 8));
        k.full[c] = _mm256_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0xFFFF : 0));
    }
    k.wd = _mm256_set1_epi16(static_cast<short>(sh.wd >= 256 ? 0xFFFF : sh.wd << 8));
    const __m256i key = _mm256_set1_epi16(static_cast<short>(sh.key));
    // The lambda carries its own target attribute because it does not reliably inherit the one of
    // the enclosing function, and the AVX2 intrinsics need it.
    auto block = [&](const uint16_t* s, uint16_t* d) __attribute__((target("avx2")))
    {
        __m256i sv = load16(s);
        __m256i dv = (Keyed || M >= BLEND) ? load16(d) : _mm256_setzero_si256();
        __m256i out = shade16<M>(sv, dv, k);
        // The key is compared with the raw source, before weighting, so a tint can neither create
        // nor hide key pixels. Where it matches, dv is written back unchanged.
        return Keyed ? _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi16(sv, key)) : out;
    };
    for (int y = 0; y < h; y++) {
        // Pitches count bytes, so the row step is taken on char pointers, not on 16-bit ones.
        const uint16_t* s = reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(src) + y * srcPitch);
        uint16_t* d = reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(dst) + y * dstPitch);
        // Must come before the loop. With w = 20 the loop stores pixels 0 to 15 and this block
        // covers 4 to 19; read afterwards, a blend would hit 4 to 15 twice.
        __m256i last = block(s + w - 16, d + w - 16);
        for (int i = 0; i < w - 16; i += 16)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), block(s + i, d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + w - 16), last);
    }
}

// Turns the run-time mode into a template argument, so the mode tests inside the pixel loops are
// settled at compile time.
template <bool Keyed>
void rect16Mode(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                const Shade& sh, int mode)
{
    switch (mode) {
    case COPY: rect16<Keyed, COPY>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    case TINT: rect16<Keyed, TINT>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    case BLEND: rect16<Keyed, BLEND>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    default: rect16<Keyed, ADD>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    }
}

// 32 pixels a block; a mask picks the pixels written (the tail of a row,
// and the pixels that are not the key), so no runs and no scalar tail.
#define TARGET512 __attribute__((target("avx512f,avx512bw,avx512vl")))

// The same layout and rules as Weights16, in lanes for 32 pixels.
struct Weights32 {
    __m512i w[3], full[3], wd;
};

// One channel of the source weighted; with Part every weight is below 256,
// so the pass-through of a weight of 256 is left out.
template <bool Part> TARGET512 inline __m512i weigh32(__m512i x, const Weights32& k, int c)
{
    if (Part)
        return _mm512_mulhi_epu16(x, k.w[c]);
    return _mm512_or_si512(_mm512_mulhi_epu16(x, k.w[c]), _mm512_and_si512(x, k.full[c]));
}

// Blue is the lowest channel: weighted, it never spills below its bits.
template <int M, bool Part> TARGET512 inline __m512i shade32(__m512i s, __m512i d, const Weights32& k)
{
    const __m512i rb = _mm512_set1_epi16(static_cast<short>(R_BITS));
    const __m512i gb = _mm512_set1_epi16(static_cast<short>(G_BITS));
    const __m512i bb = _mm512_set1_epi16(static_cast<short>(B_BITS));
    if (M == COPY)
        return s;
    __m512i r = _mm512_and_si512(weigh32<Part>(_mm512_and_si512(s, rb), k, 0), rb);
    __m512i g = _mm512_and_si512(weigh32<Part>(_mm512_and_si512(s, gb), k, 1), gb);
    __m512i b = weigh32<Part>(_mm512_and_si512(s, bb), k, 2);
    if (M == BLEND) {
        r = _mm512_add_epi16(r, _mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(d, rb), k.wd), rb));
        g = _mm512_add_epi16(g, _mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(d, gb), k.wd), gb));
        b = _mm512_add_epi16(b, _mm512_mulhi_epu16(_mm512_and_si512(d, bb), k.wd));
    } else if (M == ADD) {
        r = _mm512_and_si512(_mm512_adds_epu16(r, _mm512_and_si512(d, rb)), rb);
        g = _mm512_and_si512(
            _mm512_srli_epi16(_mm512_adds_epu16(_mm512_slli_epi16(g, 5), _mm512_slli_epi16(_mm512_and_si512(d, gb), 5)),
                              5),
            gb);
        // Blue 20 + 20 becomes 40960 + 40960 in the lane, saturates at 65535 and shifts back to
        // 31.
        b = _mm512_srli_epi16(_mm512_adds_epu16(_mm512_slli_epi16(b, 11), _mm512_slli_epi16(d, 11)), 11);
    }
    return _mm512_or_si512(_mm512_or_si512(r, g), b);
}

template <bool Keyed, int M, bool Part>
TARGET512 void rect32(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                      const Shade& sh)
{
    Weights32 k;
    const uint16_t ws[3] = {sh.wr, sh.wg, sh.wb};
    for (int c = 0; c < 3; c++) {
        k.w[c] = _mm512_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0 : ws[c] << 8));
        k.full[c] = _mm512_set1_epi16(static_cast<short>(ws[c] >= 256 ? 0xFFFF : 0));
    }
    k.wd = _mm512_set1_epi16(static_cast<short>(sh.wd >= 256 ? 0xFFFF : sh.wd << 8));
    const __m512i key = _mm512_set1_epi16(static_cast<short>(sh.key));
    // Mask for the last block of a row. For w = 40, 39 % 32 is 7 and the shift by 24 leaves 8
    // bits; for w = 32 the shift is 0 and all 32 stay. Taking w - 1 avoids a shift by 32 and needs
    // w of at least 1, which shadeRect32 checks.
    const __mmask32 tail = ~0u >> (31 - (w - 1) % 32);
    for (int y = 0; y < h; y++) {
        const uint16_t* s = reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(src) + y * srcPitch);
        uint16_t* d = reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(dst) + y * dstPitch);
        for (int i = 0; i < w; i += 32) {
            __mmask32 m = i + 32 <= w ? ~0u : tail;
            // Lanes outside the mask are not read from memory and come back as zero, so a row may
            // end right at the end of its buffer.
            __m512i sv = _mm512_maskz_loadu_epi16(m, s + i);
            // The compare is itself masked by m, so lanes past the row's end stay off even when
            // the key is not 0.
            if (Keyed)
                m = _mm512_mask_cmpneq_epi16_mask(m, sv, key);
            __m512i dv = M >= BLEND ? _mm512_maskz_loadu_epi16(m, d + i) : _mm512_setzero_si512();
            // Only lanes in m are stored, so key pixels keep the destination without a blend.
            // Blocks do not overlap, so no block has to be worked out ahead as in rect16.
            _mm512_mask_storeu_epi16(d + i, m, shade32<M, Part>(sv, dv, k));
        }
    }
}

template <bool Keyed, int M>
void rect32Weights(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                   const Shade& sh)
{
    // The shorter multiply is right only if all three weights are below 256: a weight of 256 is
    // stored as w = 0 and would turn its channel black.
    if (M != COPY && sh.wr < 256 && sh.wg < 256 && sh.wb < 256)
        rect32<Keyed, M, true>(dst, dstPitch, src, srcPitch, w, h, sh);
    else
        rect32<Keyed, M, false>(dst, dstPitch, src, srcPitch, w, h, sh);
}

template <bool Keyed>
void rect32Mode(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                const Shade& sh, int mode)
{
    switch (mode) {
    // COPY returns the source before any weight is used, so it needs no Part variant.
    case COPY: rect32<Keyed, COPY, false>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    case TINT: rect32Weights<Keyed, TINT>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    case BLEND: rect32Weights<Keyed, BLEND>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    default: rect32Weights<Keyed, ADD>(dst, dstPitch, src, srcPitch, w, h, sh); break;
    }
}

}   // namespace

bool haveAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

namespace {
// Read by haveAvx512 and avx2RectsAllowed. It does not affect haveAvx2, so shadeRun16 stays
// available under RECTS_NONE.
int rectForms = RECTS_ALL;
}

bool haveAvx512()
{
    // Has to name each feature listed in TARGET512, or rect32 could run instructions the processor
    // lacks.
    static const bool yes =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    // The limit is tested outside the static, so a later limitRectForms call takes effect.
    return yes && rectForms >= RECTS_ALL;
}

void limitRectForms(int forms) { rectForms = forms; }

bool avx2RectsAllowed() { return rectForms >= RECTS_AVX2; }

void shadeRect32(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                 const Shade& sh)
{
    if (w <= 0 || h <= 0)
        return;
    // Key and mode are the same for the whole rect, so both are chosen once, ahead of the row
    // loops.
    if (sh.keyed)
        rect32Mode<true>(dst, dstPitch, src, srcPitch, w, h, sh, plainMode(sh));
    else
        rect32Mode<false>(dst, dstPitch, src, srcPitch, w, h, sh, plainMode(sh));
}

void shadeRect16(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int w, int h,
                 const Shade& sh)
{
    // A narrower row would make the last block start before the row. Nothing is drawn then, so
    // callers ask haveRectForm first, as shadeRectWide does.
    if (w < 16 || h <= 0)
        return;
    if (sh.keyed)
        rect16Mode<true>(dst, dstPitch, src, srcPitch, w, h, sh, plainMode(sh));
    else
        rect16Mode<false>(dst, dstPitch, src, srcPitch, w, h, sh, plainMode(sh));
}

void shadeRun16(uint16_t* dst, const uint16_t* src, int n, const Shade& sh)
{
    // Uses the mode as given, without plainMode: a TINT of full weights still yields a copy
    // through the full masks, just with more work.
    switch (sh.mode) {
    case COPY: run16<COPY>(dst, src, n, sh); break;
    case TINT: run16<TINT>(dst, src, n, sh); break;
    case BLEND: run16<BLEND>(dst, src, n, sh); break;
    default: run16<ADD>(dst, src, n, sh); break;
    }
}

}   // namespace plat::rows

#else

namespace plat::rows {
// On other processors these answers make haveRectForm false, so shadeRectWide returns false and
// its caller works by runs or rows. The empty workers below draw nothing.
bool haveAvx2() { return false; }
bool haveAvx512() { return false; }
void limitRectForms(int) { }
bool avx2RectsAllowed() { return false; }
void shadeRun16(uint16_t*, const uint16_t*, int, const Shade&) { }
void shadeRect32(uint16_t*, ptrdiff_t, const uint16_t*, ptrdiff_t, int, int, const Shade&) { }
void shadeRect16(uint16_t*, ptrdiff_t, const uint16_t*, ptrdiff_t, int, int, const Shade&) { }
}   // namespace plat::rows

#endif
