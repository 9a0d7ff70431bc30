#pragma once
// The program's own hidden files a scan meets: a copy or report that a
// stopped program was writing, or a file an earlier version moved aside
// before deleting it and never put back. They are never catalogued; here
// each is put back under its name or removed when that is safe, and what
// was done is told.

#include <stop_token>
#include <string>
#include <vector>

#include "catalogue/core/catalogue.h"
#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_method.h"

namespace vantorel {

struct OwnFilesSettled {
    struct PutBack {
        NativeString from;  // the hidden name's path
        NativeString to;    // the name it had
    };
    struct Kept {
        NativeString path;
        std::string reason;  // a product text
    };
    std::vector<PutBack> put_back;
    std::vector<NativeString> removed;  // temporaries of programs that have ended
    std::vector<Kept> kept;             // left under their hidden names, with why

    bool empty() const { return put_back.empty() && removed.empty() && kept.empty(); }
};

// Settles `own_files` below `root`: a set-aside file goes back under its
// name unless that name is taken or may have been cut short; a temporary
// file of a program that has ended is removed; one of a running program is
// left alone and not mentioned.
OwnFilesSettled settle_own_files(const NativeString& root,
                                 const std::vector<NativeString>& own_files);

// scan_by_method, then settle_own_files on what it met; when a file went
// back under its name, the folder is scanned again so that it is catalogued.
OwnFilesSettled scan_and_settle(const NativeString& root, Catalogue& catalogue,
                                const ScanProgress& progress = {}, std::stop_token stop = {},
                                ScanMethod method = ScanMethod::automatic);

}  // namespace vantorel
