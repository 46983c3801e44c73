// The table of the game's messages: every English fits in the cells of its Japanese and can be
// shown by the machine's half-width font, and the game's texts in either language fill the same
// cells.
#include "core/text_translations.h"

#include <gtest/gtest.h>

#include "core/game_texts.h"
#include "platform/fault.h"
#include "platform/shift_jis.h"

namespace velmo {
namespace {

TEST(TextTranslations, EveryEnglishFitsInItsJapaneseCellsAndTheFont) {
    for (const Translation& text : translations()) {
        EXPECT_LE(static_cast<int>(text.english.size()), screenCells(text.japanese))
            << text.english;
        EXPECT_FALSE(text.where.empty()) << text.english;
        for (char c : text.english) {
            // The half-width font has the yen sign and the overline where ASCII has \ and ~.
            EXPECT_TRUE(c >= 0x20 && c < 0x7F && c != '\\' && c != '~') << text.english;
        }
    }
}

TEST(TextTranslations, CellsCountFullWidthCharactersTwice) {
    EXPECT_EQ(screenCells("コイン枚数"), 10);
    EXPECT_EQ(screenCells("0 で除算しました(ERR=11)"), 24);
    EXPECT_EQ(screenCells(""), 0);
}

TEST(TextTranslations, TheGamesTextsTakeTheSameCellsInBothLanguages) {
    for (const Translation& text : translations()) {
        const std::string japanese = texts::inLanguage(text, TextLanguage::japanese);
        const std::string english = texts::inLanguage(text, TextLanguage::english);
        // In Shift-JIS a full-width character is two bytes and an ASCII one one: bytes are cells.
        EXPECT_EQ(english.size(), japanese.size()) << text.english;
        EXPECT_TRUE(english.starts_with(text.english));
    }
    EXPECT_EQ(texts::medalCaption(TextLanguage::english), "Coins     ");
    EXPECT_EQ(texts::medalCaption(TextLanguage::japanese), shiftJisFromUtf8("コイン枚数"));
}

TEST(TextTranslations, EveryFaultReportHasItsEnglish) {
    for (FaultCode code :
         {FaultCode::ArgumentOutOfRange, FaultCode::Overflow, FaultCode::DivisionByZero,
          FaultCode::FileNotFound, FaultCode::DiskFull, FaultCode::EndOfFile}) {
        const std::string_view japanese = faultMessage(code);
        const std::string_view english = englishFaultMessage(japanese);
        EXPECT_NE(english, japanese);
        // The error number stays as the game shows it.
        EXPECT_EQ(english.substr(english.find("(ERR=")), japanese.substr(japanese.find("(ERR=")));
    }
    EXPECT_EQ(englishFaultMessage("no such message"), "no such message");
}

}  // namespace
}  // namespace velmo
