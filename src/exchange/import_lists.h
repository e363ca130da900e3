// What the CSV import says once its dishes are in: the columns it left out, the dishes whose
// ingredients it cut, and the question whether the genres, books and ingredients the dishes
// brought go into their master lists.
#pragma once

#include <string>
#include <vector>

#include "session/program.h"
#include "store/csv_table.h"

namespace exchange {

// The notices and the question, in that order, each on row 24.
void AfterImport(session::Program& p, const store::CsvImport& imported);

// What says that lists had no room for some entries, from "材料 5 件" for each such list: one
// notice "ジャンル 2 件, 材料 5 件は一覧がいっぱいのため加えませんでした." where it fits row 24
// after "[RET:確認] ", else one for each list.
std::vector<std::string> FullListsNotices(const std::vector<std::string>& kinds);

// "使わなかった列: 評価, URL." cut to what row 24 shows after "[RET:確認] ": the names that
// fit, then "…".
std::string UnusedColumnsNotice(const std::vector<std::string>& names);

}  // namespace exchange
