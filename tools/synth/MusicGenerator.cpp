#include "MusicGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "Dsp.h"

namespace lh::synth {

namespace {

// One sine of a voice: its frequency as a multiple of the note's, its strength, how fast it dies away
// (time constant) and how long it holds before that.
struct VoicePartial {
    double ratio;
    double amplitude;
    double decaySeconds;
    double holdSeconds = 0;
};

struct VoiceSound {
    std::array<VoicePartial, MusicGenerator::kMostPartials> partials;
    int count;
    double attackSeconds;
    double releaseSeconds;
    // How long a note keeps ringing after its written length before its release ends it.
    double ringSeconds;
    double gain;
};

// The tines of a music box: bright partials that die within a tenth of a second over a round
// fundamental, and two faint inharmonic ones high up for the sparkle.
const VoiceSound kMusicBox{
    .partials = {{{1.0, 1.0, 0.55},
                  {2.0, 0.28, 0.22},
                  {3.0, 0.08, 0.1},
                  {4.2, 0.04, 0.04},
                  {6.3, 0.16, 0.08},
                  {9.1, 0.09, 0.05}}},
    .count = 6,
    .attackSeconds = 0.004,
    .releaseSeconds = 0.08,
    .ringSeconds = 0.4,
    .gain = 0.62,
};
// A wooden bar: the body holds a moment, the fourth partial (tuned two octaves up) and a tenth give the knock.
const VoiceSound kMarimba{
    .partials = {{{1.0, 1.0, 0.45, 0.01}, {4.0, 0.2, 0.06}, {10.0, 0.15, 0.04}}},
    .count = 3,
    .attackSeconds = 0.003,
    .releaseSeconds = 0.08,
    .ringSeconds = 0.3,
    .gain = 0.54,
};
// Breathy and held: slow to start, barely fading while the note lasts.
const VoiceSound kFlute{
    .partials =
        {{{1.0, 1.0, 3.0}, {2.0, 0.22, 1.5}, {3.0, 0.1, 0.8}, {4.0, 0.04, 0.5}, {6.0, 0.04, 0.3}, {8.0, 0.025, 0.2}}},
    .count = 6,
    .attackSeconds = 0.06,
    .releaseSeconds = 0.12,
    .ringSeconds = 0.12,
    .gain = 0.42,
};
const VoiceSound kBass{
    .partials = {{{1.0, 1.0, 0.9}, {2.0, 0.35, 0.35}, {3.0, 0.12, 0.2}}},
    .count = 3,
    .attackSeconds = 0.02,
    .releaseSeconds = 0.1,
    .ringSeconds = 0.15,
    .gain = 0.45,
};
const VoiceSound kPad{
    .partials = {{{1.0, 1.0, 0.5}, {2.0, 0.15, 0.3}}},
    .count = 2,
    .attackSeconds = 0.03,
    .releaseSeconds = 0.08,
    .ringSeconds = 0.1,
    .gain = 0.18,
};
const VoiceSound kHarp{
    .partials = {{{1.0, 1.0, 0.7}, {2.0, 0.3, 0.3}, {3.0, 0.12, 0.15}, {4.0, 0.05, 0.08}, {7.0, 0.08, 0.05}}},
    .count = 5,
    .attackSeconds = 0.004,
    .releaseSeconds = 0.1,
    .ringSeconds = 0.5,
    .gain = 0.2,
};
// A held chord under everything, steady for as long as a bar lasts, so the music never thins to nothing
// between the notes of the tune.
const VoiceSound kWarm{
    .partials = {{{1.0, 1.0, 4.0, 3.0}, {2.0, 0.2, 2.0, 2.0}, {3.0, 0.06, 1.0, 1.0}}},
    .count = 3,
    .attackSeconds = 0.15,
    .releaseSeconds = 0.2,
    .ringSeconds = 0.2,
    .gain = 0.35,
};

const VoiceSound& SoundOf(MusicVoice voice) {
    switch (voice) {
        case MusicVoice::MusicBox:
            return kMusicBox;
        case MusicVoice::Marimba:
            return kMarimba;
        case MusicVoice::Flute:
            return kFlute;
        case MusicVoice::Bass:
            return kBass;
        case MusicVoice::Pad:
            return kPad;
        case MusicVoice::Harp:
            return kHarp;
        case MusicVoice::Warm:
            return kWarm;
    }
    return kPad;
}

// Enough for the ringing tails of a busy bar over the next one's notes.
constexpr std::size_t kVoices = 64;
// The whole piece sits at this level, so that its loudest bars peak near -7 dBFS and a click is heard
// over it; the game's music volume scales it further.
constexpr float kMusicLevel = 0.24F;
// The echo repeats the melody a dotted eighth later, and once more after as long again, softer.
constexpr int kEchoSteps = 3;
constexpr float kEchoFirst = 0.28F;
constexpr float kEchoSecond = 0.1F;
// The echo fades in and out over about this long when a phrase turns it on or off, so no tail is cut.
constexpr double kEchoEaseSeconds = 0.05;
// A partial this far below its start (-80 dB) is inaudible and costs nothing more.
constexpr double kSilentPartial = 1e-4;
// Partials close to Nyquist would alias into audible whistles.
constexpr double kHighestPartialOfNyquist = 0.9;
// A safety net that nothing in the score should reach: above the knee the sound is rounded off
// smoothly so that no sample ever reaches -1 dBFS.
constexpr float kLimiterKnee = 0.7F;
constexpr float kLimiterCeiling = 0.88F;

// The rise of a raised cosine from 0 to 1, looked up: the attack and release of every note follow it.
constexpr int kRiseSteps = 1024;
const std::array<float, kRiseSteps + 2> kRise = [] {
    std::array<float, kRiseSteps + 2> rise{};
    for (int i = 0; i <= kRiseSteps; ++i)
        rise[static_cast<std::size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / kRiseSteps));
    rise[kRiseSteps + 1] = 1.0F;
    return rise;
}();

float RaisedCosine(float fraction) {
    const float at = std::clamp(fraction, 0.0F, 1.0F) * kRiseSteps;
    const auto i = static_cast<std::size_t>(at);
    return kRise[i] + (at - static_cast<float>(i)) * (kRise[i + 1] - kRise[i]);
}

}  // namespace

MusicGenerator::MusicGenerator(MusicScore s, std::uint64_t seed, int sampleRate)
    : score(std::move(s)),
      arranger(score, seed),
      rate(sampleRate),
      samplesPerStep(static_cast<int>(std::lround(sampleRate * 60.0 / (score.tempo * kStepsPerBeat)))),
      voices(kVoices) {
    echoDelay = kEchoSteps * samplesPerStep;
    echoLine.assign(static_cast<std::size_t>(2 * echoDelay + kBlock), 0.0F);
    echoEase = static_cast<float>(1.0 - std::exp(-1.0 / (kEchoEaseSeconds * rate)));
}

void MusicGenerator::Render(std::span<float> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        if (blockRead == blockSize) NextBlock();
        const std::size_t count = std::min(out.size() - done, blockSize - blockRead);
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(blockRead), count,
                    out.begin() + static_cast<std::ptrdiff_t>(done));
        blockRead += count;
        done += count;
    }
}

void MusicGenerator::NextBlock() {
    // Blocks are cut at the same places whatever the device asks for at a time, so the music does not
    // depend on the size of its requests.
    if (sampleInStep == 0) StartStep();
    const int count = std::min(samplesPerStep - sampleInStep, kBlock);
    RenderBlock(block.data(), count);
    blockSize = static_cast<std::size_t>(count);
    blockRead = 0;
    sampleInStep += count;
    if (sampleInStep == samplesPerStep) {
        sampleInStep = 0;
        step = (step + 1) % score.StepsPerBar();
    }
}

void MusicGenerator::StartStep() {
    if (step == 0) {
        bar = &arranger.NextBar();
        nextEvent = 0;
        echoTarget = bar->echo;
    }
    while (nextEvent < bar->events.size() && bar->events[nextEvent].startStep == step)
        StartNote(bar->events[nextEvent++]);
}

void MusicGenerator::StartNote(const MusicEvent& event) {
    auto free = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.active; });
    // Past the last voice the note is left out: cutting a ringing one short would click.
    if (free == voices.end()) return;
    Voice& v = *free;
    const VoiceSound& sound = SoundOf(event.voice);
    const double frequency = MidiToFrequency(event.midi);
    v.active = true;
    v.melody = event.melody;
    v.partials = 0;
    for (int p = 0; p < sound.count; ++p) {
        const VoicePartial& partial = sound.partials[static_cast<std::size_t>(p)];
        const double hz = frequency * partial.ratio;
        if (hz >= kHighestPartialOfNyquist * rate / 2) continue;
        const double turn = 2.0 * std::numbers::pi * hz / rate;
        const double shrink = std::exp(-1.0 / (partial.decaySeconds * rate));
        Oscillator& o = v.oscillators[static_cast<std::size_t>(v.partials++)];
        o.re = partial.amplitude;
        o.im = 0;
        o.holdRe = std::cos(turn);
        o.holdIm = std::sin(turn);
        o.decayRe = shrink * o.holdRe;
        o.decayIm = shrink * o.holdIm;
        o.holdLeft = static_cast<int>(std::lround(partial.holdSeconds * rate));
    }
    v.age = 0;
    v.length = event.lengthSteps * samplesPerStep + static_cast<int>(std::lround(sound.ringSeconds * rate));
    v.attack = std::max(1, static_cast<int>(std::lround(sound.attackSeconds * rate)));
    v.release = std::max(1, static_cast<int>(std::lround(sound.releaseSeconds * rate)));
    v.gain = static_cast<float>(sound.gain * event.velocity);
}

namespace {

// Turns `Partials` oscillators for `count` samples, adding their sound into `out`, with either their hold
// or their decay rotation. The oscillators' chains are independent, so they are turned side by side in
// registers rather than one after another.
template <int Partials>
void TurnTogether(MusicGenerator::Oscillator* o, int count, bool holding, float* out) {
    std::array<double, Partials> re, im, cr, ci;
    for (int p = 0; p < Partials; ++p) {
        re[p] = o[p].re;
        im[p] = o[p].im;
        cr[p] = holding ? o[p].holdRe : o[p].decayRe;
        ci[p] = holding ? o[p].holdIm : o[p].decayIm;
    }
    for (int i = 0; i < count; ++i) {
        double sum = 0;
        for (int p = 0; p < Partials; ++p) {
            const double r = re[p] * cr[p] - im[p] * ci[p];
            im[p] = re[p] * ci[p] + im[p] * cr[p];
            re[p] = r;
            sum += im[p];
        }
        out[i] += static_cast<float>(sum);
    }
    for (int p = 0; p < Partials; ++p) {
        o[p].re = re[p];
        o[p].im = im[p];
    }
}

// Oscillators in groups of up to three: as many chains as the registers hold side by side.
void Turn(MusicGenerator::Oscillator* o, int partials, int count, bool holding, float* out) {
    for (; partials > 0; partials -= 3, o += 3) {
        switch (std::min(partials, 3)) {
            case 1:
                TurnTogether<1>(o, count, holding, out);
                break;
            case 2:
                TurnTogether<2>(o, count, holding, out);
                break;
            default:
                TurnTogether<3>(o, count, holding, out);
                break;
        }
    }
}

}  // namespace

void MusicGenerator::RenderVoice(Voice& v, int count) {
    std::fill_n(voiceBuffer.begin(), count, 0.0F);
    // Partials still holding (at the start of a note) are turned apart from those already decaying,
    // and each group for as long as its state lasts in this block.
    for (int i = 0; i < count;) {
        int held = 0, end = count;
        for (int p = 0; p < v.partials; ++p) {
            Oscillator& o = v.oscillators[static_cast<std::size_t>(p)];
            if (o.holdLeft > 0) std::swap(o, v.oscillators[static_cast<std::size_t>(held++)]);
        }
        for (int p = 0; p < held; ++p) end = std::min(end, i + v.oscillators[static_cast<std::size_t>(p)].holdLeft);
        Turn(v.oscillators.data(), held, end - i, true, voiceBuffer.data() + i);
        Turn(v.oscillators.data() + held, v.partials - held, end - i, false, voiceBuffer.data() + i);
        for (int p = 0; p < held; ++p) v.oscillators[static_cast<std::size_t>(p)].holdLeft -= end - i;
        i = end;
    }
    for (int p = 0; p < v.partials; ++p) {
        const Oscillator& o = v.oscillators[static_cast<std::size_t>(p)];
        if (o.re * o.re + o.im * o.im < kSilentPartial * kSilentPartial) {
            std::swap(v.oscillators[static_cast<std::size_t>(p--)],
                      v.oscillators[static_cast<std::size_t>(--v.partials)]);
        }
    }
    float* bus = v.melody ? melodyBus.data() : accompanimentBus.data();
    const int releaseStart = v.length - v.release;
    const int last = std::min(count, v.length - v.age);
    if (v.age >= v.attack && v.age + last <= releaseStart) {
        for (int i = 0; i < last; ++i) bus[i] += voiceBuffer[static_cast<std::size_t>(i)] * v.gain;
    } else {
        for (int i = 0; i < last; ++i) {
            const int t = v.age + i;
            float envelope = v.gain;
            if (t < v.attack) envelope *= RaisedCosine(static_cast<float>(t) / static_cast<float>(v.attack));
            if (t > releaseStart)
                envelope *= RaisedCosine(static_cast<float>(v.length - t) / static_cast<float>(v.release));
            bus[i] += voiceBuffer[static_cast<std::size_t>(i)] * envelope;
        }
    }
    v.age += count;
    if (v.age >= v.length || v.partials == 0) v.active = false;
}

void MusicGenerator::RenderBlock(float* out, int count) {
    std::fill_n(melodyBus.begin(), count, 0.0F);
    std::fill_n(accompanimentBus.begin(), count, 0.0F);
    for (Voice& v : voices)
        if (v.active) RenderVoice(v, count);
    const std::size_t size = echoLine.size();
    const auto delay = static_cast<std::size_t>(echoDelay);
    // The line is longer than both taps, so each read index is one wrap behind the write index at most.
    std::size_t first = (echoWrite + size - delay) % size, second = (echoWrite + size - 2 * delay) % size;
    for (int i = 0; i < count; ++i) {
        const float melody = melodyBus[static_cast<std::size_t>(i)];
        echoLine[echoWrite] = melody;
        echoLevel += echoEase * (echoTarget - echoLevel);
        const float mix = accompanimentBus[static_cast<std::size_t>(i)] + melody +
                          echoLevel * (kEchoFirst * echoLine[first] + kEchoSecond * echoLine[second]);
        out[i] = Limit(kMusicLevel * mix);
        if (++echoWrite == size) echoWrite = 0;
        if (++first == size) first = 0;
        if (++second == size) second = 0;
    }
}

float MusicGenerator::Limit(float sample) const {
    const float size = std::fabs(sample);
    if (size <= kLimiterKnee) return sample;
    const float room = kLimiterCeiling - kLimiterKnee;
    return std::copysign(kLimiterKnee + room * std::tanh((size - kLimiterKnee) / room), sample);
}

}  // namespace lh::synth
