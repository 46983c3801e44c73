// The game's texts, written here in UTF-8 and converted once to Shift-JIS.
#include "core/game_texts.h"

#include "platform/shift_jis.h"

namespace velmo::texts {

#define VELMO_TEXT(name, utf8)                                  \
    const std::string& name() {                                 \
        static const std::string text = shiftJisFromUtf8(utf8); \
        return text;                                            \
    }

VELMO_TEXT(menuTitle, "●台の設定を決定します。次の中から選んでください。")
VELMO_TEXT(menuType1, "１−−−ＫＲ−７４系、裏プログラム強制連チャン台")
VELMO_TEXT(menuType2, "２−−−運任せ連チャンプログラム入り連チャン台")
VELMO_TEXT(menuType3, "３−−−ノーマルプログラム台")
VELMO_TEXT(menuPrompt, "どれにしますか")
VELMO_TEXT(reelWeight, "リールウエイト ")
VELMO_TEXT(demoSwitch, "オートデモモードスイッチ ")
VELMO_TEXT(congratulations, "おめでとう！　第")
VELMO_TEXT(bigBonusOrdinal, "回目のビッグボーナス")
VELMO_TEXT(outOfMedals, "残念ながらコインがなくなってしまいました。")
VELMO_TEXT(playAgain, "また遊んでくださいね！")
VELMO_TEXT(playThreeMedalsOnly, "ＰＬＡＹ　３　ＭＥＤＡＬＳ　ＯＮＬＹ")
VELMO_TEXT(title, "ＶＥＬＭＯＲＡＮＴＩＸ")
VELMO_TEXT(medalCaption, "コイン枚数")
VELMO_TEXT(ellipsis, "…")
VELMO_TEXT(fullWidthSpace, "　")

#undef VELMO_TEXT

}  // namespace velmo::texts
