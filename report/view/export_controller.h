#pragma once
// "⤓ 导出": writes the catalogue as a CSV or JSON report to a chosen file.

#include <cstddef>
#include <functional>
#include <utility>

#include "ui/app_context.h"

namespace vantorel {

// What the JSON report counts beside the catalogue, asked of the features
// that hold those results (the application wires them).
struct ReportCounts {
    std::function<std::size_t()> duplicate_groups;
    std::function<std::size_t()> empty_folders;
};

class ExportController {
public:
    ExportController(const AppContext& context, ReportCounts counts)
        : ctx_(context), counts_(std::move(counts)) {}

    void export_report();

private:
    const AppContext& ctx_;
    ReportCounts counts_;
};

}  // namespace vantorel
