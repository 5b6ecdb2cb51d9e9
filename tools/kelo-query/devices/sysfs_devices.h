// SPDX-License-Identifier: MIT
// The Linux capture devices, read from a sysfs tree: V4L2 video nodes
// (class/video4linux/*) and ALSA cards with a capture PCM (class/sound/card*), each
// named by the identifier Windows gives the same hardware.
#ifndef KELO_QUERY_CAPTURE_DEVICES_SYSFS_DEVICES_H
#define KELO_QUERY_CAPTURE_DEVICES_SYSFS_DEVICES_H

#include <filesystem>

#include "devices/capture_devices.h"
#include "devices/udev_data.h"

namespace kelo::query {

// The devices of the sysfs tree at `root` (/sys, or a tree laid out the same way).
// - Several video nodes of one device (a capture node and a metadata node) are one
//   device, named by the node with the lowest index that may capture.
// - A USB parent gives USB\VID_xxxx&PID_xxxx, with &MI_xx from the interface when
//   Windows would treat the device as composite: more than one interface, one
//   configuration, and device class 00 or EF/02/01 (interface association).
// - A PCI parent gives PCI\VEN_xxxx&DEV_xxxx&SUBSYS_<device><vendor>&REV_xx.
// A node without a USB or PCI parent (a virtual or platform device) is passed over;
// one whose attributes are missing, unreadable or malformed, or whose class entry leads
// nowhere, is passed over with a note. No tree at `root`, or a class folder that cannot
// be read, is an error.
//
// Each device's name is the USB product string, else the hwdb's model of its ID, else
// the kernel's name (the node's `name`, the card's `id`); vendor and model come from the
// hwdb (`udev`), else from udev's record of the USB device or PCI function. A video
// node that udev's record says cannot capture (ID_V4L_CAPABILITIES without
// ":capture:") is left out, and a device with no other node gets a note; a node udev
// keeps no record of is listed with `captureKnown` false.
ConnectedDevices SysfsCaptureDevices(const std::filesystem::path& root, UdevData& udev);

// The same, from sysfs alone: no vendor, model or record.
ConnectedDevices SysfsCaptureDevices(const std::filesystem::path& root);

}  // namespace kelo::query

#endif  // KELO_QUERY_CAPTURE_DEVICES_SYSFS_DEVICES_H
