// kelo-query: asks the library every question about one device, as a host would.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "store_table.h"
#include "tabulor/device_index.h"
#include "tabulor/device_table.h"
#include "text_answers.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The device's FriendlyName in the table, which the two by-name exports are asked with.
std::string FriendlyNameOf(const std::string& table, const std::string& pnpid) {
    tabulor::DeviceTable parsed;
    std::string error;
    if (table.empty() || !tabulor::ReadDeviceTableFile(table, parsed, error)) return {};
    const tabulor::DeviceIndex index(parsed);
    const tabulor::Device* device = index.FindByPnpid(pnpid);
    if (device == nullptr) return {};
    const auto name = device->values.find("FriendlyName");
    return name == device->values.end() ? std::string() : name->second;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Answers every KeloCaptureCardID query for one capture device."};
    std::string table;
    std::string device;
    std::string name;
    app.add_option("--table", table, "Device table for the stand-in store")
        ->check(CLI::ExistingFile);
    app.add_option("--name", name, "Device name for the by-name queries (default: FriendlyName)");
    app.add_option("device", device, "PnP identifier of the device")->required();
    CLI11_PARSE(app, argc, argv);

    if (!table.empty()) kelo_query::UseStoreTable(table);
    if (name.empty()) name = FriendlyNameOf(kelo_query::ConfiguredStoreTable(), device);

    std::cout << "Device " << Quoted(device) << "\n\nText\n";
    for (const auto& answer : kelo_query::TextAnswers(device, name)) {
        std::printf("  %-40s %s\n", answer.exportName.c_str(),
                    answer.text ? Quoted(*answer.text).c_str() : "(not found)");
    }
    return 0;
}
