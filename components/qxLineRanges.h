#pragma once
// TqxLineRanges: a set of line indexes kept as sorted, disjoint, non-adjacent closed intervals,
// shifted along when lines are inserted or removed. The line store keeps its stale lines (and
// the lines whose remembered colouring cannot be trusted) this way, so that finding the next
// such line costs a binary search however long the text is, and marking a whole range costs
// one interval.
#include <algorithm>
#include <vector>

class TqxLineRanges {
public:
    struct TRange {
        int First;
        int Last; // inclusive
    };

    bool Empty() const { return FRanges.empty(); }
    void Clear() { FRanges.clear(); }
    const std::vector<TRange>& Ranges() const { return FRanges; }

    bool Contains(int Line) const {
        const auto it = Containing(Line);
        return it != FRanges.end();
    }

    // The smallest member >= From, or -1.
    int NextAtOrAfter(int From) const {
        auto it = std::lower_bound(FRanges.begin(), FRanges.end(), From,
                                   [](const TRange& R, int L) { return R.Last < L; });
        if (it == FRanges.end())
            return -1;
        return std::max(it->First, From);
    }

    // The last member of the interval that holds Line (Line itself a member).
    int RunEnd(int Line) const {
        const auto it = Containing(Line);
        return it == FRanges.end() ? Line - 1 : it->Last;
    }

    void Add(int First, int Last) {
        if (Last < First)
            return;
        // Every interval that overlaps or touches [First, Last] merges into it.
        auto lo = std::lower_bound(FRanges.begin(), FRanges.end(), First,
                                   [](const TRange& R, int L) { return R.Last < L - 1; });
        auto hi = lo;
        while (hi != FRanges.end() && hi->First <= Last + 1) {
            First = std::min(First, hi->First);
            Last = std::max(Last, hi->Last);
            ++hi;
        }
        if (lo == hi) {
            FRanges.insert(lo, TRange{First, Last});
            return;
        }
        *lo = TRange{First, Last};
        FRanges.erase(lo + 1, hi);
    }
    void Add(int Line) { Add(Line, Line); }

    void Remove(int First, int Last) {
        if (Last < First)
            return;
        auto lo = std::lower_bound(FRanges.begin(), FRanges.end(), First,
                                   [](const TRange& R, int L) { return R.Last < L; });
        if (lo == FRanges.end() || lo->First > Last)
            return;
        if (lo->First < First && lo->Last > Last) {
            // Splits one interval in two.
            const TRange tail{Last + 1, lo->Last};
            lo->Last = First - 1;
            FRanges.insert(lo + 1, tail);
            return;
        }
        if (lo->First < First) {
            lo->Last = First - 1;
            ++lo;
        }
        auto hi = lo;
        while (hi != FRanges.end() && hi->Last <= Last)
            ++hi;
        if (hi != FRanges.end() && hi->First <= Last)
            hi->First = Last + 1;
        FRanges.erase(lo, hi);
    }
    void Remove(int Line) { Remove(Line, Line); }

    // N lines were inserted before line Index: members from Index on move down by N. The new
    // lines are not members (the caller adds them when they should be).
    void Inserted(int Index, int N) {
        if (N <= 0)
            return;
        auto it = std::lower_bound(FRanges.begin(), FRanges.end(), Index,
                                   [](const TRange& R, int L) { return R.Last < L; });
        if (it == FRanges.end())
            return;
        if (it->First < Index) {
            const TRange tail{Index + N, it->Last + N};
            it->Last = Index - 1;
            it = FRanges.insert(it + 1, tail) + 1;
        }
        for (; it != FRanges.end(); ++it) {
            it->First += N;
            it->Last += N;
        }
    }

    // Lines Index..Index+N-1 were removed: they leave the set and the members after them move
    // up by N.
    void Removed(int Index, int N) {
        if (N <= 0)
            return;
        Remove(Index, Index + N - 1);
        auto it = std::lower_bound(FRanges.begin(), FRanges.end(), Index,
                                   [](const TRange& R, int L) { return R.Last < L; });
        for (auto j = it; j != FRanges.end(); ++j) {
            j->First -= N;
            j->Last -= N;
        }
        // The intervals on either side of the removed lines may now touch.
        if (it != FRanges.begin() && it != FRanges.end() && (it - 1)->Last + 1 >= it->First) {
            (it - 1)->Last = it->Last;
            FRanges.erase(it);
        }
    }

private:
    std::vector<TRange>::const_iterator Containing(int Line) const {
        auto it = std::lower_bound(FRanges.begin(), FRanges.end(), Line,
                                   [](const TRange& R, int L) { return R.Last < L; });
        return it != FRanges.end() && it->First <= Line ? it : FRanges.end();
    }

    std::vector<TRange> FRanges;
};
