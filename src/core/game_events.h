// What a front end may watch of a running game: the lever of each game and its payout. The
// headless trace and the simulator's counts are built from these.
#pragma once

namespace velmo {

struct GameState;
struct LineEvaluation;

class GameEvents {
public:
    virtual ~GameEvents() = default;
    // Start-up has drawn the machine's setting.
    virtual void settingDrawn(const GameState&) {}
    // The main loop is about to read its key in this pass: the moment to put scripted keys in.
    virtual void keyReadDue(long long /*pass*/) {}
    // A lever has started a game: the bet is taken and the flags are drawn.
    virtual void leverPulled(const GameState&, long long /*pass*/) {}
    // A game's pay has been handed over (before the coin-out check). `total` is the game's total.
    virtual void gamePaid(const GameState&, const LineEvaluation&, int /*total*/) {}
    // How many of the coming key reads, at most `most`, surely bring no key while the machine
    // stays as it is. The loop may play those passes at once, without keyReadDue for them: the
    // front end counts them as read here. 0, the default, has every key read made.
    virtual long long keylessReads(const GameState&, long long /*most*/) { return 0; }

    // Whether leverPulled does anything: the loop spares the call in every game of a front end
    // that says it does not.
    bool hearsLever() const { return hearsLever_; }

protected:
    bool hearsLever_ = true;
};

}  // namespace velmo
