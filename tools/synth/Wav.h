#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace lh::synth {

// 16-bit signed PCM, mono: what every mobile and desktop audio back end plays without a decoder.
std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate);

std::int16_t ToPcm16(float sample);

// Writes next to the destination first and renames, so an interrupted build never leaves a truncated
// file that looks newer than the synthesiser and would not be regenerated.
bool WriteWavFile(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

}  // namespace lh::synth
