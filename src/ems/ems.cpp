/*
 * Keeps arrays of fixed-length texts in work files, one file per array, addressed by a handle and
 * an element number, both from 1. EmsDimInit sets how many handles there are and drops earlier
 * declarations, so it comes before EmsDim, which opens a file for the lowest free slot of table_.
 * EmsDimWrite and EmsDimRead then move whole elements until EmsDimFree closes and deletes the
 * file. A wrong element number or a failed transfer also ends the array before the error is
 * thrown.
 */
#include "ems/ems.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/sjis.h"
#include "text/text.h"

namespace ems {

namespace {

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// Element 1 starts at byte 0; with size 20, element 3 starts at 40. Widening before multiplying
// keeps the product from overflowing int.
off_t Offset(int k, int size) { return static_cast<off_t>(k - 1) * size; }

}  // namespace

EmsError::EmsError(std::u8string_view text)
    : std::runtime_error(Utf8(text)), sjis_(text::sjis::Sj(text)) {}

std::string SwapFileName(int handle) { return "WKems" + text::ZeroPad(handle, 2); }

EmsArrays::~EmsArrays() = default;

void EmsArrays::EmsDimInit(int n) {
  table_.clear();
  table_.resize(static_cast<size_t>(std::clamp(n, 0, kMaxHandles)));
}

int EmsArrays::EmsDim(int& handle, int count, int size) {
  handle = 0;
  if (size < 1 || count < 0) return -1;
  size_t free = 0;
  while (free < table_.size() && table_[free].declared) ++free;
  if (free == table_.size()) return -1;
  const int h = static_cast<int>(free) + 1;

  // A link planted under the name is not followed, and only a regular file will do: a FIFO
  // or device of that name would hang or swallow the array, and a file of more than one name
  // (a hard link to the dish database, say) would have another file overwritten.
  store::Fd fd(::open(SwapFileName(h).c_str(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
  if (fd.get() < 0) return -1;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) return -1;
  // The slot is filled only once the checks have passed, so a failed call leaves it free and the
  // handle 0.
  table_[free] = Entry{true, std::move(fd), count, size};
  handle = h;
  return 0;
}

EmsArrays::Entry& EmsArrays::Declared(int handle, const char8_t* bad_handle,
                                      const char8_t* undeclared) {
  if (handle < 1 || handle > static_cast<int>(table_.size())) throw EmsError(bad_handle);
  Entry& e = table_[static_cast<size_t>(handle - 1)];
  if (!e.declared) throw EmsError(undeclared);
  return e;
}

bool EmsArrays::Release(int handle, bool remove_file) {
  Entry& e = table_[static_cast<size_t>(handle - 1)];
  // The entry gives the descriptor up first, so that it is closed once, here, where the result can
  // be seen. EINTR counts as closed: on Linux the descriptor is already gone, and a retry could
  // hit one opened since.
  bool ok = ::close(e.fd.Release()) == 0 || errno == EINTR;
  e = Entry{};
  if (remove_file && ::unlink(SwapFileName(handle).c_str()) != 0 && errno != ENOENT) ok = false;
  return ok;
}

void EmsArrays::FreeAndThrow(int handle, const char8_t* text) {
  Release(handle, true);
  throw EmsError(text);
}

void EmsArrays::EmsDimWrite(int handle, int k, std::string& value) {
  Entry& e = Declared(handle, u8"EmsDimWrite ﾊﾝﾄﾞﾙ番号Error.", u8"EmsDimWrite 未宣言配列.");
  if (k < 1 || k > e.count) FreeAndThrow(handle, u8"EmsDimWrite 添字Error.");
  value = text::Fit(value, e.size);
  size_t done = 0;
  // A short write is carried on from where it stopped: after 12 of 20 bytes, the other 8 go to the
  // element's offset + 12. Zero bytes written counts as failure, or the loop might never end.
  while (done < value.size()) {
    ssize_t n = ::pwrite(e.fd.get(), value.data() + done, value.size() - done,
                         Offset(k, e.size) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FreeAndThrow(handle, u8"EmsDimWrite Error.");
    done += static_cast<size_t>(n);
  }
}

std::string EmsArrays::EmsDimRead(int handle, int k) {
  Entry& e = Declared(handle, u8"EmsDimRead ﾊﾝﾄﾞﾙ番号Error.", u8"EmsDimRead 未宣言配列.");
  if (k < 1 || k > e.count) FreeAndThrow(handle, u8"EmsDimRead 添字Error.");
  std::string value(static_cast<size_t>(e.size), ' ');
  size_t done = 0;
  while (done < value.size()) {
    ssize_t n = ::pread(e.fd.get(), value.data() + done, value.size() - done,
                        Offset(k, e.size) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FreeAndThrow(handle, u8"EmsDimRead Error.");
    if (n == 0) break;  // past the end of the file: the rest stays blank
    done += static_cast<size_t>(n);
  }
  return value;
}

void EmsArrays::EmsDimFree(int handle) {
  Declared(handle, u8"EmsDimFree ﾊﾝﾄﾞﾙ番号Error.", u8"EmsDimFree 未宣言配列.");
  // The handle is already free again when this throws, so freeing it a second time would report an
  // undeclared array.
  if (!Release(handle, true)) throw EmsError(u8"EmsDimFree Error.");
}

}  // namespace ems
