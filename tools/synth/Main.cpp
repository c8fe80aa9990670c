/*
 * Command-line entry point that renders three sounds and writes each as a WAV file into the
 * directory given as its argument. It returns 2 for wrong usage, 1 when the directory or a file
 * cannot be written, and 0 on success.
 */
#include "Dsp.h"
#include "Sounds.h"
#include "Wav.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

struct Output {
    const char* fileName;
    lh::synth::Buffer (*make)();
};

}  // namespace

int main(int argc, char** argv) {
    namespace synth = lh::synth;
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "littlehands_synth") << " OUTPUT_DIRECTORY\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // A directory that already exists is not an error.
    if (error) {
        std::cerr << "cannot create " << directory << ": " << error.message() << '\n';
        return 1;
    }

    const Output outputs[] = {
        {"click.wav", synth::MakeClick},
        {"pop.wav", synth::MakePop},
        {"music.wav", synth::MakeMusic},
    };
    // Each sound is rendered just before it is written; the first failure stops the run and leaves
    // earlier files in place.
    for (const Output& output : outputs) {
        const std::filesystem::path path = directory / output.fileName;
        if (!synth::WriteWavFile(path, output.make(), synth::kSampleRate)) {
            std::cerr << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
