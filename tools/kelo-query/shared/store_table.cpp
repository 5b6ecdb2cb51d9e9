// SPDX-License-Identifier: MIT
#include "shared/store_table.h"

#include "shared/table_file.h"

namespace kelo_query {

std::optional<StandInStore> StandInStore::Find() {
    const StoreFunction tablePath = FindStoreFunction(stand_in_store::kTablePathFunction);
    const StoreFunction useTable = FindStoreFunction(stand_in_store::kUseTableFunction);
    if (tablePath == nullptr || useTable == nullptr) return std::nullopt;
    return StandInStore(reinterpret_cast<stand_in_store::TablePathFunction>(tablePath),
                        reinterpret_cast<stand_in_store::UseTableFunction>(useTable));
}

std::string StandInStore::TablePath() const {
    std::string path(tablePath_(nullptr, 0), '\0');
    tablePath_(path.data(), path.size() + 1);  // the string's own NUL takes the last byte
    return path;
}

bool StandInStore::UseTable(std::string_view bytes) const {
    return useTable_(bytes.data(), bytes.size());
}

namespace {

std::optional<std::string> PathFor(const std::optional<std::string>& table,
                                   const std::optional<StandInStore>& store) {
    if (table || !store) return table;
    std::string path = store->TablePath();
    return path.empty() ? std::nullopt : std::optional<std::string>(std::move(path));
}

}  // namespace

std::optional<std::string> AnswersTablePath(const std::optional<std::string>& table) {
    return PathFor(table, StandInStore::Find());
}

bool LoadAnswersTable(const std::optional<std::string>& table, AnswersTable& loaded,
                      std::string& error) {
    const std::optional<StandInStore> store = StandInStore::Find();
    if (table && !store) {
        error =
            "--table: the loaded store library is not the stand-in, which alone can be "
            "given a table";
        return false;
    }
    loaded.path = PathFor(table, store);
    if (!loaded.path) return true;
    std::string bytes;
    if (!LoadDeviceTable(*loaded.path, bytes, loaded.parsed, loaded.index, error)) return false;
    if (!store->UseTable(bytes)) {
        error = "the store answers from another table already";
        return false;
    }
    return true;
}

}  // namespace kelo_query
