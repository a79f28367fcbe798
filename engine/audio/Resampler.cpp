#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace engine {
namespace {

constexpr int kZeroCrossings = 16;   // sinc lobes kept on each side of the centre
constexpr double kPassband = 0.95;   // share of the lower Nyquist frequency kept before the roll-off
constexpr double kKaiserBeta = 8.0;  // about -80 dB side lobes
// Rates whose ratio reduces to more phases than this (44100 -> 47999) use the nearest of
// this many phases: a timing error below 1/4096 of a sample.
constexpr int64_t kMaxPhases = 2048;

double BesselI0(double x) {
    double sum = 1, term = 1;
    const double q = x * x / 4;
    for (int k = 1; k < 50; ++k) {
        term *= q / (double(k) * double(k));
        sum += term;
        if (term < sum * 1e-12) break;
    }
    return sum;
}

// Tap weights for every sub-sample phase: weights[p * taps + k] is the weight of input
// sample (q - half + 1 + k) for an output that falls p/phases of the way from q to q + 1.
struct FilterBank {
    int half = 0, taps = 0;
    int64_t phases = 1;
    std::vector<float> weights;
};

FilterBank MakeBank(int fromRate, int toRate) {
    FilterBank bank;
    const double cutoff = kPassband * std::min(1.0, double(toRate) / double(fromRate));
    const double halfWidth = kZeroCrossings / cutoff;  // in input samples
    bank.half = int(std::ceil(halfWidth));
    // A multiple of four, so the dot products below run four sums side by side; the
    // extra taps fall outside the window and weigh nothing.
    bank.taps = (2 * bank.half + 3) / 4 * 4;
    bank.phases = std::min<int64_t>(toRate / std::gcd(fromRate, toRate), kMaxPhases);
    bank.weights.resize(size_t(bank.phases * bank.taps));
    const double i0Beta = BesselI0(kKaiserBeta);
    for (int64_t p = 0; p < bank.phases; ++p) {
        const double frac = double(p) / double(bank.phases);
        float* w = &bank.weights[size_t(p * bank.taps)];
        double sum = 0;
        std::vector<double> raw(size_t(bank.taps));
        for (int k = 0; k < bank.taps; ++k) {
            const double t = frac - double(k - (bank.half - 1));  // output minus tap position
            if (std::abs(t) >= halfWidth) continue;
            const double x = cutoff * t;
            const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double r = t / halfWidth;
            raw[size_t(k)] = sinc * BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / i0Beta;
            sum += raw[size_t(k)];
        }
        // Unit sum per phase: a constant signal comes out unchanged, without window ripple.
        for (int k = 0; k < bank.taps; ++k) w[k] = float(raw[size_t(k)] / sum);
    }
    return bank;
}

}  // namespace

std::vector<float> ResampleFrames(const float* samples, int64_t frames, int channels, int fromRate, int toRate) {
    if (frames <= 0 || channels <= 0) return {};
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0)
        return std::vector<float>(samples, samples + frames * channels);

    const FilterBank bank = MakeBank(fromRate, toRate);
    const int64_t outFrames = (frames * toRate + fromRate / 2) / fromRate;
    std::vector<float> out(size_t(outFrames * channels));
    const int64_t exact = toRate / std::gcd(fromRate, toRate);

    for (int64_t j = 0; j < outFrames; ++j) {
        const int64_t num = j * int64_t(fromRate);
        int64_t q = num / toRate;
        const int64_t r = num % toRate;
        int64_t p = bank.phases == exact ? r * bank.phases / toRate : (r * bank.phases + toRate / 2) / toRate;
        if (p == bank.phases) {
            p = 0;
            ++q;
        }
        const float* w = &bank.weights[size_t(p * bank.taps)];
        const int64_t first = q - (bank.half - 1);
        float* o = &out[size_t(j * channels)];
        if (first >= 0 && first + bank.taps <= frames) {
            const float* in = samples + first * channels;
            if (channels == 1) {
                float a = 0, b = 0, c = 0, d = 0;
                for (int k = 0; k < bank.taps; k += 4) {
                    a += in[k] * w[k];
                    b += in[k + 1] * w[k + 1];
                    c += in[k + 2] * w[k + 2];
                    d += in[k + 3] * w[k + 3];
                }
                o[0] = (a + b) + (c + d);
            } else if (channels == 2) {
                float la = 0, lb = 0, ra = 0, rb = 0;
                for (int k = 0; k < bank.taps; k += 2) {
                    la += in[2 * k] * w[k];
                    ra += in[2 * k + 1] * w[k];
                    lb += in[2 * k + 2] * w[k + 1];
                    rb += in[2 * k + 3] * w[k + 1];
                }
                o[0] = la + lb;
                o[1] = ra + rb;
            } else {
                for (int c = 0; c < channels; ++c) {
                    float s = 0;
                    for (int k = 0; k < bank.taps; ++k) s += in[k * channels + c] * w[k];
                    o[c] = s;
                }
            }
        } else {
            // Near either end: samples outside the clip count as silence.
            for (int c = 0; c < channels; ++c) {
                float s = 0;
                for (int k = 0; k < bank.taps; ++k) {
                    const int64_t i = first + k;
                    if (i >= 0 && i < frames) s += samples[i * channels + c] * w[k];
                }
                o[c] = s;
            }
        }
    }
    return out;
}

}  // namespace engine
