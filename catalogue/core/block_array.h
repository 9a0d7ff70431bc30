#pragma once
// An append-only array stored in fixed blocks: it grows without copying what
// it holds, so its peak memory is what it keeps (a doubling vector needs up
// to three times that while it moves), and an element never moves.

#include <cstddef>
#include <memory>
#include <vector>

namespace vantorel {

template <class T, std::size_t kBlockShift = 12>
class BlockArray {
public:
    static constexpr std::size_t kBlock = std::size_t{1} << kBlockShift;

    void push_back(const T& value) {
        if (size_ % kBlock == 0) {
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        }
        blocks_[size_ >> kBlockShift][size_ & (kBlock - 1)] = value;
        ++size_;
    }
    const T& operator[](std::size_t i) const { return blocks_[i >> kBlockShift][i & (kBlock - 1)]; }
    T& operator[](std::size_t i) { return blocks_[i >> kBlockShift][i & (kBlock - 1)]; }
    std::size_t size() const { return size_; }
    // Keeps the first `count` elements.
    void truncate(std::size_t count) {
        if (count < size_) {
            size_ = count;
            blocks_.resize((count + kBlock - 1) >> kBlockShift);
        }
    }
    std::size_t memory_used() const {
        return blocks_.size() * kBlock * sizeof(T) + blocks_.capacity() * sizeof(void*);
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

// Puts the element at `order[i]` at `i`, for every i, in place: each cycle
// of the permutation is followed once, so only one element is held aside.
template <class Array, class Order>
void reorder_in_place(Array& array, const Order& order) {
    std::vector<bool> placed(order.size());
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        auto held = array[start];
        std::size_t at = start;
        while (true) {
            placed[at] = true;
            const std::size_t from = order[at];
            if (from == start) {
                array[at] = held;
                break;
            }
            array[at] = array[from];
            at = from;
        }
    }
}

// Keeps the elements whose `keep` is set, in their order; returns how many.
template <class Array>
std::size_t keep_in_place(Array& array, const std::vector<bool>& keep) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < keep.size(); ++i) {
        if (keep[i]) {
            if (kept != i) {
                array[kept] = array[i];
            }
            ++kept;
        }
    }
    return kept;
}

}  // namespace vantorel
