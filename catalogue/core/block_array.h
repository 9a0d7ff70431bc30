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
    std::size_t memory_used() const {
        return blocks_.size() * kBlock * sizeof(T) + blocks_.capacity() * sizeof(void*);
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace vantorel
