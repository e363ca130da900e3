// Choosing a genre, book or ingredient from its master list in a pop-up pick list, and
// registering the ones a saved dish uses: unknown texts are offered for the list with a
// two-item question, and with LEARN ON the used entries move to the top. Every call loads its
// list from the file named by the settings; registration saves it back at once.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "session/master_file.h"
#include "session/program.h"
#include "store/dish.h"
#include "store/master_list.h"

namespace edit {

enum class Master { kJanru, kBook, kZairyou };

// The list's capacity and entry width.
store::MasterKind KindOf(Master m);
// The list's file name as the settings give it (Shift-JIS).
const std::string& FileOf(const session::Program& p, Master m);

// Saves a list that `change` made from the file's entries. When the file was changed on disk
// meanwhile, that is acknowledged, the list loaded again and `change` applied to it once more,
// until a save goes through or fails; a failure, or a file that can no longer be loaded, is
// acknowledged on row 24. `change` is called again for every load, so it must replay the
// user's answers rather than ask them anew. The list is emptied (its file deleted) when
// `delete_when_empty` and the change leaves no entry.
void SaveChanged(session::Program& p, const std::string& file, store::MasterList& list,
                 const std::function<void(store::MasterList&)>& change, bool delete_when_empty = false);

// Offers the entries of the list, each trimmed and blank-padded (or cut) to the entry width,
// in a lettered window of at most 12 rows. A character cut by the width, or a lead byte left
// without its trail in the file, becomes a blank, as it does in every text the dish table
// stores: the field then holds what the user saw and a condition finds the dishes saved with
// it. On a choice (RET, a row letter, space) field becomes that entry, exactly the entry
// width, and the result is true. ESC gives false with field unchanged; so does an empty or
// unreadable list, after its message is acknowledged.
bool SelectFromMaster(session::Program& p, Master m, std::string& field);

// For the entry form, when it saves a dish (new or modified) and before the record is written.
// A blank genre or book leaves its list alone. A text missing from its list is shown
// highlighted at its place in the detail area and offered ("登録する" / "登録しない", ESC
// declining); a declined text is offered again at the next save. A full list is not offered
// to. With LEARN ON the used entries then move to the top of their lists, and the list is
// saved (with LEARN OFF too, its order unchanged). File errors are acknowledged on row 24 and
// never stop the dish from being saved; an unreadable list is neither asked about nor saved.
void RegisterUnknownJanru(session::Program& p, const std::string& janru);
void RegisterUnknownBook(session::Program& p, const std::string& book);
// The six ingredients go through the one list, loaded and saved once, in order 1 to 6, so a
// repeated new one is asked about once when registered, and with LEARN ON the dish's
// ingredients stand at the top in reverse order.
void RegisterUnknownZairyou(session::Program& p,
                            const std::array<std::string, store::kIngredients>& zairyou);

}  // namespace edit
