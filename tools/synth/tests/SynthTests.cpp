/*
 * Checks rendered sounds and the WAV encoder by measuring their output rather than comparing it
 * with stored recordings. Parameterised tests take a name and a render function, fetch the buffer
 * through that function and test its level, length, fade and edges. Separate tests cover the pop's
 * rising pitch and repeatability. The WAV tests decode encoded bytes by hand, then compare a
 * written file with the same encoding. Rendered buffers are cached and shared read-only between
 * tests, so no test depends on another having run first.
 */
#include "Dsp.h"
#include "Sounds.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace lh::synth;

const Buffer& Click() {
    // The function-local static renders on first use and lives until the program exits, so the
    // returned reference stays valid for each test that takes it.
    static const Buffer click = MakeClick();
    return click;
}

const Buffer& Pop() {
    static const Buffer pop = MakePop();
    return pop;
}

double Seconds(const Buffer& samples) {
    return static_cast<double>(samples.size()) / kSampleRate;
}

// Counts sign changes between neighbours as a rough pitch measure: a steady tone crosses twice per
// cycle, so 500 Hz over 0.02 s gives about 20. Zero counts as non-negative, so -0.1, 0, 0.1 is one
// crossing, not two.
int ZeroCrossings(std::span<const float> samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0.0F) != (samples[i] < 0.0F) ? 1 : 0;
    }
    return crossings;
}

struct SoundCase {
    std::string name;
    // A function pointer rather than a buffer, so registering the cases renders nothing; the work
    // waits until a test body calls it.
    const Buffer& (*render)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.name;
}

class EverySound : public testing::TestWithParam<SoundCase> {};

TEST_P(EverySound, LeavesHeadroomAndIsClearlyAudible) {
    const Buffer& samples = GetParam().render();
    ASSERT_FALSE(samples.empty());
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));
    EXPECT_LT(Peak(samples), 0.9);
    EXPECT_GT(Rms(samples), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySound,
                         testing::Values(SoundCase{"click", Click}, SoundCase{"pop", Pop}),
                         [](const testing::TestParamInfo<SoundCase>& testCase) {
                             // Becomes part of the test name, so it must be unique within the
                             // suite and hold only letters, digits or underscores.
                             return testCase.param.name;
                         });

struct EffectCase {
    std::string name;
    const Buffer& (*render)();
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const EffectCase& effect, std::ostream* out) {
    *out << effect.name;
}

class Effect : public testing::TestWithParam<EffectCase> {};

TEST_P(Effect, IsShortAndFadesAwayQuickly) {
    const EffectCase& effect = GetParam();
    const Buffer& samples = effect.render();
    EXPECT_GE(Seconds(samples), effect.minSeconds);
    EXPECT_LE(Seconds(samples), effect.maxSeconds);

    const std::span<const float> all(samples);
    // Rounds down, so with an odd length the extra sample falls in the second half.
    const std::size_t half = samples.size() / 2;
    EXPECT_LT(Rms(all.subspan(half)), 0.3 * Rms(all.first(half))) << "a tap sound must not linger";
}

TEST_P(Effect, StartsAndEndsInSilenceWithoutHarshEdges) {
    const Buffer& samples = GetParam().render();
    const std::span<const float> all(samples);
    // Played on every touch, any step at either end would be heard as a tick of its own.
    EXPECT_LT(std::fabs(samples.front()), 0.002);
    EXPECT_LT(Peak(all.first(SecondsToSamples(0.00025))), 0.05) << "must ramp up, not start at full level";
    EXPECT_LT(Peak(all.last(SecondsToSamples(0.003))), 0.01);

    double largestStep = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Widened to double because std::max needs both arguments to have the same type.
        largestStep = std::max(largestStep, static_cast<double>(std::fabs(samples[i] - samples[i - 1])));
    }
    EXPECT_LT(largestStep, 0.2) << "a jump this large between samples sounds like a crack";
}

INSTANTIATE_TEST_SUITE_P(Effects, Effect,
                         testing::Values(EffectCase{"click", Click, 0.06, 0.12},
                                         EffectCase{"pop", Pop, 0.08, 0.2}),
                         [](const testing::TestParamInfo<EffectCase>& testCase) {
                             return testCase.param.name;
                         });

TEST(Pop, PitchRisesLikeABubble) {
    const std::span<const float> pop(Pop());
    const std::size_t window = SecondsToSamples(0.02);
    // Skip the hiss at the very start, which would add crossings of its own.
    const int early = ZeroCrossings(pop.subspan(SecondsToSamples(0.015), window));
    // This window ends at 0.08 s, the shortest pop the Effects suite accepts; subspan needs the
    // whole window to lie inside the buffer.
    const int late = ZeroCrossings(pop.subspan(SecondsToSamples(0.06), window));
    // Integer arithmetic, multiplied first: 9 early crossings give 27 / 2 = 13, so at least 14
    // late ones are needed.
    EXPECT_GT(late, early * 3 / 2);
}

TEST(Pop, RendersTheSameEveryTime) {
    // Renders afresh and compares sample for sample with the cached copy, so any variation between
    // renders fails.
    EXPECT_EQ(MakePop(), Pop());
}

// Little-endian: bytes 44 AC 00 00 in hex give 0xAC44, or 44100. Each byte is widened to unsigned
// before shifting, because a promoted int could shift into its sign bit.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at)) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8U |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 16U |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24U;
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8U);
}

// Unlike the integer readers, this has no bounds check, so the caller must ensure that four bytes
// exist at the offset.
std::string ReadTag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

TEST(Wav, HeaderDescribesSixteenBitMonoPcmAndSamplesFollowLittleEndian) {
    const std::vector<float> samples = {0.0F, 0.5F, -0.5F, 1.0F, -1.0F, 2.0F, -2.0F};
    // Full scale is 32767 both ways, so -32768 is not expected. 0.5 scales to 16383.5 and rounds
    // away from zero to 16384, while 2.0 clamps to the limit.
    const std::vector<std::int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767, -32767};
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, kSampleRate);

    // Seven samples make 44 + 14 = 58 bytes. A mismatch stops the test here, before the
    // fixed-offset reads below.
    ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
    EXPECT_EQ(ReadTag(bytes, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 58 - 8 = 50.
    EXPECT_EQ(ReadU32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(ReadTag(bytes, 8), "WAVE");
    EXPECT_EQ(ReadTag(bytes, 12), "fmt ");
    EXPECT_EQ(ReadU32(bytes, 16), 16U);
    EXPECT_EQ(ReadU16(bytes, 20), 1U) << "PCM";
    EXPECT_EQ(ReadU16(bytes, 22), 1U) << "channels";
    EXPECT_EQ(ReadU32(bytes, 24), 44100U);
    EXPECT_EQ(ReadU32(bytes, 28), 44100U * 2U) << "byte rate";
    EXPECT_EQ(ReadU16(bytes, 32), 2U) << "block align";
    EXPECT_EQ(ReadU16(bytes, 34), 16U) << "bits per sample";
    EXPECT_EQ(ReadTag(bytes, 36), "data");
    EXPECT_EQ(ReadU32(bytes, 40), 2 * samples.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The cast back to signed restores negatives: 0xC000 reads as 49152 and becomes -16384.
        EXPECT_EQ(static_cast<std::int16_t>(ReadU16(bytes, 44 + 2 * i)), expected[i])
            << "sample " << samples[i];
    }
}

TEST(Wav, FileOnDiskIsExactlyTheEncodedBytes) {
    const std::filesystem::path directory =
        std::filesystem::path(testing::TempDir()) / "littlehands_synth_wav";
    std::filesystem::create_directories(directory);
    const std::filesystem::path path = directory / "click.wav";

    ASSERT_TRUE(WriteWavFile(path, Click(), kSampleRate));
    std::ifstream file(path, std::ios::binary);
    // Stream buffer iterators read raw characters without skipping whitespace, which would drop
    // bytes from binary data.
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(written, EncodeWav(Click(), kSampleRate));
    // Counts every entry in the folder, so it must hold nothing but click.wav; this is why the
    // test uses a directory of its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1)
        << "leftover temporary file";
    std::filesystem::remove_all(directory);
}

TEST(Wav, ReportsFailureWhenTheFolderIsMissing) {
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "littlehands_synth_no_such_dir" / "pop.wav";
    // Relies on the writer not creating the missing parent folder, and on no other test creating
    // it.
    EXPECT_FALSE(WriteWavFile(path, Pop(), kSampleRate));
}

}  // namespace
