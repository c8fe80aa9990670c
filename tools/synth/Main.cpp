/*
 * Command line tool with two jobs: it writes the game's short sound effects into a folder, or
 * renders music from a score file into a WAV file and prints measurements of it. main picks the
 * job by the number of arguments and the --music flag. Bad arguments end with exit code 2, a
 * failure in reading, parsing or writing with 1, and success with 0.
 */
#include "Dsp.h"
#include "MusicAnalysis.h"
#include "MusicGenerator.h"
#include "MusicScore.h"
#include "Sounds.h"
#include "Wav.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

namespace {

namespace synth = lh::synth;

// Pairs a file name with the function that makes its samples, so a new sound needs just one more
// row in main's table.
struct Output {
    const char* fileName;
    synth::Buffer (*make)();
};

int Usage(const char* self) {
    std::cerr << "usage: " << self << " OUTPUT_DIRECTORY\n"
              << "       " << self << " --music SCORE SEED SECONDS OUT.wav [RATE]\n";
    return 2;
}

// True when the whole text is a number: "12x" is refused because stoull stops after two
// characters. stoull would also accept "-5" and wrap it to a huge value, hence the look at the
// first character. Empty or too large text makes it throw, which counts as a refusal. `out` may
// have been changed even when the result is false.
bool Whole(const std::string& text, unsigned long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoull(text, &used);
        return used == text.size() && text[0] != '-';
    } catch (const std::exception&) {
        return false;
    }
}

// Renders the game's music for a seed, as the game would play it on a device at `rateText` samples a
// second, into a WAV file, and says what the checks of the music measure on it.
int RenderMusic(const std::string& scorePath, const std::string& seedText, const std::string& secondsText,
                const std::string& outPath, const std::string& rateText) {
    constexpr unsigned long long kLowestRate = 8000, kHighestRate = 192000;
    unsigned long long seed = 0, seconds = 0, rateValue = 0;
    if (!Whole(seedText, seed) || !Whole(secondsText, seconds) || seconds == 0 || !Whole(rateText, rateValue) ||
        rateValue < kLowestRate || rateValue > kHighestRate) {
        std::cerr << "SEED, SECONDS and RATE must be whole numbers (SECONDS at least 1, RATE 8000 to 192000)\n";
        return 2;
    }
    const auto rate = static_cast<int>(rateValue);
    std::ifstream file(scorePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // A file that could not be opened leaves its stream in a failed state. An empty file passes
    // this test and is left to the parser.
    if (!file) {
        std::cerr << "cannot read " << scorePath << '\n';
        return 1;
    }
    std::string error;
    auto score = synth::ParseScore(text.str(), error);
    if (!score) {
        std::cerr << scorePath << ": " << error << '\n';
        return 1;
    }
    synth::MusicGenerator music(*score, seed, rate);
    // The analysis takes its step length from the generator, so its fingerprints line up with the
    // music's own grid, and it leaves the first bar out of the loudness figures.
    synth::MusicAnalysis analysis(rate, music.SamplesPerStep(), static_cast<std::size_t>(music.SamplesPerBar()));
    // The whole piece is held in memory: 60 seconds at 44100 Hz are 2,646,000 floats.
    synth::Buffer samples(static_cast<std::size_t>(seconds) * static_cast<std::size_t>(rate));
    music.Render(samples);
    analysis.Add(samples);
    // Written before the report is printed, so figures appear only for a file that was saved.
    if (!synth::WriteWavFile(outPath, samples, rate)) {
        std::cerr << "cannot write " << outPath << '\n';
        return 1;
    }
    const synth::MusicReport r = analysis.Report();
    std::printf("%s: %.0f s of music, seed %llu\n", outPath.c_str(), r.seconds, seed);
    std::printf("peak %.1f dBFS; 100 ms RMS from %.1f to %.1f dB after the first bar (a band of %.1f dB); "
                "longest gap under -60 dBFS %.3f s\n",
                r.peakDb, r.quietestDb, r.loudestDb, r.loudestDb - r.quietestDb, r.longestGapSeconds);
    std::printf("longest repeat (1 s windows correlating at %.2f or more): %.1f s, from %.1f s, heard again %.1f s "
                "later\n",
                synth::MusicAnalysis::kSameMusic, r.longestRepeatSeconds, r.repeatStartSeconds, r.repeatLagSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* self = argc > 0 ? argv[0] : "littlehands_synth";
    // The rate is optional; the default goes through text as well, so both pass the same check in
    // RenderMusic.
    if ((argc == 6 || argc == 7) && std::string(argv[1]) == "--music")
        return RenderMusic(argv[2], argv[3], argv[4], argv[5], argc == 7 ? argv[6] : std::to_string(synth::kSampleRate));
    if (argc != 2) return Usage(self);
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    // A folder that already exists is no error.
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::cerr << "cannot create " << directory << ": " << error.message() << '\n';
        return 1;
    }

    const Output outputs[] = {
        {"click.wav", synth::MakeClick},
        {"pop.wav", synth::MakePop},
    };
    for (const Output& output : outputs) {
        const std::filesystem::path path = directory / output.fileName;
        // The first failure ends the run, and files written before it stay in place.
        if (!synth::WriteWavFile(path, output.make(), synth::kSampleRate)) {
            std::cerr << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
