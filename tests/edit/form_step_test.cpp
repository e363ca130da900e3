// The entry form's walk: each ending letter of a field's editor against where the form goes.
#include "edit/form_step.h"

#include <gtest/gtest.h>

namespace edit {
namespace {

// StepForm gets nothing but the field, the ending letter and whether the name is blank, so the
// walk is checked without a screen or keys. Expressions such as kMemo - 1 rely on the ingredients
// being numbered consecutively with the memo right after them.
TEST(StepForm, EndingLettersWalkTheFields) {
  const struct {
    const char* name;
    int field;
    char letter;
    // Holds the form back only for 'z' and 't' on the name; the rows with 'l' and 'p' pass true
    // there and still get their usual action.
    bool name_blank;
    // Both parts are compared. Only kGoTo rows may name another field; every other action must
    // hand back the field it was given.
    FormStep step;
  } cases[] = {
      {"RET on a name goes to the genre", kName, 'z', false, {FormAction::kGoTo, kJanru}},
      {"a blank name stays", kName, 'z', true, {FormAction::kGoTo, kName}},
      {"a blank name stays after TAB too", kName, 't', true, {FormAction::kGoTo, kName}},
      {"a blank name matters only in the name", kBook, 'z', true, {FormAction::kGoTo, kPage}},
      {"the last ingredient goes to the memo", kMemo - 1, 'z', false, {FormAction::kGoTo, kMemo}},
      {"the memo accepted saves", kMemo, 'd', false, {FormAction::kSave, kMemo}},
      {"back from the genre", kJanru, 'l', false, {FormAction::kGoTo, kName}},
      {"back from the first ingredient goes to the calories", kFirstIngredient, 'l', false,
       {FormAction::kGoTo, kCal}},
      {"back from the memo", kMemo, 'l', false, {FormAction::kGoTo, kMemo - 1}},
      {"back at the name copies the shown dish", kName, 'l', true, {FormAction::kCopyShown, kName}},
      {"ESC leaves", kCal, 'e', false, {FormAction::kLeave, kCal}},
      {"HELP chooses", kFirstIngredient + 2, 'h', false, {FormAction::kChoose, kFirstIngredient + 2}},
      {"up moves the list", kBook, 'u', false, {FormAction::kMoveList, kBook}},
      {"down moves the list", kMemo, 'o', false, {FormAction::kMoveList, kMemo}},
      {"next page moves the list", kName, 'p', true, {FormAction::kMoveList, kName}},
      {"previous page moves the list", kPage, 'n', false, {FormAction::kMoveList, kPage}},
  };
  // All rows share this one assertion, so the row's name is what tells a failure apart.
  for (const auto& c : cases) EXPECT_EQ(StepForm(c.field, c.letter, c.name_blank), c.step) << c.name;
}

}  // namespace
}  // namespace edit
