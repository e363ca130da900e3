// What the CSV import says once its dishes are in: the columns it left out, the dishes whose
// ingredients it cut, and the question whether the genres, books and ingredients the dishes
// brought go into their master lists.
#pragma once

#include <string>
#include <vector>

#include "program/program.h"
#include "store/csv_table.h"

namespace exchange {

// The notices and the question, in that order, each on row 24.
void AfterImport(program::Program& p, const store::CsvImport& imported);

// "使わなかった列: 評価, URL." cut to what row 24 shows after "[RET:確認] ": the names that
// fit, then "…".
std::string UnusedColumnsNotice(const std::vector<std::string>& names);

}  // namespace exchange
