// SPDX-License-Identifier: MIT
#include "shared/edit_distance.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/ascii.h"

namespace kelo_query {
namespace {

// The table of distances between the beginnings of `a` (rows) and of `b` (columns),
// worked out only within `bound` of its diagonal (Ukkonen's band): a cell further off
// is more than `bound` anyway. Three rows are kept, for the swaps of neighbours.
class BandedDistances {
  public:
    BandedDistances(std::string_view a, std::string_view b, std::size_t bound)
        : a_(a), b_(b), bound_(bound), beyond_(bound + 1) {
        for (std::vector<std::size_t>& row : rows_) row.assign(b.size() + 1, beyond_);
    }

    // Fills the rows up to the last of `a`; false when every way is over the bound
    // before then (the early cut).
    bool Fill() {
        for (std::size_t j = 0; j <= std::min(b_.size(), bound_); ++j) Row(0)[j] = j;
        for (std::size_t i = 1; i <= a_.size(); ++i) {
            if (!FillRow(i)) return false;
        }
        return true;
    }

    // The distance from all of `a` to the beginning of `b` of `length` bytes.
    std::size_t ToBeginning(std::size_t length) const { return At(a_.size(), length); }

  private:
    bool InBand(std::size_t i, std::size_t j) const {
        return (i > j ? i - j : j - i) <= bound_;
    }
    std::vector<std::size_t>& Row(std::size_t i) { return rows_[i % 3]; }
    const std::vector<std::size_t>& Row(std::size_t i) const { return rows_[i % 3]; }

    std::size_t At(std::size_t i, std::size_t j) const {
        return InBand(i, j) && j <= b_.size() ? Row(i)[j] : beyond_;
    }

    bool FillRow(std::size_t i) {
        const std::size_t first = i > bound_ ? i - bound_ : 0;
        const std::size_t last = std::min(b_.size(), i + bound_);
        std::vector<std::size_t>& row = Row(i);
        std::size_t least = beyond_;
        for (std::size_t j = first; j <= last; ++j) {
            std::size_t best = j == 0 ? i : beyond_;
            if (j > 0) {
                const bool same = kelo::LowerAscii(a_[i - 1]) == kelo::LowerAscii(b_[j - 1]);
                best = std::min({At(i - 1, j - 1) + (same ? 0 : 1), At(i - 1, j) + 1,
                                 At(i, j - 1) + 1});
                if (i > 1 && j > 1 && kelo::LowerAscii(a_[i - 1]) == kelo::LowerAscii(b_[j - 2]) &&
                    kelo::LowerAscii(a_[i - 2]) == kelo::LowerAscii(b_[j - 1])) {
                    best = std::min(best, At(i - 2, j - 2) + 1);
                }
            }
            row[j] = std::min(best, beyond_);
            least = std::min(least, row[j]);
        }
        // A later row is reached from this one or the one before: when both are over
        // the bound everywhere, so is every later one.
        const bool reachable = least <= bound_ || leastBefore_ <= bound_;
        leastBefore_ = least;
        return reachable;
    }

    std::string_view a_;
    std::string_view b_;
    std::size_t bound_;
    std::size_t beyond_;
    std::size_t leastBefore_ = 0;  // the least of the row before, row 0's being 0
    std::array<std::vector<std::size_t>, 3> rows_;
};

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t bound) {
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > bound) return bound + 1;
    BandedDistances distances(a, b, bound);
    return distances.Fill() ? distances.ToBeginning(b.size()) : bound + 1;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    return EditDistance(a, b, std::max(a.size(), b.size()));
}

std::size_t EditDistanceToBeginning(std::string_view a, std::string_view b, std::size_t bound) {
    // No beginning longer than `a` by more than the bound can be near it.
    b = b.substr(0, a.size() + bound);
    if (a.size() > b.size() + bound) return bound + 1;
    BandedDistances distances(a, b, bound);
    if (!distances.Fill()) return bound + 1;
    std::size_t best = bound + 1;
    const std::size_t shortest = a.size() > bound ? a.size() - bound : 0;
    for (std::size_t length = shortest; length <= b.size(); ++length)
        best = std::min(best, distances.ToBeginning(length));
    return best;
}

}  // namespace kelo_query
