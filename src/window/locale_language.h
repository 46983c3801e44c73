// The language the window starts in when neither the command line nor the settings file says:
// Japanese under a Japanese locale, as the machine was, and English under any other.
#pragma once

namespace velmo {

// The locale's values for messages as the C library looks them up: LC_ALL, then LC_MESSAGES,
// then LANG, the first one set and not empty deciding; each may be null. True for a Japanese
// locale ("ja", "ja_JP.UTF-8", "ja_JP.eucJP"...).
bool japaneseLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The same for this process's environment.
bool japaneseLocaleHere();

}  // namespace velmo
