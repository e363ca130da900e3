// The table the CSV tests import into and export from, in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/dish_table.h"
#include "store/files.h"
#include "support/temp_dir.h"

namespace store {

class CsvTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DishTable::Create(dir_.File("t.miz"));
    table_ = std::make_unique<DishTable>(dir_.File("t.miz"));
  }
  void Insert(const std::vector<Dish>& dishes) {
    for (const Dish& d : dishes) table_->Insert(d);
  }
  std::vector<Dish> All() {
    std::vector<Dish> out;
    table_->SetIndex("Normal");
    for (table_->MoveFirst(); !table_->AtEnd(); table_->MoveNext()) out.push_back(table_->Read());
    return out;
  }
  // A CSV file of these lines.
  static std::string File(const std::vector<std::string>& lines) { return JoinCrLf(lines); }

  testing_support::TempDir dir_;
  std::unique_ptr<DishTable> table_;
};

}  // namespace store
