#include "app/settings_screen.h"

#include <sys/stat.h>

#include "store/files.h"
#include "tui/sjis.h"
#include "tui/text.h"

namespace app {

using tui::sjis::Sj;

std::array<std::string, kSettingItems> SettingItems(const config::Settings& s) {
  const std::array<std::string, kSettingItems> values = {
      s.mizoran_file,
      s.janru_file,
      s.book_file,
      s.zairyou_file,
      Sj(s.alarm == "ON" ? u8"ON    :鳴らす" : u8"OFF   :鳴らさない"),
      Sj(s.learn == "ON" ? u8"ON    :行なう" : u8"OFF   :行なわない"),
      // Only "MONO" shows as MONO: an empty DISPLAY reads as colour here.
      Sj(s.display == "MONO" ? u8"MONO  :モノクロ" : u8"COLOR :カラー"),
      Sj(s.fep == "ON" ? u8"ON    :起動する" : u8"OFF   :起動しない"),
  };
  static const std::array<std::u8string_view, kSettingItems> labels = {
      u8"＊献立ﾃﾞｰﾀﾌｧｲﾙ         ", u8"  ｼﾞｬﾝﾙﾃﾞｰﾀﾌｧｲﾙ名      ", u8"  ﾌﾞｯｸﾃﾞｰﾀﾌｧｲﾙ名       ",
      u8"  材料ﾃﾞｰﾀﾌｧｲﾙ名       ", u8"  警告音設定           ", u8"  選択学習機能         ",
      u8"  ディスプレイの設定   ", u8"  日本語ＦＥＰ自動起動 ",
  };
  std::array<std::string, kSettingItems> items;
  for (size_t i = 0; i < items.size(); ++i)
    items[i] = tui::Fit(Sj(labels[i]) + values[i], kSettingItemWidth);
  return items;
}

namespace {

// Control bytes, and bytes that are no Shift-JIS character (a lone lead byte, 0x80, 0xA0,
// 0xFD-0xFF), cannot be part of a name the host file system is given.
bool CleanName(const std::string& name) {
  for (size_t i = 0; i < name.size();) {
    const size_t n = tui::sjis::CharLength(name, i);
    const auto b = static_cast<uint8_t>(name[i]);
    if (n == 2) {
      if (tui::sjis::ToUnicode(b, static_cast<uint8_t>(name[i + 1])) == 0) return false;
    } else if (b < 0x20 || b == 0x7F || tui::sjis::IsLead(b) || tui::sjis::ToUnicode(b) == 0) {
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

std::string FileNameProblem(const std::string& name, const std::vector<TakenFile>& taken) {
  if (!CleanName(name)) return Sj(u8"ファイル名に使えない文字があります.");
  const std::string path = store::HostPath(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "";  // a new file, made when first written
  if (!S_ISREG(st.st_mode)) return name + Sj(u8" はファイルではありません.");
  for (const TakenFile& t : taken) {
    struct stat other;
    if (::stat(t.path.c_str(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino)
      return t.message;
  }
  return "";
}

}  // namespace app
