#pragma once
// Choosing a folder and scanning it: "浏览" and "⟳ 扫描文件".

#include <functional>
#include <string>

#include "platform/native_path.h"
#include "ui/app_context.h"

namespace vantorel {

class ScanController {
public:
    // `scan_started` runs as a scan starts, before its worker: work on the
    // catalogue being replaced stops there. `refresh_views` runs in the
    // completion task, before the status is set: it refreshes the all-files
    // view and the type statistics.
    ScanController(const AppContext& context, std::function<void()> scan_started,
                   std::function<void()> refresh_views);

    void browse_folder();
    void scan_files();

private:
    // The catalogue is kept alive by the job's own handle; the worker
    // reaches the controller only through posted tasks.
    std::string _scan_files_thread(const NativeString& root, Catalogue& catalogue,
                                   const JobContext& job);
    // `own_files`: what became of the program's own leftovers met, for the status line.
    void _scan_complete(const std::string& own_files);
    void offer_elevated_scan();

    void show_catalogue_summary();

    const AppContext& ctx_;
    std::function<void()> scan_started_;
    std::function<void()> refresh_views_;
};

}  // namespace vantorel
