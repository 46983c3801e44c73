// The headless front end: one machine on a virtual program clock, fed by its script, writing the
// trace, the screenshot and the beeper's sound.
#include "app/headless_run.h"

#include <fstream>
#include <memory>

#include "app/machine_session.h"
#include "host_output/beeper_recording.h"
#include "host_output/compositor.h"
#include "host_output/headless_music.h"
#include "host_output/png_writer.h"
#include "host_output/system_font.h"
#include "host_output/wav_writer.h"
#include "platform/screen_services.h"
#include "platform/shown_text.h"

namespace velmo {
namespace {

// The window's rate, so the file holds what the window plays.
constexpr int kAudioSampleRate = BeeperVoice::kSampleRate;

// Composes the session's last screen into a frame-sized buffer and writes it as PNG. A failed
// write is reported, not thrown, so the sound and the trace are still finished after it.
void writeScreenshot(const Options& options, const ScreenServices& screen, const SystemFont& font,
                     std::ostream& err, int& status) {
    std::vector<std::uint32_t> picture(kFramePixels);
    composeScreen(screen, font, true, picture.data());
    try {
        writePng(options.screenshot, picture.data(), kFrameWidth, kFrameHeight);
    } catch (const std::exception& error) {
        err << "velmorantix: " << error.what() << "\n";
        // A status set earlier wins: after a fault it stays 1 even if the picture cannot be
        // written.
        if (status == 0) status = 2;
    }
}

// Renders the whole recording into a WAV file once the run is over. The writer is created inside
// the try, so a file that cannot be opened is reported the same way as a failed write.
void writeAudio(const Options& options, const BeeperRecording& recording, std::ostream& err,
                int& status) {
    try {
        WavWriter wav(options.audioOut, kAudioSampleRate);
        recording.renderTo(
            [&wav](const std::int16_t* samples, std::size_t count) { wav.append(samples, count); },
            kAudioSampleRate);
        wav.finish();
    } catch (const std::exception& error) {
        err << "velmorantix: " << error.what() << "\n";
        if (status == 0) status = 2;
    }
}

}  // namespace

int runHeadless(const Options& options, std::ostream& err, const std::atomic<bool>* stopRequested,
                const UserGlyphTable& glyphs) {
    RunInputs inputs;
    // The font is loaded only when a screenshot is asked for, which is why inputs.font can stand
    // for that request after the run.
    if (const std::string problem =
            prepareRun(options, glyphs, !options.screenshot.empty(), inputs);
        !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return 2;
    }

    ProgramClock clock;
    HeadlessMusic music(clock);
    BeeperRecording recording;
    // Must be attached before the session runs, or the sounds made until then would be missing
    // from the file.
    if (!options.audioOut.empty()) music.attachRecording(&recording);
    // Without a trace path the session gets a null stream and writes no trace. The clock's count
    // is cut to whole milliseconds: 1,234,567,890 becomes 1234.
    MachineSession session(options, std::move(inputs.script), *inputs.files, clock, music.player(),
                           options.trace.empty() ? nullptr : &inputs.trace.stream(),
                           [&clock] { return clock.now() / 1'000'000; });
    if (!options.record.empty()) session.recordTo(inputs.record);

    int status = 0;
    // Quit key, coin out and pass limit all keep status 0; a fault gives 1 and a script that runs
    // dry gives 2.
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
    // The outputs are written however the session ended, so a run stopped by a fault still leaves
    // its picture, sound and trace.
    if (inputs.font) writeScreenshot(options, session.screen(), *inputs.font, err, status);
    if (!options.audioOut.empty()) writeAudio(options, recording, err, status);
    if (const std::string problem = closeTrace(options, inputs.trace); !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        if (status == 0) status = 2;
    }
    return status;
}

}  // namespace velmo
