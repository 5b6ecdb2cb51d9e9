// SPDX-License-Identifier: MIT
// The stand-in store that the library loaded, reached through what it offers a tool
// (stand_in_store/table_handover.h): the table it reads, and a way to give it the
// bytes the tool read, so that the answers and the tool's view of the table come from
// one snapshot. Another store library offers neither, and its table is not known.
#ifndef KELO_QUERY_STORE_TABLE_H
#define KELO_QUERY_STORE_TABLE_H

#include <optional>
#include <string>
#include <string_view>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "stand_in_store/table_handover.h"

namespace kelo::query {

class StandInStore {
  public:
    // The loaded store, when it is the stand-in.
    static std::optional<StandInStore> Find();

    // The table the store reads when given none: $TABULOR_DEVICE_TABLE, else
    // Tabulor.ini beside it. Empty when it cannot tell.
    std::string TablePath() const;

    // Makes `bytes` the store's table. Must run before the first query: once the store
    // has taken its table, false unless it took these very bytes.
    bool UseTable(std::string_view bytes) const;

    // Makes `bytes` the store's table from the next query on, before or after the
    // first: for a command that asks one table, then another. False when the bytes are
    // no table's text.
    bool ReplaceTable(std::string_view bytes) const;

  private:
    friend class LentTable;

    StandInStore(kelo::stand_in_store::TablePathFunction tablePath,
                 kelo::stand_in_store::UseTableFunction useTable,
                 kelo::stand_in_store::ReplaceTableFunction replaceTable,
                 kelo::stand_in_store::LendTableFunction lendTable)
        : tablePath_(tablePath),
          useTable_(useTable),
          replaceTable_(replaceTable),
          lendTable_(lendTable) {}

    kelo::stand_in_store::TablePathFunction tablePath_;
    kelo::stand_in_store::UseTableFunction useTable_;
    kelo::stand_in_store::ReplaceTableFunction replaceTable_;
    kelo::stand_in_store::LendTableFunction lendTable_;
};

// The store answering from bytes the tool holds, which it reads where they stand, for as
// long as this lives; then it is handed an empty table, so that it never reads the bytes
// after their owner has let them go. The bytes must outlive it, unchanged.
class LentTable {
  public:
    // False from Taken() when the store refused the bytes (ReplaceTable's reasons).
    LentTable(const StandInStore& store, std::string_view bytes);
    LentTable(const LentTable&) = delete;
    LentTable& operator=(const LentTable&) = delete;
    ~LentTable();

    bool Taken() const { return taken_; }

  private:
    const StandInStore& store_;
    bool taken_;
};

// The function named `name` in the store library the process loaded, or null
// (store_functions_*.cpp).
using StoreFunction = void (*)();
StoreFunction FindStoreFunction(const char* name);

// The table the answers come from: `table` (--table) when given, else the one the
// stand-in store reads; not known with another store library.
std::optional<std::string> AnswersTablePath(const std::optional<std::string>& table);

// The table the answers come from, read once, as the store answers from it.
struct AnswersTable {
    std::optional<std::string> path;  // not known with another store library
    kelo::device_table::DeviceTable parsed;
    kelo::device_table::DeviceIndex index;
};

// Reads the table at AnswersTablePath(table) and hands its bytes to the store, so that
// the store does not read the file a second time: it may have changed, or be a pipe.
// Must run before the first query. False with `error` set to one line when --table
// is given to a store that is not the stand-in, or the table cannot be read.
bool LoadAnswersTable(const std::optional<std::string>& table, AnswersTable& loaded,
                      std::string& error);

}  // namespace kelo::query

#endif  // KELO_QUERY_STORE_TABLE_H
