/*
 * Chooses the form's next step from its arguments alone; a letter without a case counts as
 * accepting the field.
 */
#include "edit/form_step.h"

namespace edit {

FormStep StepForm(int field, char letter, bool name_blank) {
  switch (letter) {
    case 'u':
    case 'o':
    case 'p':
    case 'n':
      return {FormAction::kMoveList, field};
    case 'e':
      return {FormAction::kLeave, field};
    case 'l':
      // Handled first, since field - 1 would be -1 here.
      if (field == kName) return {FormAction::kCopyShown, field};
      return {FormAction::kGoTo, field == kFirstIngredient ? kCal : field - 1};
    case 'h':
      return {FormAction::kChoose, field};
    default:
      break;
  }
  if (field == kName && name_blank) return {FormAction::kGoTo, field};
  // Field 11 goes on to 12, the memo, which falls through to saving.
  if (field < kMemo) return {FormAction::kGoTo, field + 1};
  return {FormAction::kSave, field};
}

}  // namespace edit
