// SPDX-License-Identifier: MIT
// The capture devices connected to this machine, as the system lists them: on
// Windows, DirectShow's video-input and audio-input categories; on Linux, the V4L2
// video nodes and the ALSA cards with a capture PCM, read from sysfs, with the names
// that udev's hwdb gives them and what udev's records say they can do.
#ifndef KELO_QUERY_CAPTURE_DEVICES_CAPTURE_DEVICES_H
#define KELO_QUERY_CAPTURE_DEVICES_CAPTURE_DEVICES_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::query {

enum class DeviceKind { Video, Audio };

// "video" or "audio".
std::string_view KindName(DeviceKind kind);

// Where a device's name comes from: the name a host would see in DirectShow.
enum class NameSource {
    System,      // Windows: DirectShow's FriendlyName itself
    UsbProduct,  // the USB device's product string, which Windows shows for a UVC device
    Model,       // the hwdb's model name of its USB or PCI ID
    Kernel,      // the kernel's name: the V4L2 node's name, or the ALSA card's id
};

// "directshow", "usb-product", "hwdb-model" or "kernel".
std::string_view NameSourceName(NameSource source);

// KELO_AutoDetection run on the device's own capture filter, as a host runs it.
struct Detection {
    std::optional<std::int32_t> bindError;  // the filter could not be made: this HRESULT
    int result = 0;                         // what KELO_AutoDetection returned
    std::uint32_t caps = 0;                 // the bit set it wrote
    bool crossbar = false;                  // a crossbar upstream was found and passed in
};

struct CaptureDevice {
    // The PnP identifier in instance-ID form (USB\VID_F1A0&PID_0101&MI_00...); none
    // when the system gives the device no path, and only its name identifies it.
    std::optional<std::string> id;
    // The name a host would see: on Linux the USB product string, else the hwdb's
    // model, else the kernel's name.
    std::string name;
    DeviceKind kind = DeviceKind::Video;
    std::optional<Detection> detection;  // video devices, where DirectShow is
    NameSource nameSource = NameSource::System;
    std::optional<std::string> kernelName;  // Linux: the V4L2 node's name, the ALSA card's id
    std::optional<std::string> vendor;      // the hwdb's vendor and model names
    std::optional<std::string> model;
    std::optional<std::string> node;  // the /dev node: /dev/video0, /dev/snd/pcmC1D0c
    // Whether the system says the device captures: false for a video node that udev
    // keeps no record of (a sysfs tree alone), which may be a codec or an output.
    bool captureKnown = true;
};

struct ConnectedDevices {
    std::vector<CaptureDevice> devices;  // video devices first
    std::vector<std::string> notes;      // one line for each device passed over, and why
    // Why nothing could be listed at all (no sysfs tree, a class folder that cannot be
    // read): then no device is known, not "none is connected".
    std::optional<std::string> error;
};

// The devices connected now. Linux reads sysfs at $KELO_SYSFS_ROOT, else /sys, with
// udev's hwdb, and udev's records of the devices under /sys.
ConnectedDevices ConnectedCaptureDevices();

}  // namespace kelo::query

#endif  // KELO_QUERY_CAPTURE_DEVICES_CAPTURE_DEVICES_H
