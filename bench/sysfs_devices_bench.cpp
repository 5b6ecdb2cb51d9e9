// SPDX-License-Identifier: MIT
// kelo-query devices on a machine with many sound cards: the sysfs reader on generated
// trees of 1,000 and of 10,000 capture cards, each a USB device of its own. Reading
// each class folder once keeps the cost per card flat; reading class/sound again for
// each card made it grow with the number of cards (10,000 cards took a minute).
// Reports the cost per card at 10,000 over that at 1,000, which stays near 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "devices/sysfs_devices.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text << "\n";
}

// A sysfs tree of `cards` ALSA cards with a capture PCM, laid out as the kernel lays
// it out: the device folders, and the class folder's links to the cards and the PCMs.
fs::path MakeSoundTree(int cards, const std::string& tag) {
    const fs::path root = fs::temp_directory_path() / ("kelo-bench-sysfs-" + tag);
    fs::remove_all(root);
    fs::create_directories(root / "class" / "sound");
    fs::create_directories(root / "class" / "video4linux");
    for (int card = 0; card < cards; ++card) {
        const std::string number = std::to_string(card);
        const fs::path usb = root / "devices" / "usb1" / ("1-" + number);
        const fs::path folder = usb / ("1-" + number + ":1.0") / "sound" / ("card" + number);
        const std::string pcm = "pcmC" + number + "D0c";
        fs::create_directories(folder / pcm);
        Write(usb / "idVendor", "f1a0");
        Write(usb / "idProduct", "0301");
        Write(usb / "bNumInterfaces", " 1");
        Write(usb / "bNumConfigurations", "1");
        for (const char* descriptor : {"bDeviceClass", "bDeviceSubClass", "bDeviceProtocol"})
            Write(usb / descriptor, "00");
        Write(folder / "id", "Card" + number);
        fs::create_directory_symlink(fs::relative(folder, root / "class" / "sound"),
                                     root / "class" / "sound" / ("card" + number));
        fs::create_directory_symlink(fs::relative(folder / pcm, root / "class" / "sound"),
                                     root / "class" / "sound" / pcm);
    }
    return root;
}

void SysfsManySoundCards(benchmark::State& state) {
    constexpr int kFew = 1'000;
    constexpr int kMany = 10'000;
    const fs::path few = MakeSoundTree(kFew, "few");
    const fs::path many = MakeSoundTree(kMany, "many");
    std::chrono::duration<double> spentFew{};
    std::chrono::duration<double> spentMany{};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const auto fewFound = kelo::query::SysfsCaptureDevices(few);
        spentFew += std::chrono::steady_clock::now() - start;
        start = std::chrono::steady_clock::now();
        const auto manyFound = kelo::query::SysfsCaptureDevices(many);
        spentMany += std::chrono::steady_clock::now() - start;
        if (fewFound.devices.size() != kFew || manyFound.devices.size() != kMany) {
            state.SkipWithError("the trees' cards were not all found");
            break;
        }
    }
    fs::remove_all(few);
    fs::remove_all(many);
    const double iterations = static_cast<double>(state.iterations());
    const double perCardFew = spentFew.count() / iterations / kFew;
    const double perCardMany = spentMany.count() / iterations / kMany;
    state.counters["seconds_10000_cards"] = spentMany.count() / iterations;
    state.counters["us_per_card_1000"] = perCardFew * 1e6;
    state.counters["us_per_card_10000"] = perCardMany * 1e6;
    state.counters["per_card_10000_over_1000"] = perCardMany / perCardFew;
}

}  // namespace

BENCHMARK(SysfsManySoundCards)->Unit(benchmark::kMillisecond)->Iterations(3);
