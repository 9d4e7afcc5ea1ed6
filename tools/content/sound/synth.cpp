/*
 * Turns a recipe into 16-bit samples in stages: a generator function writes doubles at whatever
 * level its formula gives, loops are blended at the join, and the result is scaled to a common
 * peak. Synthesise runs these stages, and Make picks the generator with its constants. The
 * generators share a Context, whose noise advances with each draw, so adding, dropping or moving a
 * draw changes the samples that follow it. Detail comes from those draws and from Vary, a fixed
 * function of the variation.
 */
#include "content/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::sound {
namespace {

using audio::SndRecipe;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.8 * 32767.0;
constexpr double kLoopBlendSeconds = 0.25;

/// A small generator of its own (xorshift), so that the sounds never depend on a library's distributions.
class Noise {
public:
    // Seed 0 starts from the added constant instead of 0, a state that xorshift would never leave.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) { Next(); }
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// A draw from [-1, 1).
    double White() { return static_cast<double>(Next() >> 8) / (1 << 23) - 1.0; }
    /// A draw from [0, 1).
    double Unit() { return static_cast<double>(Next() >> 8) / (1 << 24); }

private:
    uint32_t state_;
};

/// A one-pole low-pass filter at a corner frequency.
class LowPass {
public:
    LowPass(double hz, uint32_t rate) : a_(1.0 - std::exp(-kTwoPi * hz / rate)) {}
    double operator()(double x) { return y_ += a_ * (x - y_); }

private:
    double a_;
    double y_ = 0;
};

/// A two-pole resonant band-pass, for the body of hits and the vowels of crowds.
class BandPass {
public:
    // Gain is 1 at the centre frequency and falls off on both sides, faster for a higher q. The
    // centre must stay below half the rate: past it sin(w) turns negative, a2_ exceeds 1 and the
    // output grows without bound.
    BandPass(double hz, double q, uint32_t rate)
    {
        const double w = kTwoPi * hz / rate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x)
    {
        // The weight of x1_ is zero in this filter; it is kept only to become x2_ on the next
        // call.
        const double y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Context {
    uint32_t rate;
    Noise noise;
    float strength;
    uint32_t variation;
    size_t Frames(double seconds) const { return static_cast<size_t>(seconds * rate); }
    double Time(size_t n) const { return static_cast<double>(n) / rate; }
    /// A spread of +-amount around 1 that the variation fixes.
    double Vary(double amount) const { return 1.0 + amount * (static_cast<double>(variation % 7) / 3.0 - 1.0); }
};

double Attack(double t, double seconds)
{
    return t < seconds ? t / seconds : 1.0;
}

std::vector<double> Whistle(Context& c, double seconds)
{
    std::vector<double> out(c.Frames(seconds));
    // Vary has seven steps: variation 0 gives 2755 Hz, 3 gives 2900 Hz, 6 gives 3045 Hz, and 7 is
    // back at 2755 Hz.
    const double pitch = 2900 * c.Vary(0.05);
    double phase = 0;
    LowPass breath(4000, c.rate);
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        // The pea in the whistle's chamber warbles its pitch about 28 times a second.
        const double warble = std::sin(kTwoPi * 28 * t) + 0.3 * c.noise.White();
        // The phase is summed sample by sample because the pitch keeps changing; multiplying the
        // current pitch by t would make the phase jump.
        phase += kTwoPi * (pitch + 160 * warble) / c.rate;
        const double envelope = Attack(t, 0.012) * std::min(1.0, (seconds - t) / 0.06);
        out[n] = envelope * (0.8 * std::sin(phase) + 0.15 * std::sin(2 * phase) + 0.12 * breath(c.noise.White()));
    }
    return out;
}

/// A struck body: a falling thump, resonances and a burst of filtered noise.
std::vector<double> Hit(Context& c, double seconds, double thumpHz, std::initializer_list<double> modes, double noiseHz,
                        double decay)
{
    std::vector<double> out(c.Frames(seconds));
    BandPass crack(noiseHz * c.Vary(0.1), 1.2, c.rate);
    double phase = 0;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        // The thump starts at 2.5 times its settled pitch and drops with a time constant of 25 ms:
        // a kick at 120 Hz begins near 300 Hz.
        phase += kTwoPi * thumpHz * c.Vary(0.08) * (1.0 + 1.5 * std::exp(-t * 40)) / c.rate;
        double v = std::sin(phase) * std::exp(-t * decay);
        double m = 0;
        // The list may be empty, as for a footstep, which leaves the thump and the noise. Modes
        // die 2.5 times as fast as the thump and noise four times as fast: with a decay of 20 the
        // time constants are 50 ms for the thump, 20 for the modes and 12.5 for the noise.
        for (double hz : modes)
            m += std::sin(kTwoPi * hz * c.Vary(0.04) * t) * std::exp(-t * decay * 2.5);
        v += 0.35 * m;
        v += 1.6 * crack(c.noise.White()) * std::exp(-t * decay * 4);
        out[n] = v * Attack(t, 0.002);
    }
    return out;
}

std::vector<double> FilteredNoise(Context& c, double seconds, double low, double high, double wobbleHz)
{
    std::vector<double> out(c.Frames(seconds));
    LowPass lowPass(high, c.rate);
    LowPass rumble(low, c.rate);
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        const double x = c.noise.White();
        // Subtracting the lower low-pass from the higher one leaves the band between their
        // corners.
        const double band = lowPass(x) - rumble(x);
        out[n] = band * (0.75 + 0.25 * std::sin(kTwoPi * wobbleHz * t + c.variation));
    }
    return out;
}

std::vector<double> Rain(Context& c, double seconds)
{
    std::vector<double> out = FilteredNoise(c, seconds, 400, 6000, 0.3);
    for (size_t drops = 0; drops < static_cast<size_t>(seconds * 40); ++drops) {
        // Unit stays below 1, so the 200 samples written from here end inside the buffer. The
        // subtraction is unsigned, so the buffer must hold at least 200 samples.
        const size_t at = static_cast<size_t>(c.noise.Unit() * static_cast<double>(out.size() - 200));
        for (size_t k = 0; k < 200; ++k)
            out[at + k] += 1.5 * std::exp(-static_cast<double>(k) / 30) * c.noise.White();
    }
    return out;
}

/// Many voices shouting at once: vowel formants over noise, swelling and fading with the strength of the cheer.
std::vector<double> Crowd(Context& c, double seconds, bool burst)
{
    std::vector<double> out(c.Frames(seconds));
    BandPass first(550 * c.Vary(0.1), 2.0, c.rate);
    BandPass second(1150 * c.Vary(0.1), 3.0, c.rate);
    BandPass third(2400 * c.Vary(0.1), 4.0, c.rate);
    LowPass murmur(300, c.rate);
    // Maps 0..1 to 0.4..1, which also keeps the divisor in the burst's attack away from zero.
    const double strength = 0.4 + 0.6 * c.strength;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        const double x = c.noise.White();
        double envelope = 1.0;
        // A burst rises in 0.45 s at strength 0 and in 0.18 s at strength 1, and starts to die
        // away after 0.4 s, more slowly the stronger it is. The bed drifts between 0.4 and 1 on
        // two slow waves.
        if (burst)
            envelope = Attack(t, 0.18 / strength) * std::exp(-std::max(0.0, t - 0.4) * (2.2 - strength));
        else
            envelope = 0.7 + 0.3 * std::sin(kTwoPi * 0.45 * t + c.variation) * std::sin(kTwoPi * 0.17 * t);
        const double voices = first(x) + 0.7 * second(x) + 0.35 * third(x) + 0.6 * murmur(x);
        out[n] = envelope * strength * voices;
    }
    return out;
}

std::vector<double> Horn(Context& c, double seconds)
{
    std::vector<double> out(c.Frames(seconds));
    LowPass tone(2500, c.rate);
    const double pitch = 233 * c.Vary(0.06);
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        const double saw = 2 * std::fmod(pitch * t, 1.0) - 1 + (2 * std::fmod(pitch * 1.26 * t, 1.0) - 1) * 0.6;
        const double envelope = Attack(t, 0.05) * std::min(1.0, (seconds - t) / 0.15);
        out[n] = envelope * tone(saw);
    }
    return out;
}

std::vector<double> Chime(Context& c, double seconds, bool rising, double noteSeconds)
{
    std::vector<double> out(c.Frames(seconds));
    const double base = 523.25 * c.Vary(0.03);
    const double steps[3] = {1.0, 1.2599, 1.4983};
    for (int note = 0; note < 3; ++note) {
        const double hz = base * steps[rising ? note : 2 - note];
        const double start = note * noteSeconds;
        // Each note is added over the earlier ones up to the end of the buffer, so with
        // noteSeconds at 0.22 they enter at 0, 0.22 and 0.44 s and ring together.
        for (size_t n = c.Frames(start); n < out.size(); ++n) {
            const double t = c.Time(n) - start;
            const double bell = std::sin(kTwoPi * hz * t) + 0.4 * std::sin(kTwoPi * hz * 2.76 * t) * std::exp(-t * 6) +
                                0.25 * std::sin(kTwoPi * hz * 5.4 * t) * std::exp(-t * 10);
            out[n] += bell * std::exp(-t * 3.0) * Attack(t, 0.003);
        }
    }
    return out;
}

/// A short tone that glides from one pitch to another, for the menus.
std::vector<double> Blip(Context& c, double seconds, double fromHz, double toHz, double decay, double click)
{
    std::vector<double> out(c.Frames(seconds));
    double phase = 0;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        const double hz = (fromHz + (toHz - fromHz) * t / seconds) * c.Vary(0.04);
        phase += kTwoPi * hz / c.rate;
        out[n] = (std::sin(phase) + click * c.noise.White() * std::exp(-t * 600)) * std::exp(-t * decay) *
                 Attack(t, 0.001) * std::min(1.0, (seconds - t) / 0.004);
    }
    return out;
}

std::vector<double> Buzz(Context& c, double seconds)
{
    std::vector<double> out(c.Frames(seconds));
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        // Sounds for 75 ms of each 100, so 0.22 s holds two full bursts and the first 20 ms of a
        // third.
        const bool on = std::fmod(t, 0.1) < 0.075;
        const double square = std::sin(kTwoPi * 180 * t) > 0 ? 1.0 : -1.0;
        out[n] = on ? 0.5 * square * std::exp(-std::fmod(t, 0.1) * 8) : 0.0;
    }
    LowPass soften(1800, c.rate);
    for (double& v : out)
        v = soften(v);
    return out;
}

std::vector<double> Ring(Context& c, double seconds)
{
    std::vector<double> out(c.Frames(seconds));
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = c.Time(n);
        const double bell = std::sin(kTwoPi * 440 * t) + std::sin(kTwoPi * 480 * t);
        const double trill = std::sin(kTwoPi * 20 * t) > 0 ? 1.0 : 0.35;
        // The division is reached only when seconds is above 0.8, since t stays below seconds; at
        // 1.0 the fade fills the last 0.2 s.
        out[n] = bell * trill * (t < 0.8 ? 1.0 : std::max(0.0, (seconds - t) / (seconds - 0.8)));
    }
    return out;
}

std::vector<double> Crackle(Context& c, double seconds, double density)
{
    std::vector<double> out(c.Frames(seconds));
    BandPass paper(3200 * c.Vary(0.1), 1.0, c.rate);
    double level = 0;
    for (size_t n = 0; n < out.size(); ++n) {
        // On average density crackles start in a second, about 18 in a rustle of 0.3 s. A new one
        // replaces the level instead of adding to it, which keeps the level at 1 or below.
        if (c.noise.Unit() < density / c.rate)
            level = 0.5 + 0.5 * c.noise.Unit();
        // The decay is per sample, not per second: the level halves in about 460 samples, so a
        // higher rate shortens the crackles.
        level *= 0.9985;
        out[n] = paper(c.noise.White()) * level * 3;
    }
    return out;
}

std::vector<double> Clack(Context& c, double seconds)
{
    std::vector<double> out(c.Frames(seconds));
    for (double start : {0.0, 0.035 * c.Vary(0.2), 0.08 * c.Vary(0.2)}) {
        // Each strike has its own filter and so starts from rest; noise drives it for 2 ms, and
        // the zeros after that let it ring out.
        BandPass metal(3800 * c.Vary(0.1), 8.0, c.rate);
        for (size_t n = c.Frames(start); n < out.size(); ++n) {
            const double t = c.Time(n) - start;
            out[n] += metal(t < 0.002 ? c.noise.White() * 8 : 0.0) + 0.3 * c.noise.White() * std::exp(-t * 300);
        }
    }
    return out;
}

/// Blends the last quarter second into the first, so that the loop joins without a click.
void MakeSeamless(std::vector<double>& samples, uint32_t rate)
{
    // At most a quarter of the samples, so the head and the tail never overlap; an empty buffer
    // gives 0 and the loop does not run.
    const size_t blend = std::min(samples.size() / 4, static_cast<size_t>(kLoopBlendSeconds * rate));
    const size_t keep = samples.size() - blend;
    for (size_t n = 0; n < blend; ++n) {
        // At n = 0 the result is the sample that used to follow the new last one, so the wrap
        // continues the old waveform; the weight then moves to the head's own samples. A sound of
        // 2.75 s ends up 2.5 s long.
        const double w = static_cast<double>(n) / static_cast<double>(blend);
        samples[n] = samples[n] * w + samples[keep + n] * (1 - w);
    }
    samples.resize(keep);
}

// loops is only ever set to true here, so the caller must pass it as false. A recipe value without
// a case gives an empty sound.
std::vector<double> Make(SndRecipe recipe, Context& c, bool& loops)
{
    switch (recipe) {
    case SndRecipe::Whistle:
        return Whistle(c, 0.38);
    case SndRecipe::WhistleLong:
        return Whistle(c, 1.1);
    case SndRecipe::RainLoop:
        loops = true;
        return Rain(c, 2.0);
    case SndRecipe::PadHit:
        return Hit(c, 0.28, 95, {410, 780}, 1300, 18);
    case SndRecipe::HelmetClash:
        return Hit(c, 0.32, 160, {920, 1430, 2310}, 3000, 14);
    case SndRecipe::Thud:
        return Hit(c, 0.34, 62, {180}, 500, 11);
    case SndRecipe::Kick:
        return Hit(c, 0.26, 120, {640}, 2200, 20);
    case SndRecipe::Catch:
        return Hit(c, 0.16, 150, {900}, 1600, 30);
    case SndRecipe::Bounce:
        return Hit(c, 0.22, 210, {620}, 900, 22);
    case SndRecipe::Footstep:
        return Hit(c, 0.12, 80, {}, 700, 35);
    case SndRecipe::ChainClack:
        return Clack(c, 0.24);
    case SndRecipe::Snap:
        return Hit(c, 0.1, 110, {}, 1500, 40);
    case SndRecipe::Rustle:
        return Crackle(c, 0.3, 60);
    case SndRecipe::PostHit:
        return Hit(c, 0.9, 260, {523, 1270, 2150}, 2500, 4);
    case SndRecipe::CheerBurst:
        return Crowd(c, 1.8, true);
    case SndRecipe::CrowdBed:
        loops = true;
        return Crowd(c, 2.75, false);
    case SndRecipe::Horn:
        return Horn(c, 1.2);
    case SndRecipe::ChimeUp:
        return Chime(c, 1.3, true, 0.22);
    case SndRecipe::ChimeDown:
        return Chime(c, 1.3, false, 0.22);
    case SndRecipe::MenuClick:
        return Blip(c, 0.045, 2100, 1900, 70, 0.6);
    case SndRecipe::MenuMove:
        return Blip(c, 0.055, 1250, 1350, 55, 0.1);
    case SndRecipe::MenuBack:
        return Blip(c, 0.09, 950, 600, 30, 0.2);
    case SndRecipe::MenuError:
        return Buzz(c, 0.22);
    case SndRecipe::OfficeTone:
        return Chime(c, 0.5, true, 0.08);
    case SndRecipe::PhoneRing:
        return Ring(c, 1.0);
    case SndRecipe::PaperShuffle:
        return Crackle(c, 0.32, 120);
    case SndRecipe::WindLoop:
        loops = true;
        return FilteredNoise(c, 2.75, 80, 700, 0.2);
    case SndRecipe::Silence:
        return std::vector<double>(c.Frames(0.05), 0.0);
    }
    return {};
}

}  // namespace

Patch Synthesise(SndRecipe recipe, uint32_t variation, uint32_t seed, uint32_t rate, float strength)
{
    // Recipe and variation are mixed into the seed, so that two recipes or two variations with the
    // same seed draw different noise.
    Context context{rate, Noise(seed ^ (variation * 0x85EBCA6Bu) ^ (static_cast<uint32_t>(recipe) << 24)), strength,
                    variation};
    Patch patch;
    std::vector<double> samples = Make(recipe, context, patch.loops);
    // Comes before the peak is measured, because blending changes the samples.
    if (patch.loops)
        MakeSeamless(samples, rate);
    double peak = 0;
    for (double v : samples)
        peak = std::max(peak, std::fabs(v));
    // Silence has no peak, and a gain of 0 avoids dividing by it. Every other sound is brought to
    // the same peak, about 26214, whatever level its generator left.
    const double gain = peak > 0 ? kPeak / peak : 0.0;
    patch.samples.reserve(samples.size());
    for (double v : samples)
        patch.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v * gain, -32767.0, 32767.0))));
    return patch;
}

}  // namespace content::sound
