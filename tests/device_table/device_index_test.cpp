// SPDX-License-Identifier: MIT
// The store's device matching: identifier forms, longest prefix, friendly names.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "allocation_tracker.h"
#include "device_table/device_index.h"
#include "device_table/folded_text.h"
#include "device_table/table_bytes.h"

namespace {

using kelo::device_table::DeviceIndex;

// Looks devices up by identifier and by friendly name in one small table and checks which section
// answers. Index builds that table on its first call and keeps it for the whole run, so the tests
// share it as constant data. Its USB sections are prefixes of one another, to make the longest
// match matter, and its two PCI sections have the same name, to show which one wins. SectionFor
// turns a lookup into text for the parameterised cases, and the last test repeats lookups while
// allocations are tracked.
const DeviceIndex& Index() {
    static const DeviceIndex index(
        std::string("[USB\\VID_1234]\nFriendlyName=Any Vendor Device\n"
                    "[USB\\VID_1234&PID_5678]\nFriendlyName=Cap Card One\n"
                    "[USB\\VID_1234&PID_5678&MI_02]\nFriendlyName=Cap Card One Audio\n"
                    "[PCI\\VEN_AAAA&DEV_0001]\nFriendlyName=Cap Card Two\n"
                    "[PCI\\VEN_AAAA&DEV_0001]\nFriendlyName=Shadowed Duplicate\n"));
    return index;
}

std::string SectionFor(std::string_view pnpid) {
    const auto device = Index().FindByPnpid(pnpid);
    return device ? std::string(device->Section()) : "(none)";
}

struct MatchCase {
    const char* name;
    const char* pnpid;
    const char* section;
};

class PnpidMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PnpidMatching, FindsTheLongestSectionPrefix) {
    EXPECT_EQ(SectionFor(GetParam().pnpid), GetParam().section);
}

// No section has MI_00, so InstanceId falls back to the one ending in PID_5678; with MI_02 all
// three USB sections are prefixes and the longest wins. Interface paths reach the same sections
// despite the leading \\?\, the lower case and "#" in place of "\".
const MatchCase kMatches[] = {
    {"InstanceId", "USB\\VID_1234&PID_5678&MI_00\\6&1A2B3C&0&0000", "USB\\VID_1234&PID_5678"},
    {"InstanceIdOtherCase", "usb\\vid_1234&pid_5678&mi_00\\6&1a2b3c&0&0000",
     "USB\\VID_1234&PID_5678"},
    {"InterfacePath",
     "\\\\?\\usb#vid_1234&pid_5678&mi_00#6&1a2b3c&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}",
     "USB\\VID_1234&PID_5678"},
    {"LongerSectionWins", "USB\\VID_1234&PID_5678&MI_02\\7&0&0", "USB\\VID_1234&PID_5678&MI_02"},
    {"InterfacePathLongerSectionWins", "\\\\?\\usb#vid_1234&pid_5678&mi_02#7&0&0#{a}",
     "USB\\VID_1234&PID_5678&MI_02"},
    {"ShorterSectionCatchesTheRest", "USB\\VID_1234&PID_9999", "USB\\VID_1234"},
    {"ExactSectionName", "PCI\\VEN_AAAA&DEV_0001", "PCI\\VEN_AAAA&DEV_0001"},
    {"UnknownDevice", "USB\\VID_9999&PID_0001", "(none)"},
    {"IdentifierShorterThanEverySection", "USB", "(none)"},
    {"Empty", "", "(none)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PnpidMatching, ::testing::ValuesIn(kMatches), CaseName());

TEST(FriendlyNames, MatchIgnoringCaseAndTheFirstDuplicateWins) {
    const auto device = Index().FindByName("cap card ONE");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Section(), "USB\\VID_1234&PID_5678");
    // Only the start of two friendly names: a name has to match as a whole, unlike an identifier.
    EXPECT_FALSE(Index().FindByName("Cap Card"));
    EXPECT_FALSE(Index().FindByName("Shadowed Duplicate"));
    EXPECT_EQ(Index().FindByPnpid("PCI\\VEN_AAAA&DEV_0001")->Value("FriendlyName"), "Cap Card Two");
}

// The index finds the longest prefix whose hash a section name has, then compares
// names: a section name that only shares that hash's tag (the half its table keeps)
// must not hide a shorter section that is the identifier's prefix.
TEST(PnpidMatching, ANameOfTheSameHashTagDoesNotHideAShorterSection) {
    const auto tag = [](std::string_view text) {
        return kelo::device_table::HashOf(
                   kelo::device_table::FoldedText(text, kelo::device_table::Fold::Case)) >>
               32;
    };
    // Two names of one length whose tags are the same, found among 2^17 random ones.
    const std::string identifier = "usb\\vid_1234&pid_5678\\bkisjxro";
    const std::string other = "pci\\ven_aaaa&dev_0001\\yvhmqras";
    ASSERT_EQ(tag(identifier), tag(other)) << "the hash changed: find two such names again";
    const DeviceIndex index("[USB\\VID_1234&PID_5678]\nDeviceType = UVC\n[" + other +
                            "]\nDeviceType = BDA\n");
    const auto device = index.FindByPnpid(identifier);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Section(), "USB\\VID_1234&PID_5678");
    EXPECT_EQ(index.FindByPnpid(other)->Section(), other);
}

// Lookups copy nothing: no identifier, name or value is allocated, whatever its form
// or length.
TEST(Lookups, AllocateNothing) {
    // Far too long for a string's internal buffer, so a copy of it would have to allocate.
    const std::string longIdentifier = "USB\\VID_1234&PID_5678&MI_02\\" + std::string(5000, 'z');
    const char* const identifiers[] = {
        "USB\\VID_1234&PID_5678&MI_00\\6&1A2B3C&0&0000",
        "\\\\?\\usb#vid_1234&pid_5678&mi_02#7&0&0#{65e8773d-8f56-11d0-a3b9-00a0c9223196}",
        "PCI\\VEN_9999", longIdentifier.c_str()};
    const std::string longName(3000, 'n');
    const DeviceIndex& index = Index();  // built before the scope
    allocation_tracker::Scope scope;
    for (const char* identifier : identifiers) {
        if (const auto device = index.FindByPnpid(identifier)) {
            // The streamed text is built only when a check fails, so passing checks add no
            // allocation of their own.
            EXPECT_TRUE(device->Value("FriendlyName").has_value()) << identifier;
            EXPECT_FALSE(device->Value("NoSuchKey").has_value()) << identifier;
        }
    }
    EXPECT_TRUE(index.FindByName("CAP CARD ONE AUDIO").has_value());
    EXPECT_FALSE(index.FindByName(longName).has_value());
    EXPECT_TRUE(scope.Blocks().empty());
}

// An index of borrowed text reads the caller's bytes, not a copy, and answers as an
// index of its own copy does; over the size limit, it knows no device either way.
TEST(BorrowedText, IsReadWhereItStandsAndAnswersAsACopyWould) {
    const std::string text = "[USB\\VID_1234]\nFriendlyName = Borrowed\nLatency = x\n";
    const DeviceIndex borrowed = DeviceIndex::OfBorrowedText(text);
    EXPECT_EQ(borrowed.Text().data(), text.data());
    const DeviceIndex owned{std::string(text)};
    for (const DeviceIndex* index : {&borrowed, &owned}) {
        ASSERT_EQ(index->size(), 1U);
        EXPECT_EQ(index->FindByPnpid("USB\\VID_1234&PID_0001")->Value("Latency"), "x");
        EXPECT_EQ(index->FindByName("BORROWED")->Section(), "USB\\VID_1234");
    }
    const std::string large(kelo::device_table::kTableSizeLimit + 1, ';');
    EXPECT_EQ(DeviceIndex::OfBorrowedText(large).size(), 0U);
    EXPECT_EQ(DeviceIndex::OfBorrowedText(large).Text(), "");
}

}  // namespace
