// SPDX-License-Identifier: MIT
#include "shared/comparison_plan.h"

#include <algorithm>
#include <string>

#include "device_table/device_index.h"

namespace kelo::query {
namespace {

using kelo::device_table::Device;
using kelo::device_table::DeviceIndex;

// Section names compared as the store compares them, in buffers kept from one to the next.
class SameDevice {
  public:
    bool operator()(std::string_view a, std::string_view b) {
        kelo::device_table::NormalisePnpid(a, a_);
        kelo::device_table::NormalisePnpid(b, b_);
        return a_ == b_;
    }

  private:
    std::string a_;
    std::string b_;
};

// Whether `found`, what an index finds for `section`, is the device of that very
// section (not of a section whose name is a shorter prefix of it).
bool IsOwnSection(const std::optional<Device>& found, std::string_view section, SameDevice& same) {
    return found && same(found->Section(), section);
}

std::optional<std::string_view> SectionOf(const std::optional<Device>& device) {
    return device ? std::optional<std::string_view>(device->Section()) : std::nullopt;
}

std::optional<std::string_view> LatencyOf(const std::optional<Device>& device) {
    return device ? device->Value("Latency") : std::nullopt;
}

// A question about `subject`, in `text`; where it is answered is found later.
PlannedQuestion About(std::string_view text, std::string_view subject, bool inNew) {
    PlannedQuestion question;
    question.subject = TablePart(text, subject);
    question.inNew = inNew;
    return question;
}

// A question for the FriendlyName of each device of `index` that is the first of its
// name, which the index then finds it by, in the order of the devices: each name the
// store finds a device by, once, answered by that device.
void AddFirstOfEachName(const DeviceIndex& index, std::string_view text, bool inNew,
                        std::vector<PlannedQuestion>& names) {
    for (const Device& device : index.FirstOfEachName()) {
        PlannedQuestion& question =
            names.emplace_back(About(text, *device.Value("FriendlyName"), inNew));
        (inNew ? question.newSection : question.oldSection) = TablePart(text, device.Section());
    }
}

}  // namespace

TablePart::TablePart(std::string_view text, std::optional<std::string_view> part) {
    if (!part) return;
    at_ = static_cast<std::uint32_t>(part->data() - text.data());
    length_ = static_cast<std::uint32_t>(part->size());
}

std::optional<std::string_view> TablePart::In(std::string_view text) const {
    if (at_ == kNone) return std::nullopt;
    return text.substr(at_, length_);
}

std::string_view ComparisonPlan::Subject(const PlannedQuestion& question) const {
    return *question.subject.In(question.inNew ? after_ : before_);
}

// The tables are indexed one at a time, OLD, then NEW, then OLD again: each index is
// let go before the next is made, so that the plan holds no more than one beside the
// tables' bytes.
ComparisonPlan::ComparisonPlan(std::string_view before, std::string_view after)
    : before_(before), after_(after) {
    SameDevice same;
    // NEW's sections and names, until OLD is asked which of them it names.
    std::vector<PlannedQuestion> newIdentifiers;
    std::vector<PlannedQuestion> newNames;
    {
        const DeviceIndex old = DeviceIndex::OfBorrowedText(before);
        AddQuestions(old, false, identifiers_, names_);
    }
    {
        const DeviceIndex now = DeviceIndex::OfBorrowedText(after);
        for (PlannedQuestion& question : identifiers_) {
            const std::optional<Device> found = now.FindByPnpid(Subject(question));
            Answer(found, true, question);
            if (!IsOwnSection(found, Subject(question), same)) removed_.push_back(question.subject);
        }
        for (PlannedQuestion& question : names_) AnswerName(now, true, question);
        AddQuestions(now, true, newIdentifiers, newNames);
    }
    const DeviceIndex old = DeviceIndex::OfBorrowedText(before);
    std::erase_if(newIdentifiers, [&](PlannedQuestion& question) {
        const std::optional<Device> found = old.FindByPnpid(Subject(question));
        if (IsOwnSection(found, Subject(question), same)) return true;
        Answer(found, false, question);
        added_.push_back(question.subject);
        return false;
    });
    identifiers_.insert(identifiers_.end(), newIdentifiers.begin(), newIdentifiers.end());
    // A name that OLD finds a device by is asked already, and NEW's others find none in OLD.
    std::erase_if(newNames, [&](const PlannedQuestion& question) {
        return old.FindByName(Subject(question)).has_value();
    });
    names_.insert(names_.end(), newNames.begin(), newNames.end());
}

void ComparisonPlan::AddQuestions(const DeviceIndex& index, bool inNew,
                                  std::vector<PlannedQuestion>& identifiers,
                                  std::vector<PlannedQuestion>& names) const {
    const std::string_view text = inNew ? after_ : before_;
    // At most a question a device: the vectors never grow by copying.
    identifiers.reserve(index.size());
    names.reserve(index.size());
    // A device's section name is its own longest prefix: the index finds it by it.
    for (const Device& device : index.Devices())
        Answer(device, inNew, identifiers.emplace_back(About(text, device.Section(), inNew)));
    AddFirstOfEachName(index, text, inNew, names);
}

void ComparisonPlan::Answer(const std::optional<Device>& device, bool inNew,
                            PlannedQuestion& question) const {
    const std::string_view text = inNew ? after_ : before_;
    (inNew ? question.newSection : question.oldSection) = TablePart(text, SectionOf(device));
    (inNew ? question.newLatency : question.oldLatency) = TablePart(text, LatencyOf(device));
}

void ComparisonPlan::AnswerName(const DeviceIndex& index, bool inNew,
                                PlannedQuestion& question) const {
    const std::string_view text = inNew ? after_ : before_;
    (inNew ? question.newSection : question.oldSection) =
        TablePart(text, SectionOf(index.FindByName(Subject(question))));
}

}  // namespace kelo::query
