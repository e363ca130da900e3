// The dish table: table MN of an SQLite database with the indexes "Normal" (NUMBER) and
// "Mindex" (MIZORAN, JANRU, BOOK, PAGE). One current index and one current position, which is
// the current index's key plus the rowid, so moves stay right while records change
// (store/dish_cursor.h); the writes of the commands, each checked against the row it read; the
// walks and the numbering of the whole table; transactions. The file itself is
// store/dish_file.h, its records store/row_codec.h, its schema store/schema.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "store/dish.h"
#include "store/sql_connection.h"
#include "store/store_error.h"

namespace store {

// A record as read, with the row it was read from: what UpdateRow and DeleteRow name.
struct DishRow {
  long long rowid = 0;
  Dish dish;
};

class DishTable : public SqlConnection {
 public:
  // Creates a new database file with the empty table and both indexes. Fails when a file of
  // that name exists.
  static void Create(const std::string& path);
  // Judges an existing file by its header alone, without opening it as a database: throws the
  // StoreError that opening it would give when it is unreadable or not a dish database.
  static void CheckFile(const std::string& path);
  // Opens an existing dish database. Throws StoreError, leaving the file untouched, when it
  // is missing, unreadable or not a dish database.
  explicit DishTable(const std::string& path);
  ~DishTable();
  DishTable(const DishTable&) = delete;
  DishTable& operator=(const DishTable&) = delete;

  const std::string& path() const;
  // The connection, for the tables beside MN (history, marks), which share its transactions.
  sqlite3* connection() const override;
  // Throws the StoreError that the connection's last failure calls for.
  [[noreturn]] void ThrowLastError() const override;

  // "Normal" or "Mindex". Setting the index leaves no position (AtEnd) until a move.
  const std::string& CurrentIndexName() const;
  void SetIndex(std::string_view name);

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  bool AtEnd() const;
  // Positions on the first record (in rowid order) whose NUMBER is n; AtEnd when none.
  void FindByNumber(int n);

  // The record at the position; the position does not move. Throws when AtEnd.
  Dish Read() const;
  // The same with its row id.
  DishRow ReadRow() const;
  // Adds a record. Leaves the position where it was (callers move before the next read).
  void Insert(const Dish& d);
  // The same for a dish whose texts are at their widths as Normalize leaves them (an import's
  // dishes, made by csv::FillDish): a text of its width is stored as it is, not fitted again.
  void InsertNormalized(const Dish& d);

  // Another program (the sqlite3 shell) may write the table between a read and the write that
  // follows it. These write the row that was read, and only while it still holds the number
  // and name the read gave (as Read gives them): false, writing nothing, when another writer
  // has renumbered, renamed or deleted it meanwhile. The check and the write are one
  // transaction (the open Transaction, or their own). Both leave no position.
  bool UpdateRow(const DishRow& read, const Dish& d);
  bool DeleteRow(const DishRow& read);
  // The same check alone, for a write beside MN (a mark, a day of the history) that is about
  // the dish read: make it in the transaction of the write. The position does not move.
  bool StillHolds(const DishRow& read) const;
  // Adds d under the number after the highest in the table. The highest is read and the
  // record inserted in one BEGIN IMMEDIATE transaction (the open Transaction, or its own), so
  // no other writer can give the same number in between. Returns the number given, or 0,
  // adding nothing, when the highest is 32767 already. Leaves the position where it was.
  int InsertNext(Dish d);
  // The highest NUMBER in the table (0 for an empty one), read as Read reads it. The position
  // is neither used nor moved.
  int HighestNumber() const;

  int Count() const;

  // Numbers every record 1, 2, 3, ... in "Mindex" order (rowid among equal keys) with one
  // statement, which takes the order of all rows before it writes any: a record another tool
  // wrote (a TEXT name) cannot move in the order while the numbering runs. Only NUMBER is
  // written, and only where it differs. Returns how many records changed. Throws StoreError,
  // writing nothing, when there are more records than 16-bit numbers allow. Leaves no position.
  int NumberInNameOrder();

  // Walks every record in "Normal" order reading only its NUMBER, as Read gives it, from the
  // index alone: all the dish list needs when no condition is set, in one statement instead of
  // a record per move. The position is neither used nor moved. Stops when f returns false.
  void ForEachNumber(const std::function<bool(int number)>& f);

  // The texts a walk reads besides NUMBER.
  struct TextFields {
    bool mizoran = false, janru = false, book = false, zairyou = false, hizuke = false, memo = false;
    // false: each text only cut to its width, not padded and with a lone lead byte left as it
    // is, for a reader that takes such a byte as the blank Read makes of it.
    bool fitted = true;
  };
  // Walks every record in the order of the file, so each of the table's pages is read once
  // whatever the page cache holds, giving its row id and a Dish holding only NUMBER and the
  // texts asked for, each as Read gives it (the others as a new Dish holds them). The
  // position is neither used nor moved.
  void ForEachInFileOrder(TextFields fields, const std::function<void(long long rowid, const Dish& d)>& f);

  // Work on many records at once: everything between construction and Commit happens whole
  // or not at all; a Transaction destroyed without Commit rolls back.
  class Transaction {
   public:
    explicit Transaction(DishTable& table);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    DishTable& table_;
    bool done_ = false;
  };

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace store
