// What the entries of a run came to, told in archive order: results arrive
// in the order the workers finish them and are handed on once every entry
// before them has been, so that every thread count tells the same report.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

template <typename Result>
class ResultsInOrder {
public:
    // The result of the entry at order (counted from 0 in the run), which
    // is not yet told.
    void Put(size_t order, Result result) {
        const size_t at = order - told_;
        if (waiting_.size() <= at) waiting_.resize(at + 1);
        waiting_[at] = std::move(result);
    }

    // The same, told at once where it is the next one and none waits, as
    // with no workers every result is: it is not kept on its way.
    template <typename Tell>
    void Put(size_t order, Result result, Tell tell) {
        if (order == told_ && waiting_.empty()) {
            tell(told_, result);
            ++told_;
            return;
        }
        Put(order, std::move(result));
        TellInOrder(tell);
    }

    // tell(order, result) for each result from the next one on, as far as
    // they are there.
    template <typename Tell>
    void TellInOrder(Tell tell) {
        for (; !waiting_.empty() && waiting_.front(); waiting_.pop_front(), ++told_)
            tell(told_, *waiting_.front());
    }

    // Results not told go: the run ended before the entries between.
    void Drop() { waiting_.clear(); }

private:
    std::deque<std::optional<Result>> waiting_;  // from told_ on
    size_t told_ = 0;
};
