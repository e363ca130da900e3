// The walk of the dish entry form from field to field: what an ending letter of a field's
// editor asks the form to do next. Pure, so the walk is tested apart from the drawing loop.
#pragma once

namespace edit {

// The fields in the order the form visits them: name, genre, book, page, time, calories,
// ingredients 1 to 6, memo.
inline constexpr int kName = 0, kJanru = 1, kBook = 2, kPage = 3, kJikan = 4, kCal = 5,
                     kFirstIngredient = 6, kMemo = 12, kFields = 13;

enum class FormAction {
  kMoveList,   // u o p n: the list above moves, the same field is edited again
  kLeave,      // ESC: the form ends without saving
  kCopyShown,  // ← at the start of the name: the highlighted dish is copied into the fields
  kChoose,     // HELP: a choice from the field's master list, then accepted like RET
  kGoTo,       // edit field `field` next (the same one, the next one or the one before)
  kSave,       // the memo was accepted: the dish is saved
};

struct FormStep {
  FormAction action;
  int field;  // the field edited next; the current one unless kGoTo moves
  bool operator==(const FormStep&) const = default;
};

// The step after field `field` ended with `letter` (RET, TAB and → at the end of the name
// accept the field). An accepted name that is blank stays where it is: a dish has a name.
// ← goes back one field; from the first ingredient it goes to the calories.
FormStep StepForm(int field, char letter, bool name_blank);

}  // namespace edit
