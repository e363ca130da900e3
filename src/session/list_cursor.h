// The dish list the screen shows and where the screen stands in it: the numbers, the entry on
// the first list row (page top) and the list row of the current dish. The moves are plain
// functions of these numbers; the list view only reads them and draws what changed.
#pragma once

#include <cstddef>
#include <vector>

namespace session {

inline constexpr int kListRows = 13;

// Where the screen stands: page top is the entry shown on the first list row, row the list
// row (1-13) of the current dish, which is entry page_top + row - 1.
struct ListPosition {
  int page_top = 1;
  int row = 0;
  bool operator==(const ListPosition&) const = default;
};

// Invariant, kept by every operation:
// - an empty list holds page top 1 and row 0: there is no current entry;
// - otherwise page top >= 1, 1 <= row <= 13 and the current entry exists
//   (page_top + row - 1 <= count). Rows below the last entry may be blank.
class ListCursor {
 public:
  ListCursor() = default;
  // The list on its first page, cursor on its first entry.
  explicit ListCursor(std::vector<int> numbers);
  // The list with the cursor put back where it stood (see Rebuilt).
  ListCursor(std::vector<int> numbers, ListPosition at);

  const std::vector<int>& numbers() const { return numbers_; }
  int count() const { return static_cast<int>(numbers_.size()); }
  bool empty() const { return numbers_.empty(); }
  ListPosition position() const { return at_; }
  int page_top() const { return at_.page_top; }
  int row() const { return at_.row; }
  // Entry k of the list, counted from 1; k must be 1 to count().
  int DishAt(int k) const { return numbers_[static_cast<std::size_t>(k - 1)]; }
  // The entry under the cursor, 0 for an empty list.
  int current_entry() const { return empty() ? 0 : at_.page_top + at_.row - 1; }
  // The dish number under the cursor; the list must not be empty.
  int current_number() const { return DishAt(current_entry()); }

  // The six cursor moves. Each does nothing when it cannot move.
  void Up();            // one entry up; at the first row the page moves up one entry
  void Down();          // one entry down; at row 13 the page moves down one entry
  void NextPage();      // page top 13 on, the last page kept full; the row stays
  void PreviousPage();  // page top 13 back, at least 1; the row stays
  void FirstPage();     // page top 1, row 1
  void LastPage();      // the last entry under the cursor, on row 13 of a full last page
  // The cursor on entry k (1 to count; any other k does nothing), where ↑ and ↓ pressed
  // until it is there would leave it: on the row it has when its page is shown, otherwise
  // on row 13 (an entry further down) or row 1 (an entry further up) of a page scrolled to it.
  void MoveTo(int k);

  // Removes the entry under the cursor. The entry after it takes its row; when it was the
  // last entry the cursor goes up one row, or to the last page from the first row.
  void EraseCurrent();
  // Adds a dish number at the end and shows it under the cursor (as LastPage does).
  void AppendAndShowLast(int number);
  // The list built anew (same conditions, or new numbers): page top and row are kept while
  // the entry under them exists; otherwise the cursor goes to the last entry, on the same
  // page when it is there, else on the last page.
  void Rebuilt(std::vector<int> numbers);

 private:
  void Clamp();

  std::vector<int> numbers_;
  ListPosition at_;
};

}  // namespace session
