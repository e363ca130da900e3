// Arrays of fixed-size byte-string elements kept outside memory, in swap files of the current
// folder ("WKems" and the handle number in two digits), addressed by handle numbers.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "store/fd.h"

namespace ems {

// A misuse or an input/output failure of an array. It ends the program: the one place that
// catches it restores the terminal first and then prints what() on standard error.
class EmsError : public std::runtime_error {
 public:
  // The message as the program's own UTF-8 text; message() gives its Shift-JIS bytes.
  explicit EmsError(std::u8string_view text);
  const std::string& message() const { return sjis_; }

 private:
  std::string sjis_;
};

// Two digits of the swap file's name: there is no handle number above this.
inline constexpr int kMaxHandles = 99;

// "WKems" and the handle number with a leading zero: "WKems01".
std::string SwapFileName(int handle);

// The handle table and its arrays. Open swap files are closed when it goes; their files stay,
// as those of a run that never freed its arrays, and are opened again by a later EmsDim.
class EmsArrays {
 public:
  EmsArrays() = default;
  ~EmsArrays();
  EmsArrays(const EmsArrays&) = delete;
  EmsArrays& operator=(const EmsArrays&) = delete;

  // Handle numbers 1 to n become free (n is held to 0 ... kMaxHandles). Arrays still declared
  // are closed, their files kept.
  void EmsDimInit(int n);
  // Declares an array of count elements (numbered 1 to count) of size bytes each, in the
  // swap file of the first free handle number, opened for reading and writing with its old
  // contents when it exists. 0 with the handle number set; -1 with handle 0 when no number
  // is free, size is below 1 or count below 0, or the swap file cannot be opened.
  int EmsDim(int& handle, int count, int size);
  // Stores element k: value is cut or blank-padded to exactly size bytes first (the caller's
  // string too).
  void EmsDimWrite(int handle, int k, std::string& value);
  // Element k as exactly size bytes; what lies past the end of the swap file reads as blanks.
  std::string EmsDimRead(int handle, int k);
  // Closes and deletes the array's swap file; the handle number becomes free.
  void EmsDimFree(int handle);

 private:
  struct Entry {
    bool declared = false;
    store::Fd fd{-1};
    int count = 0;
    int size = 0;
  };
  // The entry of a declared array, or the handle-number or undeclared-array error named by
  // the operation.
  Entry& Declared(int handle, const char8_t* bad_handle, const char8_t* undeclared);
  // Frees the array, then ends with the error: a bad element number or an I/O failure.
  [[noreturn]] void FreeAndThrow(int handle, const char8_t* text);
  // Closes the swap file, deletes it when asked, and frees the entry; false when the file
  // could not be closed or deleted.
  bool Release(int handle, bool remove_file);

  std::vector<Entry> table_;  // entry h - 1 for handle number h
};

}  // namespace ems
