// SPDX-License-Identifier: MIT
// The Windows capture devices, listed through the system's own device enumerator:
// each case registers devices in the video-input category of this wine prefix, then
// lists them as kelo-query does. The test camera (test_camera/) is an in-process COM
// server built with the test; its filter records what was asked of it.
#include <gtest/gtest.h>

#include "case_name.h"

#include <windows.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "devices/capture_devices.h"
#include "devices/devices_command.h"

namespace {

using kelo::query::CaptureDevice;
using kelo::query::ConnectedDevices;

constexpr const wchar_t* kVideoInstances =
    L"CLSID\\{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\Instance";
constexpr const wchar_t* kCameraClsid = L"{6B1F0C52-8E2B-4F0E-9C1D-5A0B3E7D2C41}";
constexpr const wchar_t* kSmartTeeClsid = L"{CC58E280-8AA1-11D1-B3F1-00AA003761C5}";
constexpr const wchar_t* kUnregisteredClsid = L"{0D4C7A1E-3B52-4C8F-A6E1-9F2B7C3D5E60}";
constexpr const wchar_t* kStickPath =
    L"\\\\?\\usb#vid_f1a0&pid_0101&mi_00#6&1a2b3c&0&0000#"
    L"{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";

constexpr std::uint32_t kDigitalInput = 0x1;  // KELO_CAP_DIGITAL_INPUT
constexpr std::uint32_t kGeneralExtra = 0x1000;
constexpr std::uint32_t kStreamPin = 0x2000;
constexpr std::uint32_t kVideoPin = 0x4000;
constexpr std::uint32_t kGeneralAB = 0x30000;  // KELO_CAP_GENERAL_A and _B

// An ASCII name as the registry's UTF-16.
std::wstring Wide(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

void SetText(HKEY key, const wchar_t* name, const std::wstring& value) {
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    ASSERT_EQ(
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes),
        ERROR_SUCCESS);
}

// A registry key under HKEY_CLASSES_ROOT, made for one case and removed after it.
class ClassesKey {
  public:
    explicit ClassesKey(std::wstring path) : path_(std::move(path)) {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, path_.c_str());
        EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    ~ClassesKey() {
        if (key_ != nullptr) RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, path_.c_str());
    }
    ClassesKey(const ClassesKey&) = delete;
    ClassesKey& operator=(const ClassesKey&) = delete;

    HKEY Get() const { return key_; }

  private:
    std::wstring path_;
    HKEY key_ = nullptr;
};

// A device of the video-input category: its friendly name, the filter's CLSID, and
// the moniker's DevicePath when it has one.
class VideoInput {
  public:
    VideoInput(const std::wstring& name, const wchar_t* clsid, const wchar_t* devicePath)
        : key_(std::wstring(kVideoInstances) + L"\\" + name) {
        SetText(key_.Get(), L"FriendlyName", name);
        SetText(key_.Get(), L"CLSID", clsid);
        if (devicePath != nullptr) SetText(key_.Get(), L"DevicePath", devicePath);
    }

  private:
    ClassesKey key_;
};

struct DeviceCase {
    const char* name;
    const wchar_t* clsid;
    const wchar_t* devicePath;
    const char* id;                         // null: listed by its name
    std::optional<std::int32_t> bindError;  // null: the filter was made
    std::uint32_t caps;
};

const DeviceCase kDeviceCases[] = {
    // A supported UVC device: both pin bits; with no crossbar upstream, the digital
    // input of a device without one, and the general bits of a stream pin.
    {"TestCamera", kCameraClsid, kStickPath, "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000",
     std::nullopt, kStreamPin | kVideoPin | kDigitalInput | kGeneralAB | kGeneralExtra},
    // Wine's own filter, without a device path: no identifier, so no store bits, and
    // free output pins of no media type.
    {"SmartTee", kSmartTeeClsid, nullptr, nullptr, std::nullopt, 0},
    {"Unregistered", kUnregisteredClsid, kStickPath,
     "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000", static_cast<std::int32_t>(0x80040154u), 0},
};

using CallCount = int (*)(const char*);
using LeakCount = int (*)();

class DirectShowDevices : public ::testing::Test {
  protected:
    void SetUp() override {
        // What a run that stopped half-way may have left in the category.
        for (const DeviceCase& c : kDeviceCases) {
            const std::wstring instance = std::wstring(kVideoInstances) + L"\\" + Wide(c.name);
            RegDeleteTreeW(HKEY_CLASSES_ROOT, instance.c_str());
        }
        camera_ = LoadLibraryW(L"kelo_test_camera.dll");
        ASSERT_NE(camera_, nullptr);
        calls_ = reinterpret_cast<CallCount>(
            reinterpret_cast<void*>(GetProcAddress(camera_, "TestCameraCalls")));
        leaks_ = reinterpret_cast<LeakCount>(
            reinterpret_cast<void*>(GetProcAddress(camera_, "TestCameraLeaks")));
        ASSERT_NE(calls_, nullptr);
        ASSERT_NE(leaks_, nullptr);
        wchar_t path[MAX_PATH];
        ASSERT_GT(GetModuleFileNameW(camera_, path, MAX_PATH), 0u);
        server_.emplace(std::wstring(L"CLSID\\") + kCameraClsid + L"\\InprocServer32");
        SetText(server_->Get(), nullptr, path);
        SetText(server_->Get(), L"ThreadingModel", L"Both");
    }
    void TearDown() override {
        server_.reset();
        if (camera_ != nullptr) FreeLibrary(camera_);
    }

    static const CaptureDevice* Named(const ConnectedDevices& found, const std::string& name) {
        for (const CaptureDevice& device : found.devices) {
            if (device.name == name) return &device;
        }
        ADD_FAILURE() << name << " is not listed";
        return nullptr;
    }

    HMODULE camera_ = nullptr;
    CallCount calls_ = nullptr;
    LeakCount leaks_ = nullptr;
    std::optional<ClassesKey> server_;
};

class DirectShowDevice : public DirectShowDevices,
                         public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DirectShowDevice, IsListedAndDetectedAsAHostWouldSeeIt) {
    const DeviceCase& c = GetParam();
    const VideoInput input(Wide(c.name), c.clsid, c.devicePath);

    const ConnectedDevices found = kelo::query::ConnectedCaptureDevices();
    const CaptureDevice* device = Named(found, c.name);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->kind, kelo::query::DeviceKind::Video);
    EXPECT_EQ(device->id, c.id ? std::optional<std::string>(c.id) : std::nullopt);
    ASSERT_TRUE(device->detection.has_value());
    EXPECT_EQ(device->detection->bindError, c.bindError);
    EXPECT_EQ(device->detection->caps, c.caps);
    EXPECT_FALSE(device->detection->crossbar);
    EXPECT_EQ(leaks_(), 0) << "the camera's references are not back where they started";
}

INSTANTIATE_TEST_SUITE_P(VideoInputCategory, DirectShowDevice, ::testing::ValuesIn(kDeviceCases),
                         CaseName());

TEST_F(DirectShowDevices, RunTheDetectionOnTheCamerasOwnPins) {
    const VideoInput input(L"TestCamera", kCameraClsid, kStickPath);
    const ConnectedDevices found = kelo::query::ConnectedCaptureDevices();
    ASSERT_NE(Named(found, "TestCamera"), nullptr);
    // Made by the moniker, which hands it its bag, then put in a graph.
    EXPECT_EQ(calls_("camera.Load"), 1);
    EXPECT_EQ(calls_("camera.JoinFilterGraph"), 1);
    EXPECT_EQ(calls_("camera.LeaveFilterGraph"), 1);
    // The stream search and the video search each look at both pins' first types.
    EXPECT_GE(calls_("camera.EnumPins"), 2);
    EXPECT_GE(calls_("video.EnumMediaTypes"), 1);
    EXPECT_GE(calls_("stream.EnumMediaTypes"), 1);
    EXPECT_EQ(leaks_(), 0);
}

TEST_F(DirectShowDevices, ListTheCameraWithItsIdentifierAndSection) {
    const VideoInput input(L"TestCamera", kCameraClsid, kStickPath);
    std::ostringstream out;
    std::ostringstream err;
    kelo::query::DevicesOptions options;
    options.table = "data/devices.ini";
    ASSERT_EQ(kelo::query::RunDevices(options, kelo::query::ConnectedCaptureDevices, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000  \"TestCamera\"  "
                             "video  [USB\\VID_F1A0&PID_0101]  1, caps 0x37001"),
              std::string::npos)
        << out.str();
}

TEST_F(DirectShowDevices, AnswerNoneForAnEmptyCategory) {
    const ConnectedDevices found = kelo::query::ConnectedCaptureDevices();
    EXPECT_TRUE(found.devices.empty());
    EXPECT_TRUE(found.notes.empty());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(kelo::query::RunDevices({}, kelo::query::ConnectedCaptureDevices, out, err), 0);
    EXPECT_EQ(out.str(), "No capture device is connected.\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
