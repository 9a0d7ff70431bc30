#pragma once
// "⤓ 导出": writes the catalogue as a CSV or JSON report to a chosen file.

#include "ui/app_context.h"

namespace vantorel {

class ExportController {
public:
    explicit ExportController(const AppContext& context) : ctx_(context) {}

    void export_report();

private:
    const AppContext& ctx_;
};

}  // namespace vantorel
