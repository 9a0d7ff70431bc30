#pragma once
// The folders the treemap has shown, for going back and forward as a file
// browser does: opening a folder forgets the way forward.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vantorel {

class FolderHistory {
public:
    // `current` is left for `next`.
    void visit(std::uint32_t current, std::uint32_t next);
    // The folder before `current` (or after it) that `usable` accepts,
    // skipping those it does not; `current` goes the other way.
    std::optional<std::uint32_t> back(std::uint32_t current,
                                      const std::function<bool(std::uint32_t)>& usable);
    std::optional<std::uint32_t> forward(std::uint32_t current,
                                         const std::function<bool(std::uint32_t)>& usable);
    void clear();

private:
    static std::optional<std::uint32_t> step(std::vector<std::uint32_t>& from,
                                             std::vector<std::uint32_t>& to, std::uint32_t current,
                                             const std::function<bool(std::uint32_t)>& usable);

    std::vector<std::uint32_t> back_;
    std::vector<std::uint32_t> forward_;
};

}  // namespace vantorel
