// SPDX-License-Identifier: MIT
// The store's view of a device table: each device's values by key, found by PnP
// identifier (longest matching section prefix) or by friendly name.
//
// The index keeps the table's text, or reads a caller's where it stands, and reads it
// once, in one pass: each device is one block (where its section name stands in the
// text, its key numbers in order, where each value stands), and each value is a view
// of the text, byte for byte. A lookup
// allocates nothing and copies nothing; its cost grows with the identifier's length,
// not with the number of devices, of distinct section lengths, or of sections that are
// prefixes of one another.
#ifndef KELO_DEVICE_TABLE_DEVICE_INDEX_H
#define KELO_DEVICE_TABLE_DEVICE_INDEX_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::device_table {

struct IndexedTable;

// One device of an index; valid while the index that gave it lives.
class Device {
  public:
    // The section's name, as the table writes it.
    std::string_view Section() const;

    // The value of the device's first entry of `key`; keys keep their case.
    std::optional<std::string_view> Value(std::string_view key) const;

  private:
    friend class DeviceIndex;
    Device(const IndexedTable& table, std::uint32_t block) : table_(&table), block_(block) {}

    const IndexedTable* table_;
    std::uint32_t block_;  // where the device's block starts
};

class DeviceIndex {
  public:
    DeviceIndex();  // knows no device
    // Reads the table `text` (the rules of ParseDeviceTable) and keeps it. A text
    // longer than kTableSizeLimit gives an index that knows no device.
    explicit DeviceIndex(std::string text);
    // The same index of `text`, read where it stands: the caller keeps the bytes, alive
    // and unchanged, for as long as the index lives. For a table held already, which an
    // index of its own would hold twice.
    static DeviceIndex OfBorrowedText(std::string_view text);
    DeviceIndex(DeviceIndex&&) noexcept;
    DeviceIndex& operator=(DeviceIndex&&) noexcept;
    ~DeviceIndex();

    // The device whose section name is the longest case-insensitive prefix of `pnpid`,
    // given as an instance ID (USB\VID_1234&PID_5678&MI_00\6&...) or as a
    // device-interface path (\\?\usb#vid_1234&pid_5678&mi_00#6&...#{guid}). The first
    // section of a name wins.
    std::optional<Device> FindByPnpid(std::string_view pnpid) const;

    // The first device whose "FriendlyName" equals `name`, ignoring ASCII case.
    std::optional<Device> FindByName(std::string_view name) const;

    std::size_t size() const;

    // Each device once, in the order of its first section in the table.
    std::vector<Device> Devices() const;

    // Each device that FindByName finds, once, in the order of the devices: the first
    // device of each FriendlyName.
    std::vector<Device> FirstOfEachName() const;

    // The table's bytes, as the index keeps them; empty for an index that knows no device.
    std::string_view Text() const;

  private:
    static std::unique_ptr<const IndexedTable> Built(std::unique_ptr<IndexedTable> table);

    std::unique_ptr<const IndexedTable> table_;
};

// Reads the table file at `path` (ReadTableBytes) and indexes it. Returns false with
// `error` set when it cannot be read, or is not a table's text at all
// (TableEncodingProblem); `index` is then unchanged.
bool LoadDeviceIndex(const std::string& path, DeviceIndex& index, std::string& error);

// The instance-ID form of an identifier, lower-cased: the form section names are
// compared in.
std::string NormalisePnpid(std::string_view pnpid);
// The same, into `folded`, whose storage a caller that folds many names can reuse.
void NormalisePnpid(std::string_view pnpid, std::string& folded);

}  // namespace kelo::device_table

#endif  // KELO_DEVICE_TABLE_DEVICE_INDEX_H
