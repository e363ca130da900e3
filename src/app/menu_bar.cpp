#include "app/menu_bar.h"

#include "tui/sjis.h"

namespace app {

const std::string& MenuTitle(int menu) {
  using tui::sjis::Sj;
  switch (menu) {
    case 1: return Sj(u8"F1:献立");
    case 2: return Sj(u8"F2:表示");
    case 3: return Sj(u8"F3:保守");
    default: return Sj(u8"F4:補助");
  }
}

void DrawMenuBar(Program& p) {
  p.con.Colour(p.palette.slot[0], p.palette.slot[7]);
  p.con.Locate(1, 2);
  p.con.Print("[menu]");
  p.con.Colour(p.palette.slot[7], p.palette.slot[0]);
  for (int m = 1; m <= kMenus; ++m) p.con.Print("  " + MenuTitle(m));
  p.con.Print(" ");
}

}  // namespace app
