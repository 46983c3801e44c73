// The table of the game's messages and their English.
#include "core/text_translations.h"

#include <array>

namespace velmo {

namespace translation {
// A const object at namespace scope is private to its source file by default; the extern
// declaration in the header is what lets other files link to these entries. The three strings
// stand in the order place, Japanese, English.
const Translation menuTitle{"menu, first line", "●台の設定を決定します。次の中から選んでください。",
                            "Set up the machine: choose one of these."};
const Translation menuType1{"menu, answer 1", "１−−−ＫＲ−７４系、裏プログラム強制連チャン台",
                            "1---KR-74 style, hidden forced-streak program"};
const Translation menuType2{"menu, answer 2", "２−−−運任せ連チャンプログラム入り連チャン台",
                            "2---streaks left to luck by its program"};
const Translation menuType3{"menu, answer 3", "３−−−ノーマルプログラム台", "3---normal program"};
// An exact fit: seven full-width characters make 14 cells and the English has 14 letters and
// spaces, so one more would push past the Japanese text's cells.
const Translation menuPrompt{"menu, prompt", "どれにしますか", "Which is yours"};
// The space at the end keeps the weight apart from the words. It counts as a cell too: the
// Japanese takes 7 * 2 + 1 = 15, so the 12 characters of English get three more spaces.
const Translation reelWeight{"key !, then the weight", "リールウエイト ", "Reel weight "};
const Translation demoSwitch{"key $, then ON or OFF", "オートデモモードスイッチ ",
                             "Auto demo switch "};
const Translation medalCaption{"beside the coin counter", "コイン枚数", "Coins"};
// The two languages put the good wishes on different sides of the number, so this entry and
// bigBonusOrdinal have to be changed together. This half has no cell to spare: 16 in both.
const Translation congratulations{"big bonus, before its number", "おめでとう！　第",
                                  "Big bonus number"};
const Translation bigBonusOrdinal{"big bonus, after its number", "回目のビッグボーナス",
                                  "- congratulations!"};
const Translation outOfMedals{"farewell, first line", "残念ながらコインがなくなってしまいました。",
                              "Sorry, you have run out of coins."};
const Translation playAgain{"farewell, second line", "また遊んでくださいね！",
                            "Come and play again!"};
}  // namespace translation

namespace {

using namespace translation;

// The fault reports' messages, as faultMessage() words them.
const std::array<Translation, 6> kFaults{{
    {"fault report", "引数が許される範囲ではありません(ERR=5)", "Argument out of range (ERR=5)"},
    {"fault report", "計算結果がオーバーフローしました(ERR=6)", "A calculation overflowed (ERR=6)"},
    {"fault report", "0 で除算しました(ERR=11)", "Division by 0 (ERR=11)"},
    {"fault report", "ファイルが見つかりません(ERR=53)", "File not found (ERR=53)"},
    {"fault report", "ディスクに書き込むスペースがありません(ERR=61)",
     "No room left on the disk to write (ERR=61)"},
    {"fault report", "ファイルの終わりに達しました(ERR=62)", "Reached the end of a file (ERR=62)"},
}};

// The 12 game texts and 6 fault reports, copied as views of the same literals. A new entry must be
// added here by hand and the size raised with it; a size too large compiles and leaves empty
// entries at the end.
const std::array<Translation, 18> kAll{{
    menuTitle,
    menuType1,
    menuType2,
    menuType3,
    menuPrompt,
    reelWeight,
    demoSwitch,
    medalCaption,
    congratulations,
    bigBonusOrdinal,
    outOfMedals,
    playAgain,
    kFaults[0],
    kFaults[1],
    kFaults[2],
    kFaults[3],
    kFaults[4],
    kFaults[5],
}};

}  // namespace

std::span<const Translation> translations() {
    return kAll;
}

std::span<const Translation> faultTranslations() {
    return kFaults;
}

// The match is exact, byte for byte. Without one, the result is a view of the caller's own text
// and lasts no longer than that text does.
std::string_view englishFaultMessage(std::string_view japanese) {
    for (const Translation& fault : kFaults) {
        if (fault.japanese == japanese) return fault.english;
    }
    return japanese;
}

// Continuation bytes, 0x80 to 0xBF, match neither branch and add nothing, so a three-byte
// character still counts two cells.
int screenCells(std::string_view utf8) {
    int cells = 0;
    for (unsigned char c : utf8) {
        // A one-byte character is one cell; a multi-byte one (its lead byte counted) is two.
        if (c < 0x80) {
            ++cells;
        } else if (c >= 0xC0) {
            cells += 2;
        }
    }
    return cells;
}

}  // namespace velmo
