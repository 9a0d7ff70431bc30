#pragma once
// Rows of a catalogue in the form scripts/ntfs_fixture.py writes for the
// walk of a mounted NTFS image: path below the root with "/" between names
// (UTF-8), size, modification time in seconds, link. Sorted by path, so two
// catalogues compare whatever their listing order.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/core/catalogue.h"

namespace vantorel::testing {

struct NtfsRow {
    std::string path;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool link = false;
    friend bool operator==(const NtfsRow&, const NtfsRow&) = default;
    friend std::ostream& operator<<(std::ostream& out, const NtfsRow& row) {
        return out << row.path << " " << row.size << " " << row.modified
                   << (row.link ? " link" : "");
    }
};

inline std::vector<NtfsRow> read_ntfs_rows(const std::string& file) {
    std::vector<NtfsRow> rows;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        NtfsRow row;
        std::getline(fields, row.path, '\t');
        int link = 0;
        fields >> row.size >> row.modified >> link;
        row.link = link != 0;
        rows.push_back(row);
    }
    return rows;
}

// The catalogue's rows below `root`; those under `skip_folder` (a folder
// right below the root) left out.
inline std::vector<NtfsRow> catalogue_rows(const Records& records, const NativeString& root,
                                           const std::string& skip_folder = {}) {
    std::vector<NtfsRow> rows;
    for (const FileRecord& record : records) {
        const std::size_t skip = root.size() + (is_path_separator(root.back()) ? 0 : 1);
        std::string path = display_text(NativeView(record.path()).substr(skip));
        for (char& c : path) {
            c = c == '\\' ? '/' : c;
        }
        if (!skip_folder.empty() && path.starts_with(skip_folder + "/")) {
            continue;
        }
        rows.push_back({path, record.size, record.mtime, record.link});
    }
    std::sort(rows.begin(), rows.end(),
              [](const NtfsRow& a, const NtfsRow& b) { return a.path < b.path; });
    return rows;
}

}  // namespace vantorel::testing
