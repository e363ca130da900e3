/*
 * Binds key strings of the list screen, together with the modifier held, to the command functions
 * they run and to the two texts the key list prints. The rows sit in one static table built on
 * first use. The main loop and the keyed menu entries look a key up through FindBinding and call
 * the command they get back with the program state. Opening a menu goes through small local
 * wrappers, since a command takes nothing but that state.
 */
#include "app/key_table.h"

#include <vector>

#include "app/key_list.h"
#include "app/menu_bar.h"
#include "app/run.h"
#include "browse/delete_renumber.h"
#include "browse/list_order.h"
#include "edit/find.h"
#include "browse/list_view.h"
#include "edit/conditions.h"
#include "edit/cooking_history.h"
#include "edit/entry_form.h"
#include "edit/last_cooked.h"
#include "exchange/shopping_command.h"
#include "exchange/week_plan_command.h"
#include "tui/keys.h"

namespace app {

namespace {

namespace key = tui::key;

// The menu number is a template argument because a command has no room for a second parameter:
// OpenMenu<3> is a plain function that calls RunMenu(p, 3).
template <int kMenu>
session::Outcome OpenMenu(Program& p) {
  return RunMenu(p, kMenu);
}

// RunMenu stores the menu in p.menu.last when it is left by ESC or by running an entry, not while
// the user moves between menus.
session::Outcome OpenLastMenu(Program& p) { return RunMenu(p, p.menu.last); }

// The key string of function key n, counted from 1: F(8) is built from kF1 + 7, so the codes from
// kF1 on must be consecutive.
std::string F(int n) { return key::Special(static_cast<uint8_t>(key::kF1 + n - 1)); }

}  // namespace

std::span<const KeyBinding> KeyTable() {
  // Being static, the rows outlive the call, so the span returned here and the row pointers from
  // FindBinding stay valid. Row order is what the key list shows.
  static const std::vector<KeyBinding> table = {
      {key::Special(key::kUp), Held::kNone, browse::CursorUp, u8"↑", u8"一つ上の献立へ"},
      {key::Special(key::kDown), Held::kNone, browse::CursorDown, u8"↓", u8"一つ下の献立へ"},
      {key::Special(key::kRollUp), Held::kNone, browse::NextPage, u8"Page Down", u8"次のページ"},
      {key::Special(key::kRollDown), Held::kNone, browse::PreviousPage, u8"Page Up", u8"前のページ"},
      {key::Special(key::kRollUp), Held::kShift, browse::FirstPage, u8"Shift+Page Down",
       u8"先頭のページ"},
      {key::Special(key::kRollDown), Held::kShift, browse::LastPage, u8"Shift+Page Up",
       u8"最後のページ"},
      {key::Special(key::kIns), Held::kNone, edit::NewDishes, u8"Insert", u8"献立の新規入力"},
      {key::kRet, Held::kNone, edit::ModifyDish, u8"Enter", u8"献立の修正"},
      {key::Special(key::kDel), Held::kNone, browse::DeleteDish, u8"Delete", u8"献立の削除"},
      {key::Special(key::kClr), Held::kNone, browse::SortAndRenumber, u8"Home", u8"整列と番号の振り直し"},
      {key::Special(key::kHelp), Held::kNone, ShowKeyList, u8"End", u8"キーの一覧（この画面）"},
      {"?", Held::kNone, ShowKeyList, u8"?", u8"キーの一覧（End と同じ）"},
      {"K", Held::kNone, edit::SetNameCondition, u8"K", u8"献立名の表示条件"},
      {"J", Held::kNone, edit::SetJanruCondition, u8"J", u8"ジャンルの表示条件"},
      {"B", Held::kNone, edit::SetBookCondition, u8"B", u8"ブックの表示条件"},
      {"Z", Held::kNone, edit::SetZairyouCondition, u8"Z", u8"材料の表示条件"},
      {"M", Held::kNone, edit::SetMarkedCondition, u8"M", u8"印のついた献立のみ表示"},
      {"k", Held::kNone, edit::ClearNameCondition, u8"k", u8"献立名の条件を解除"},
      {"j", Held::kNone, edit::ClearJanruCondition, u8"j", u8"ジャンルの条件を解除"},
      {"b", Held::kNone, edit::ClearBookCondition, u8"b", u8"ブックの条件を解除"},
      {"z", Held::kNone, edit::ClearZairyouCondition, u8"z", u8"材料の条件を解除"},
      {"m", Held::kNone, edit::ClearMarkedCondition, u8"m", u8"印のみの条件を解除"},
      {"a", Held::kNone, edit::ClearAllConditions, u8"a", u8"すべての条件を解除"},
      {"/", Held::kNone, edit::FindCommand, u8"/", u8"献立を探す（献立名・ジャンル・ブック・材料・備考）"},
      {"n", Held::kNone, edit::FindNext, u8"n", u8"次の献立を探す"},
      {"N", Held::kNone, edit::FindPrevious, u8"N", u8"前の献立を探す"},
      {" ", Held::kNone, browse::ToggleMark, u8"Space", u8"今週の献立に印をつける/外す"},
      {F(8), Held::kNone, exchange::ShowShoppingList, u8"F8", u8"印のついた献立の買い物リスト"},
      {F(9), Held::kNone, exchange::ShowWeekPlan, u8"F9", u8"献立表（今日から7日間の献立）"},
      {F(1), Held::kNone, OpenMenu<1>, u8"F1", u8"献立メニュー"},
      {F(2), Held::kNone, OpenMenu<2>, u8"F2", u8"表示メニュー"},
      {F(3), Held::kNone, OpenMenu<3>, u8"F3", u8"保守メニュー"},
      {F(4), Held::kNone, OpenMenu<4>, u8"F4", u8"補助メニュー"},
      {F(5), Held::kNone, browse::SwitchListOrder, u8"F5", u8"番号順とご無沙汰順の切り替え"},
      {F(6), Held::kNone, edit::CookedToday, u8"F6", u8"最終日を今日にする"},
      {F(7), Held::kNone, edit::ShowCookingHistory, u8"F7", u8"調理記録"},
      {"", Held::kGrph, OpenLastMenu, u8"F12", u8"前に使ったメニュー"},
      {key::kEsc, Held::kNone, ExitCommand, u8"Esc", u8"終了"},
  };
  return table;
}

// Page Down with SHIFT meets its plain row first, remembers it, then returns the kShift row,
// FirstPage. Delete with SHIFT finds only the plain row and gets that after the loop.
const KeyBinding* FindBinding(const std::string& k, bool shift, bool grph) {
  // GRPH outranks SHIFT: with both held a kShift row is passed over, and Page Down falls back to
  // NextPage.
  const Held wanted = grph ? Held::kGrph : shift ? Held::kShift : Held::kNone;
  const KeyBinding* plain = nullptr;
  for (const KeyBinding& b : KeyTable()) {
    // The comparison is exact, case included: "K" sets the name condition and "k" clears it.
    if (b.key != k) continue;
    if (b.held == wanted) return &b;
    // Not returned yet, because a row made for the modifier may still follow.
    if (b.held == Held::kNone) plain = &b;
  }
  // Still nullptr when the key has no row, or only rows for modifiers that are not held.
  return plain;
}

}  // namespace app
