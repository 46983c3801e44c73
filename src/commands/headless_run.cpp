// The headless front end: one machine on a virtual program clock, fed by its script, writing the
// trace, the screenshot and the beeper's sound.
#include "commands/headless_run.h"

#include <memory>

#include "host_output/beeper_recording.h"
#include "host_output/compositor.h"
#include "host_output/headless_music.h"
#include "host_output/system_font.h"
#include "host_output/wav_writer.h"
#include "platform/screen_services.h"
#include "platform/shown_text.h"
#include "png/png_writer.h"
#include "session/machine_session.h"

namespace velmo {
namespace {

// The window's rate, so the file holds what the window plays.
constexpr int kAudioSampleRate = BeeperVoice::kSampleRate;

// The screenshot and the sound are written at the end, but their files are made ready before the
// menu, so that a file that cannot be written is found before anything is played.
std::string openOutputs(const Options& options, OutputFile& screenshot, OutputFile& audio) {
    if (!options.screenshot.empty()) {
        if (const std::string problem = screenshot.open(options.screenshot); !problem.empty())
            return "cannot write the picture " + options.screenshot + ": " + problem;
    }
    if (!options.audioOut.empty()) {
        if (const std::string problem = audio.open(options.audioOut); !problem.empty())
            return "cannot write the sound " + options.audioOut + ": " + problem;
    }
    return "";
}

void writeScreenshot(OutputFile& file, const ScreenServices& screen, const SystemFont& font,
                     std::ostream& err, int& status) {
    std::vector<std::uint32_t> picture(kFramePixels);
    composeScreen(screen, font, true, picture.data());
    try {
        writePng(file, picture.data(), kFrameWidth, kFrameHeight);
    } catch (const std::exception& error) {
        err << "velmorantix: " << error.what() << "\n";
        if (status == 0) status = 2;
    }
}

void writeAudio(OutputFile& file, const BeeperRecording& recording, std::ostream& err,
                int& status) {
    try {
        WavWriter wav(file, kAudioSampleRate, recording.sampleCount(kAudioSampleRate));
        recording.renderTo(
            [&wav](const std::int16_t* samples, std::size_t count) { wav.append(samples, count); },
            kAudioSampleRate);
        wav.finish();
    } catch (const std::exception& error) {
        err << "velmorantix: " << error.what() << "\n";
        if (status == 0) status = 2;
    }
}

void report(const std::string& problem, std::ostream& err, int& status) {
    if (problem.empty()) return;
    err << "velmorantix: " << problem << "\n";
    if (status == 0) status = 2;
}

}  // namespace

int runHeadless(const Options& options, std::ostream& err, const std::atomic<bool>* stopRequested,
                const UserGlyphTable& glyphs) {
    RunInputs inputs;
    if (const std::string problem =
            prepareRun(options, glyphs, !options.screenshot.empty(), inputs);
        !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return 2;
    }
    OutputFile screenshot, audio;
    if (const std::string problem = openOutputs(options, screenshot, audio); !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return 2;
    }

    ProgramClock clock;
    HeadlessMusic music(clock);
    BeeperRecording recording;
    if (!options.audioOut.empty()) music.attachRecording(&recording);
    MachineSession session(options, std::move(inputs.script), *inputs.files, clock, music.player(),
                           options.trace.empty() ? nullptr : &inputs.trace.stream(),
                           [&clock] { return clock.now() / 1'000'000; });
    if (!options.record.empty()) session.recordTo(inputs.record.stream());

    int status = 0;
    switch (session.run(stopRequested, err)) {
        case SessionEnd::noAnswer:
            err << "velmorantix: " << shownText(options.script)
                << ": the script has no line left for the prompt\n";
            status = 2;
            break;
        case SessionEnd::fault:
            status = 1;
            break;
        default:
            break;
    }
    // An output that failed on the way (a full disk, a reader gone from a pipe) did not stop the
    // game, which ended as it would have, saved; the failure is said now.
    if (inputs.font) writeScreenshot(screenshot, session.screen(), *inputs.font, err, status);
    if (!options.audioOut.empty()) writeAudio(audio, recording, err, status);
    report(closeTrace(options, inputs.trace), err, status);
    report(closeRecord(options, inputs.record), err, status);
    return status;
}

}  // namespace velmo
