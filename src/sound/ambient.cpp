// Ambient sounds tied to map places, and the per-frame sound update.
#include <algorithm>
#include <cmath>

#include "core/mapview.h"
#include "platform/audio.h"
#include "sound/sound.h"

// Distance from the screen centre, truncated; large values are capped.
static int centreDistance(double x, double y)
{
    // Offsets are taken from the point (320, 240), so that position measures 0.
    double d = std::sqrt((x - 320.0) * (x - 320.0) + (y - 240.0) * (y - 240.0));
    // The negated test also catches a NaN, which fails every comparison, so the cast below only
    // sees values an int can hold.
    if (!(d < 1e9))
        return 1000000000;
    return (int)d;
}

// Registers one source of an effect for the coming update. Codes 250 to 299 use slots 0 to 49 and
// effects 1 to 50. Volume falls with distance: at d = 106 level is 16, so a table volume of 80
// becomes 80 * 111 / 127 = 69, and seVolume 10 reduces that to 46.
int addAmbientSe(int code, int x, int y)
{
    if (code < 250 || code > 299)
        return 0;
    int d = centreDistance(x, y);
    if (d >= 842)
        return 0;
    int level = d * 16 / 106;
    if (level >= 127)
        return 0;
    AMBIENT_TONE& a = ambientTone[code - 250];
    // The nearest source decides volume and position. With no registrations yet, nearest is left
    // over from an earlier round and must not be compared.
    if (a.registrations == 0 || d < a.nearest) {
        int effect = code - 249;
        a.nearest = d;
        a.volWanted = (tone_tbl[effect].volume * (127 - level) / 127) * std::clamp(seVolume, 0, 15) / 15;
        a.x = x;
        a.effect = effect;
    }
    a.registrations++;
    return 0;
}

int playAmbientChannel(int i, int start)
{
    AMBIENT_TONE& a = ambientTone[i];
    if (soundOff == 1 || seEnable == 0 || a.effect < 0 || a.effect >= TONE_MAX || tone_tbl[a.effect].bufIndex < 0 ||
        a.channel < 0)
        return -1;
    int c = a.channel;
    // A channel that already holds this effect is reused without a new duplicate.
    if (start && seChannel[c].tone != a.effect && !takeSeChannel(c, a.effect))
        return -1;
    if (a.volWanted != a.volApplied) {
        plat::audioSetVolume(pDSData[c], volTbl[std::clamp(a.volWanted, 0, 127)]);
        a.volApplied = a.volWanted;
    }
    if (a.pan != a.panApplied) {
        plat::audioSetPan(pDSData[c], panTbl[std::clamp(a.pan, 0, 127)]);
        a.panApplied = a.pan;
    }
    if (start) {
        plat::audioSetPosition(pDSData[c], 0);
        if (tone_tbl[a.effect].loop == 0) {
            plat::audioPlay(pDSData[c], false);
        } else {
            // Marked before the cursor moves on, so that advanceSeChannel passes over this channel
            // for later effects.
            seChannel[c].looping = 1;
            plat::audioPlay(pDSData[c], true);
        }
        advanceSeChannel();
    }
    return 0;
}

// Consumes the registrations made since the last call: a slot nobody registered again is stopped
// and its channel given back.
void updateAmbientChannels()
{
    for (int i = 0; i < AMBIENT_TONE_MAX; i++) {
        AMBIENT_TONE& a = ambientTone[i];
        if (a.registrations == 0) {
            if (a.channel >= 0) {
                plat::audioStop(pDSData[a.channel]);
                seChannel[a.channel].looping = 0;
                a.channel = -1;
            }
            continue;
        }
        int start = 0;
        if (a.channel < 0) {
            // An effect that is not loaded gets no channel: it would share
            // the cursor's channel with the next tone and stop it later.
            if (a.effect < 0 || a.effect >= TONE_MAX || tone_tbl[a.effect].bufIndex < 0) {
                a.registrations = 0;
                continue;
            }
            a.channel = seChannelCursor;
            start = 1;
            // No wanted level is -1, so both settings are sent to the new channel.
            a.volApplied = -1;
            a.panApplied = -1;
        }
        int target = panLevelOf(a.x);
        // A new sound takes its pan at once; a running one glides by at most 2 per call, so 64
        // reaches 69 as 66, 68, 69.
        if (start || stereoFlag == 0)
            a.pan = target;
        else
            a.pan += std::clamp(target - a.pan, -2, 2);
        // A failed duplication gives the channel back (the cursor stayed on
        // it), for the same reason as an unloaded effect above.
        if (playAmbientChannel(i, start) < 0 && start && seChannel[a.channel].tone == -2)
            a.channel = -1;
        a.registrations = 0;
    }
}

void setAmbientSe(int n, int cellX, int cellY)
{
    if (n < 0 || n >= AMBIENT_SRC_MAX)
        return;
    float sx = 0, sy = 0;
    mapToScreen((float)cellX * 64.0f, (float)cellY * 64.0f, &sx, &sy);
    sx = std::clamp(sx, -1e6f, 1e6f);
    sy = std::clamp(sy, -1e6f, 1e6f);
    int d = centreDistance(sx, sy);
    AMBIENT_SRC& s = ambientSrc[n];
    // Until updateAmbientSe has used the entry, only a nearer place replaces it; afterwards the
    // next report wins at any distance.
    if (s.placed == 0 && s.source >= 0 && d >= s.distance)
        return;
    s = AMBIENT_SRC{0, n, (int)sx, (int)sy, d};
}

void updateAmbientSe()
{
    for (int n = 0; n < AMBIENT_SRC_MAX; n++) {
        AMBIENT_SRC& s = ambientSrc[n];
        if (s.source < 0)
            continue;
        // The code offset makes source n play effect n. Source 0 gives 249, which addAmbientSe
        // turns away.
        addAmbientSe(n + 249, s.x, s.y);
        s.placed = 1;
    }
}

void resetAmbientSe()
{
    for (auto& s : ambientSrc)
        s = AMBIENT_SRC{1, -1, 0, 0, 0};
}

void stepSound()
{
    if (soundOff == 1)
        return;
    for (auto& t : tone_tbl)
        if (t.guard > 0)
            t.guard--;
    updateAmbientChannels();
    updateBgmChange();
    updateBgmFade();
}

void updateSound() { stepSound(); }
