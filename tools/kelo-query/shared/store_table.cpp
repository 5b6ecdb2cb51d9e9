// SPDX-License-Identifier: MIT
#include "shared/store_table.h"

#include <cstdlib>
#include <filesystem>

#include "shared/table_file.h"

namespace kelo::query {

std::optional<StandInStore> StandInStore::Find() {
    const StoreFunction tablePath = FindStoreFunction(kelo::stand_in_store::kTablePathFunction);
    const StoreFunction useTable = FindStoreFunction(kelo::stand_in_store::kUseTableFunction);
    const StoreFunction replaceTable =
        FindStoreFunction(kelo::stand_in_store::kReplaceTableFunction);
    const StoreFunction lendTable = FindStoreFunction(kelo::stand_in_store::kLendTableFunction);
    if (tablePath == nullptr || useTable == nullptr || replaceTable == nullptr ||
        lendTable == nullptr)
        return std::nullopt;
    return StandInStore(reinterpret_cast<kelo::stand_in_store::TablePathFunction>(tablePath),
                        reinterpret_cast<kelo::stand_in_store::UseTableFunction>(useTable),
                        reinterpret_cast<kelo::stand_in_store::ReplaceTableFunction>(replaceTable),
                        reinterpret_cast<kelo::stand_in_store::LendTableFunction>(lendTable));
}

std::string StandInStore::TablePath() const {
    // The first call, with no buffer, asks only for the length, without the NUL; the second fills
    // the string. A path of 20 characters is fetched with a size of 21.
    std::string path(tablePath_(nullptr, 0), '\0');
    tablePath_(path.data(), path.size() + 1);  // the string's own NUL takes the last byte
    return path;
}

bool StandInStore::UseTable(std::string_view bytes) const {
    return useTable_(bytes.data(), bytes.size());
}

bool StandInStore::ReplaceTable(std::string_view bytes) const {
    return replaceTable_(bytes.data(), bytes.size());
}

LentTable::LentTable(const StandInStore& store, std::string_view bytes)
    : store_(store), taken_(store.lendTable_(bytes.data(), bytes.size())) {}

LentTable::~LentTable() {
    if (taken_) store_.ReplaceTable({});
}

namespace {

// "/usr/bin/../lib/x86_64-linux-gnu/Tabulor.ini" as "/usr/lib/x86_64-linux-gnu/Tabulor.ini":
// the store names the table beside itself as the loader found the store. A path
// without a . or .. in it stays as it is.
std::string PlainPath(const std::string& path) {
    const std::filesystem::path given(path);
    for (const std::filesystem::path& part : given) {
        // lexically_normal works on the text alone: it neither reads the disk nor follows symbolic
        // links.
        if (part == "." || part == "..") return given.lexically_normal().string();
    }
    return path;
}

std::optional<std::string> PathFor(const std::optional<std::string>& table,
                                   const std::optional<StandInStore>& store) {
    if (table || !store) return table;
    const std::string path = store->TablePath();
    if (path.empty()) return std::nullopt;
    return PlainPath(path);
}

}  // namespace

// Looks the store up anew and only names the path; nothing is loaded or handed to the store.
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
    if (!ReadTableText(*loaded.path, bytes, error)) {
        // The table beside the store, which no one named: say how to name one.
        const char* named = std::getenv("TABULOR_DEVICE_TABLE");
        if (!table && (named == nullptr || *named == '\0'))
            error += "; name a table with --table FILE, or with TABULOR_DEVICE_TABLE";
        return false;
    }
    loaded.parsed = kelo::device_table::ParseDeviceTable(bytes);
    loaded.index = kelo::device_table::DeviceIndex(bytes);
    if (!store->UseTable(bytes)) {
        error = "the store answers from another table already";
        return false;
    }
    return true;
}

}  // namespace kelo::query
