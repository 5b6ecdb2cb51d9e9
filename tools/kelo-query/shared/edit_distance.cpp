// SPDX-License-Identifier: MIT
#include "shared/edit_distance.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/ascii.h"

namespace kelo::query {
namespace {

// The table of distances between the beginnings of `a` (rows) and of `b` (columns),
// worked out only within `bound` of its diagonal (Ukkonen's band): a cell further off
// is more than `bound` anyway. Three rows of the band are kept, for the swaps of
// neighbours; for the small bounds of suggestions they live on the stack.
class BandedDistances {
  public:
    BandedDistances(std::string_view a, std::string_view b, std::size_t bound)
        : a_(a), b_(b), bound_(bound), beyond_(bound + 1), width_(2 * bound + 1) {
        if (3 * width_ > kOnStack) spilled_.resize(3 * width_);
        cells_ = spilled_.empty() ? onStack_.data() : spilled_.data();
    }

    // Fills the rows up to the last of `a`; false when every way is over the bound
    // before then (the early cut).
    bool Fill() {
        for (std::size_t j = 0; j <= std::min(b_.size(), bound_); ++j) Cell(0, j) = j;
        for (std::size_t i = 1; i <= a_.size(); ++i) {
            if (!FillRow(i)) return false;
        }
        return true;
    }

    // The distance from all of `a` to the beginning of `b` of `length` bytes.
    std::size_t ToBeginning(std::size_t length) const { return At(a_.size(), length); }

  private:
    static constexpr std::size_t kOnStack = 3 * 17;

    bool InBand(std::size_t i, std::size_t j) const {
        return j <= b_.size() && (i > j ? i - j : j - i) <= bound_;
    }

    // Row i's cell for column j, which must be in the band.
    std::size_t& Cell(std::size_t i, std::size_t j) {
        return cells_[(i % 3) * width_ + j + bound_ - i];
    }

    std::size_t At(std::size_t i, std::size_t j) const {
        return InBand(i, j) ? cells_[(i % 3) * width_ + j + bound_ - i] : beyond_;
    }

    bool Same(std::size_t i, std::size_t j) const {
        return kelo::LowerAscii(a_[i]) == kelo::LowerAscii(b_[j]);
    }

    bool FillRow(std::size_t i) {
        const std::size_t first = i > bound_ ? i - bound_ : 0;
        const std::size_t last = std::min(b_.size(), i + bound_);
        std::size_t least = beyond_;
        for (std::size_t j = first; j <= last; ++j) {
            std::size_t best = j == 0 ? i : beyond_;
            if (j > 0) {
                best = std::min({At(i - 1, j - 1) + (Same(i - 1, j - 1) ? 0 : 1), At(i - 1, j) + 1,
                                 At(i, j - 1) + 1});
                if (i > 1 && j > 1 && Same(i - 1, j - 2) && Same(i - 2, j - 1))
                    best = std::min(best, At(i - 2, j - 2) + 1);
            }
            Cell(i, j) = std::min(best, beyond_);
            least = std::min(least, Cell(i, j));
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
    std::size_t width_;
    std::size_t leastBefore_ = 0;  // the least of the row before, row 0's being 0
    std::array<std::size_t, kOnStack> onStack_{};
    std::vector<std::size_t> spilled_;
    std::size_t* cells_;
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

}  // namespace kelo::query
