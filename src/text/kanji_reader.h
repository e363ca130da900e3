// The kanji readings of the find come from the KAKASI library and its dictionary, the one file
// this layer opens. The dictionary is opened when a find first needs it, never at start-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// The dictionary is two files: the words with their readings, and a table of variant kanji
// (髙 for 高). The library looks for them as $KANWADICTPATH (else $KANWADICT) and
// $ITAIJIDICTPATH (else $ITAIJIDICT), else where Debian's kakasi-dic installs them.
struct KanjiDictionaryPaths {
  std::string words, variants;
};
KanjiDictionaryPaths KanjiDictionaryPath();

// Opens the words read-only when they are a regular file that begins as the library's
// dictionary does, and the variants when they are a regular file; -1 otherwise (missing,
// unreadable, a folder, a FIFO, any other file). The library ends the whole process when it
// cannot open either of them, so nothing reaches it unchecked.
int OpenKanjiWords(const std::string& path);
int OpenKanjiVariants(const std::string& path);

// What the find asks of a source of readings (a fake one in tests).
class KanjiSource {
 public:
  virtual ~KanjiSource() = default;
  // The reading of a run of double-byte and half-width kana characters holding a kanji, in
  // Shift-JIS, each word the dictionary reads in several ways as {a|b|c}; nothing when there
  // is no dictionary.
  virtual std::optional<std::string> Read(std::string_view run) = 0;
  // The find that read is over (the real source then gives back the standard streams).
  virtual void Done() {}
};

// The library: its state is global, so there is one for the process. The first Read opens
// the files that KanjiDictionaryPath names; when that fails, every Read answers nothing
// for the rest of the run. While it reads, the library's standard output and error write
// nowhere: they are the terminal the screen is on.
KanjiSource& KanjiLibrary();

}  // namespace text
