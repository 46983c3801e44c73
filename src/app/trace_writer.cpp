// Trace lines, keys in a fixed order and no spaces, so two runs can be compared byte for byte.
#include "app/trace_writer.h"

#include "payout/paylines.h"

namespace velmo {
namespace {

// Writes a run as JSON Lines. A game's line draws on two moments: leverPulled stores the pass and
// the bonus flags, and gamePaid writes them with the stops, pays and totals. Each lever event must
// therefore come before its payout, or the line carries the previous game's values.
template <typename Values>
void writeList(std::ostream& out, const Values& values) {
    out << '[';
    bool first = true;
    for (int value : values) {
        if (!first) out << ',';
        out << value;
        first = false;
    }
    out << ']';
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out, std::function<long long()> elapsedMs)
    : out_(out), elapsedMs_(std::move(elapsedMs)) {}

void TraceWriter::settingDrawn(const GameState& g) {
    out_ << "{\"machine_type\":" << g.MachineType << ",\"setting\":" << g.Setting
         << ",\"streak_chance\":" << g.StreakChance << "}\n";
}

void TraceWriter::leverPulled(const GameState& g, long long pass) {
    leverPass_ = pass;
    // The game state counts its flags from 1 and the array from 0, so flag 1 goes to slot 0 and
    // flag 6 to slot 5.
    for (int i = 1; i <= 6; ++i) leverFlags_[i - 1] = g.BonusFlags[i];
}

void TraceWriter::gamePaid(const GameState& g, const LineEvaluation& lines, int total) {
    // Raised before printing, so the first game is number 1.
    out_ << "{\"game\":" << ++games_ << ",\"pass\":" << leverPass_ << ",\"flags\":";
    writeList(out_, leverFlags_);
    out_ << ",\"stops\":";
    writeList(out_, std::array<int, 3>{g.ReelPos[1], g.ReelPos[2], g.ReelPos[3]});
    out_ << ",\"pays\":";
    writeList(out_, lines.pays);
    out_ << ",\"total\":" << total << ",\"medals\":" << g.Medals
         << ",\"balance\":" << g.PayoutBalance << ",\"big\":" << g.BigBonusCount
         << ",\"regular\":" << g.RegularBonusCount;
    // Left out when no time source was given.
    if (elapsedMs_) out_ << ",\"t_ms\":" << elapsedMs_();
    out_ << "}\n";
}

}  // namespace velmo
