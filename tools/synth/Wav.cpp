/*
 * Turns float samples into a complete WAV file in memory and puts it on disk. EncodeWav writes the
 * header and then the samples through LittleEndianWriter, with ToPcm16 converting each sample.
 * WriteWavFile saves those bytes under a temporary name and renames the result over the
 * destination.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

namespace lh::synth {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kFmtChunkSize = 16;
// "WAVE" plus the fmt chunk and the data chunk header.
constexpr std::uint32_t kHeaderBytesAfterRiffSize = 4 + (8 + kFmtChunkSize) + 8;
// Used for both signs, so -1.0 becomes -32767 and -32768 is not produced.
constexpr float kPcmFullScale = 32767.0F;

// Appends to a vector it only refers to, so that vector must outlive the writer. The order of
// calls is the order of bytes in the file.
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& target) : bytes(target) {}

    void Tag(std::string_view fourCharacters) {
        // One byte at a time: g++ 12 reports a bogus overflow for a range insert here at -O2.
        for (const char character : fourCharacters) {
            bytes.push_back(static_cast<std::uint8_t>(character));
        }
    }

    void U16(std::uint16_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFFU));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8U));
    }

    // Low half first, so the value 36 is stored as 36, 0, 0, 0.
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFFU));
        U16(static_cast<std::uint16_t>(value >> 16U));
    }

private:
    std::vector<std::uint8_t>& bytes;
};

}  // namespace

std::int16_t ToPcm16(float sample) {
    // Louder input is clipped here; without it the narrowing cast could wrap to the opposite sign.
    const float clamped = std::clamp(sample, -1.0F, 1.0F);
    return static_cast<std::int16_t>(std::lround(clamped * kPcmFullScale));
}

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerFrame);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(8 + kHeaderBytesAfterRiffSize + dataBytes);
    LittleEndianWriter out(bytes);
    out.Tag("RIFF");
    // The RIFF size leaves out the tag and the size field itself: 36 plus the data bytes.
    out.U32(kHeaderBytesAfterRiffSize + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(kFmtChunkSize);
    out.U16(kFormatPcm);
    out.U16(kChannels);
    out.U32(rate);
    // Bytes per second: 44100 Hz with 2-byte frames gives 88200.
    out.U32(rate * kBytesPerFrame);
    out.U16(kBytesPerFrame);
    out.U16(kBitsPerSample);
    out.Tag("data");
    out.U32(dataBytes);
    for (const float sample : samples) {
        // The unsigned cast keeps the bit pattern, so -1 is written as FF FF.
        out.U16(static_cast<std::uint16_t>(ToPcm16(sample)));
    }
    return bytes;
}

bool WriteWavFile(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    // Staying in the same folder lets the final step be a plain rename.
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered data, so the check below covers failures to open, write and
        // flush alike.
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace lh::synth
