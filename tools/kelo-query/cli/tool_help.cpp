// SPDX-License-Identifier: MIT
#include "cli/tool_help.h"

namespace kelo::query {

// The examples run as they stand: without --table on the table the store reads, which
// in the build tree is the sample table too; with a path, on the sample table where it
// is installed (the build defines KELO_QUERY_SAMPLE_TABLE).
std::string ToolHelpFooter() {
    // Joins raw string literals with the sample table's path into one text, which CLI11 users see
    // after the options. The first literal is made a std::string because two character pointers
    // cannot be added; each + after it then appends. Inside the literals, backslashes, indentation
    // and line breaks print as they stand, and a closing parenthesis directly before a double
    // quote would end the text early. The literals that follow a path at a line's end begin with a
    // line break for that reason, and the last one ends without one. The exit statuses and device
    // forms are plain text here, so a change to a command's behaviour must be repeated by hand.
    return std::string(R"(Examples:
  kelo-query 'USB\VID_F1A0&PID_0101&MI_00\6&1A2B3C&0&0000'
      Every answer for one device, from its section [USB\VID_F1A0&PID_0101].
  kelo-query f1a0:0101
      The same, for a USB device as lsusb shows it.
  kelo-query -l H264 1600x900 'PCI\VEN_F1A0&DEV_0C01'
      One latency question.
  kelo-query -n 'Example Stick HD Audio'
      The two by-name queries.
  kelo-query list --json
      The table's devices, for a script.
  kelo-query check )") +
           KELO_QUERY_SAMPLE_TABLE + R"(
      Each problem of a table, and a summary line.
  kelo-query -t )" +
           KELO_QUERY_SAMPLE_TABLE + R"( 'PCI\VEN_F1A0&DEV_0D12'
      Every answer from a table of one's own.
  git show HEAD:data/devices.ini | kelo-query diff - data/devices.ini
      What the work tree's change to the table does to hosts, answer by answer.
  kelo-query fmt --check )" +
           KELO_QUERY_SAMPLE_TABLE + R"(
      Whether a table is in the canonical layout: fmt -i lays it out in place.

Device table:
  The stand-in store answers from one device table per process, a regular file read
  whole: the file that TABULOR_DEVICE_TABLE names, when it is set and not empty, else
  Tabulor.ini beside the store's library; installed, that is the sample table,
      )" + KELO_QUERY_SAMPLE_TABLE +
           R"(

  With --table FILE, the store answers from FILE instead. The tool reads the table
  that the store answers from: it marks each answer that is the export's default, and
  names the nearest sections of a device the table does not know. Only when another
  store library is loaded in place of the stand-in is its table not known: then no
  answer is marked, and --table is refused.

Device:
  A PnP instance ID, or any beginning of one that a section names:
      USB\VID_F1A0&PID_0101&MI_00\6&1A2B3C&0&0000
  an interface path as DirectShow lists it, also behind @device_pnp_:
      \\?\usb#vid_f1a0&pid_0101&mi_00#6&1a2b3c&0&0000#{...}
  or a USB vendor and product as lsusb prints them:
      f1a0:0101

Exit status:
  0  success; for check, no error (warnings allowed)
  1  no section for the device, or no device of the name; check found an error;
     diff found an answer changed; fmt --check found a table not laid out
  2  bad usage: an unknown option or command, a value missing or one too many; a
     table that cannot be read or is refused whole; devices that cannot be listed (no
     sysfs tree, a class folder that cannot be read); output that cannot be written;
     memory that runs out)";
}

}  // namespace kelo::query
